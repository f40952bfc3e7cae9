/*
 * Builds the image state, the on-screen prompts and the main window, then runs the Qt event loop.
 */
#include "app/appinfo.h"
#include "app/mainform.h"
#include "app/widgetprompts.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(vorn::applicationTitle());

    const auto state = vorn::FlashState::create();
    vorn::WidgetPrompts prompts;
    vorn::TMainForm MainForm(*state, prompts);
    // The window is built with the prompts, so the prompts get the window as owner only
    // afterwards.
    prompts.setParent(&MainForm);

    MainForm.show();
    return app.exec();
}
