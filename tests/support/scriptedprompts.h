// Prompts with scripted answers; records everything the program showed.
#pragma once

#include "interfaces/prompts.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <utility>

namespace vorn::test {

class ScriptedPrompts final : public Prompts {
public:
    // Lenient: with nothing queued, questions answer Yes, file dialogs and font choosers
    // cancel. Strict: a question, dialog or chooser with nothing queued fails the test
    // (and is answered as in lenient mode).
    enum class Mode { Lenient, Strict };
    explicit ScriptedPrompts(Mode mode = Mode::Lenient) : mode_(mode) {}

    std::deque<bool> answers;
    std::deque<QString> files;
    std::deque<std::pair<bool, QFont>> fonts;
    // Runs while a report is "on screen", after it was recorded (a test can let timers
    // tick or look at the state there).
    std::function<void(const QString&)> onReport;

    QStringList questions;  // ask() and confirm()
    QStringList reports;
    QStringList errors;
    QList<FileDialogSpec> dialogs;

    bool ask(const QString& q) override { return answer(q); }
    bool confirm(const QString& q) override { return answer(q); }
    void report(const QString& t) override {
        reports << t;
        if (onReport) onReport(t);
    }
    void error(const QString& t) override { errors << t; }
    QString openFile(const FileDialogSpec& s) override { return file(s); }
    QString saveFile(const FileDialogSpec& s) override { return file(s); }
    bool chooseFont(QFont& f) override {
        if (fonts.empty()) {
            unexpected(QStringLiteral("font chooser"));
            return false;
        }
        auto [ok, font] = fonts.front();
        fonts.pop_front();
        if (ok) f = font;
        return ok;
    }

private:
    void unexpected(const QString& what) {
        if (mode_ == Mode::Strict) ADD_FAILURE() << "unexpected " << what.toStdString();
    }
    bool answer(const QString& q) {
        questions << q;
        if (answers.empty()) {
            unexpected(QStringLiteral("question \"%1\"").arg(q));
            return true;
        }
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    QString file(const FileDialogSpec& s) {
        dialogs << s;
        if (files.empty()) {
            unexpected(QStringLiteral("file dialog \"%1\"").arg(s.title));
            return {};
        }
        QString f = files.front();
        files.pop_front();
        return f;
    }

    Mode mode_;
};

}  // namespace vorn::test
