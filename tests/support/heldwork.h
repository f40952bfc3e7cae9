// Long work made slow by holding it rather than by waiting: while one of these lives, the progress
// dialog of long work shows at once and its worker waits before the work until the test lets it
// go, so the test can look at the window and press Cancel meanwhile.
#pragma once

#include "editors/modal.h"
#include "widgets/longwork.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <functional>
#include <semaphore>

namespace vorn::test {

// Runs `act` once `ready` holds, checked on every turn of the event loop that waits.
inline void whenTrue(std::function<bool()> ready, std::function<void()> act) {
    auto* t = new QTimer;
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [t, ready = std::move(ready), act = std::move(act)] {
        if (!ready()) return;
        t->stop();
        t->deleteLater();
        act();
    });
    t->start();
}

class HeldWork {
public:
    HeldWork() : saved_(longWorkHooks()) {
        longWorkHooks().showAfterMs = 0;
        // Bounded, so that a test that never lets go fails instead of hanging.
        longWorkHooks().beforeWork = [this](const JobState&) { gate_.try_acquire_for(std::chrono::seconds(30)); };
    }
    ~HeldWork() {
        release();
        longWorkHooks() = saved_;
    }
    HeldWork(const HeldWork&) = delete;
    HeldWork& operator=(const HeldWork&) = delete;

    // Lets the held worker go on to its work.
    void release() { gate_.release(); }

    // Once the next progress dialog shows: `act` with it (while the worker is held), then the
    // worker goes on. `act` may press Cancel.
    void onDialog(std::function<void(QProgressDialog&)> act) {
        onNextModal<QProgressDialog>([this, act = std::move(act)](QProgressDialog* d) {
            ++dialogs;
            act(*d);
            release();
        });
    }

    static void pressCancel(QProgressDialog& d) {
        if (auto* b = d.findChild<QPushButton*>()) b->click();
    }

    int dialogs = 0;  // progress dialogs seen

private:
    LongWorkHooks saved_;
    std::counting_semaphore<64> gate_{0};
};

}  // namespace vorn::test
