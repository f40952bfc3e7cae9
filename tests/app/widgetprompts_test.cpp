#include "app/widgetprompts.h"

#include "editors/modal.h"

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Shows `prompts.report` and returns the parent its message box had.
QWidget* reportOwner(WidgetPrompts& prompts) {
    QWidget* owner = nullptr;
    test::onNextModal<QMessageBox>([&](QMessageBox* box) {
        owner = box->parentWidget();
        box->button(QMessageBox::Ok)->click();
    });
    prompts.report(QStringLiteral("text"));
    return owner;
}

}  // namespace

TEST(WidgetPromptsTest, APromptBelongsToTheOpenModalDialogElseToTheMainWindow) {
    QWidget main;
    WidgetPrompts prompts(&main);
    EXPECT_EQ(reportOwner(prompts), &main);

    // A dialog kept on top would hide a prompt owned by the main window.
    QDialog dialog(&main, Qt::Dialog | Qt::WindowStaysOnTopHint);
    QWidget* inside = nullptr;
    test::onNextModal<QDialog>([&](QDialog* d) {
        inside = reportOwner(prompts);
        d->reject();
    });
    dialog.exec();
    EXPECT_EQ(inside, &dialog);
}
