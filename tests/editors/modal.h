// Acts on the next modal window of type T once it is open (tests run modal dialogs
// from inside their exec()).
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace vorn::test {

template <class T, class F>
void onNextModal(F act) {
    auto* t = new QTimer;
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [t, act] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
            t->stop();
            t->deleteLater();
            act(w);
        }
    });
    t->start();
}

}  // namespace vorn::test
