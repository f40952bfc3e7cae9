// A main window as at start-up, dialogs included, with HOME in a temporary folder (so
// the program folder is made there), and lookups of its widgets by object name.
#pragma once

#include "app/mainform.h"
#include "support/scriptedprompts.h"

#include <QAction>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace vorn::test {

class MainWindowTest : public ::testing::Test {
protected:
    QTemporaryDir home;
    QByteArray oldHome = qgetenv("HOME");
    std::unique_ptr<FlashState> s = FlashState::create();
    ScriptedPrompts script{ScriptedPrompts::Mode::Strict};
    std::unique_ptr<TMainForm> w;

    void SetUp() override {
        qputenv("HOME", home.path().toLocal8Bit());
        QDir(home.path()).mkdir(QStringLiteral("Documents"));
    }
    void TearDown() override {
        w.reset();
        qputenv("HOME", oldHome);
    }
    // The window, made on first use.
    TMainForm& form() {
        if (!w) w = std::make_unique<TMainForm>(*s, script);
        return *w;
    }
    template <class T = QWidget>
    T* child(const char* name) {
        T* c = form().findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QAction* action(const char* name) { return child<QAction>(name); }
};

}  // namespace vorn::test
