#include "app/appinfo.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(vorn::applicationTitle());
    QMainWindow window;
    window.setWindowTitle(vorn::mainWindowCaption());
    window.show();
    return app.exec();
}
