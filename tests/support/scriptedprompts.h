// Prompts with scripted answers; records everything the program showed.
#pragma once

#include "app/prompts.h"

#include <QStringList>

#include <deque>
#include <utility>

namespace vorn::test {

class ScriptedPrompts final : public Prompts {
public:
    // Answers are taken in order; when none is queued, questions answer Yes and
    // file dialogs cancel.
    std::deque<bool> answers;
    std::deque<QString> files;
    std::deque<std::pair<bool, QFont>> fonts;

    QStringList questions;  // ask() and confirm()
    QStringList reports;
    QStringList errors;
    QList<FileDialogSpec> dialogs;

    bool ask(const QString& q) override { return answer(q); }
    bool confirm(const QString& q) override { return answer(q); }
    void report(const QString& t) override { reports << t; }
    void error(const QString& t) override { errors << t; }
    QString openFile(const FileDialogSpec& s) override { return file(s); }
    QString saveFile(const FileDialogSpec& s) override { return file(s); }
    bool chooseFont(QFont& f) override {
        if (fonts.empty()) return false;
        auto [ok, font] = fonts.front();
        fonts.pop_front();
        if (ok) f = font;
        return ok;
    }

private:
    bool answer(const QString& q) {
        questions << q;
        if (answers.empty()) return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    QString file(const FileDialogSpec& s) {
        dialogs << s;
        if (files.empty()) return {};
        QString f = files.front();
        files.pop_front();
        return f;
    }
};

}  // namespace vorn::test
