#include "widgets/longwork.h"

#include "support/heldwork.h"

#include <QApplication>
#include <QEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <new>
#include <semaphore>
#include <stdexcept>
#include <thread>

using namespace vorn;
using namespace vorn::test;

namespace {

struct PaintCount : QObject {
    int n = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++n;
        return false;
    }
};

struct LongWorkTest : ::testing::Test {
    QWidget window;
    LongWorkTest() {
        window.resize(160, 90);
        window.show();
    }
};

QPushButton* cancelButtonShown() {
    auto* d = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
    return d ? d->findChild<QPushButton*>() : nullptr;
}

}  // namespace

TEST_F(LongWorkTest, TheWindowPaintsWhileTheDialogShowsHowFarTheWorkHasCome) {
    PaintCount paints;
    window.installEventFilter(&paints);
    HeldWork hold;
    std::binary_semaphore working(0);
    bool sawProgressAndPaint = false;
    hold.onDialog([&](QProgressDialog& d) {
        EXPECT_EQ(d.parentWidget(), &window);
        EXPECT_EQ(d.windowModality(), Qt::WindowModal);  // no second command meanwhile
        EXPECT_EQ(d.labelText(), QStringLiteral("Working..."));
        const int before = paints.n;
        window.update();
        // 30 of 120 done: a quarter of the bar.
        whenTrue([&paints, before, &d] { return paints.n > before && d.value() == d.maximum() / 4; },
                 [&] {
                     sawProgressAndPaint = true;
                     working.release();
                 });
    });
    const std::optional<Result<int>> result = runLongWork(&window, QStringLiteral("Working..."),
                                                          [&](const Progress& p) {
                                                              p(30, 120);
                                                              working.try_acquire_for(std::chrono::seconds(30));
                                                              return 7;
                                                          });
    EXPECT_EQ(hold.dialogs, 1);
    EXPECT_TRUE(sawProgressAndPaint);
    ASSERT_TRUE(result && *result);
    EXPECT_EQ(**result, 7);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // the dialog is gone with the work
}

// Cancel wins wherever it lands while the dialog shows: before the work ends (it is told to stop),
// or pressed before the end and let go after it (its result is dropped all the same).
TEST_F(LongWorkTest, CancelEscapeAndTheCloseBoxStopTheWorkAndDropItsResult) {
    const struct {
        const char* way;
        void (*act)(QProgressDialog&);
    } ways[] = {
        {"Cancel", HeldWork::pressCancel},
        {"Escape", [](QProgressDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box", [](QProgressDialog& d) { d.close(); }},
    };
    for (const auto& w : ways) {
        HeldWork hold;
        bool shownUntilStopped = false;
        hold.onDialog([&](QProgressDialog& d) {
            w.act(d);
            shownUntilStopped = d.isVisible() && d.labelText() == QStringLiteral("Cancelling...");
        });
        bool toldToStop = false;
        const auto result = runLongWork(&window, QStringLiteral("Working..."), [&](const Progress& p) {
            toldToStop = !p(1, 2);
            return 7;
        });
        EXPECT_EQ(hold.dialogs, 1) << w.way;
        EXPECT_TRUE(shownUntilStopped) << w.way;
        EXPECT_TRUE(toldToStop) << w.way;
        EXPECT_FALSE(result) << w.way;
    }

    // Cancel pressed before the work ends and let go only after it: the press is no click yet, and
    // the dialog stays until the button is let go.
    HeldWork hold;
    hold.onDialog([&](QProgressDialog&) { QTest::mousePress(cancelButtonShown(), Qt::LeftButton); });
    longWorkHooks().workEnded = [] {
        QTimer::singleShot(50, [] { QTest::mouseRelease(cancelButtonShown(), Qt::LeftButton); });
    };
    bool ranToItsEnd = false;
    const auto result = runLongWork(&window, QStringLiteral("Working..."), [&](const Progress& p) {
        ranToItsEnd = p(2, 2);
        return 7;
    });
    EXPECT_TRUE(ranToItsEnd);
    EXPECT_FALSE(result);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A work that throws ends as a failure in words, on the window's thread nothing is thrown.
TEST_F(LongWorkTest, AFailureOfTheWorkComesBackInWords) {
    const auto noMemory = runLongWork(&window, QStringLiteral("Working..."),
                                      [](const Progress&) -> int { throw std::bad_alloc(); });
    ASSERT_TRUE(noMemory);
    ASSERT_FALSE(*noMemory);
    EXPECT_EQ(noMemory->error(), QStringLiteral("there is not enough memory"));

    const auto broken = runLongWork(&window, QStringLiteral("Working..."),
                                    [](const Progress&) -> Result<int> { throw std::runtime_error("a broken part"); });
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->error(), QStringLiteral("the work failed (a broken part)"));

    // The work's own failure comes through as it is.
    const auto refused = runLongWork(&window, QStringLiteral("Working..."),
                                     [](const Progress&) -> Result<int> { return fail(QStringLiteral("no")); });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->error(), QStringLiteral("no"));
}

// Work in the background hands its payload back whatever its end, and is heard of on the window's
// thread; a cancel that comes after the work has ended still counts.
TEST_F(LongWorkTest, AJobInTheBackgroundHandsItsPayloadBackWhateverItsEnd) {
    using Payload = std::unique_ptr<int>;
    const struct {
        const char* name;
        bool cancelFirst, cancelAfter, throws;
        JobEnd end;
        int value;
    } cases[] = {
        {"done", false, false, false, JobEnd::Done, 2},
        {"cancelled before", true, false, false, JobEnd::Cancelled, 1},
        {"cancelled after the end", false, true, false, JobEnd::Cancelled, 2},
        {"threw", false, false, true, JobEnd::Failed, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::binary_semaphore go(0);
        bool heard = false;
        std::thread::id heardOn;
        Job<Payload> job(
            std::make_unique<int>(1),
            [&](Payload& p, const Progress& progress) {
                go.try_acquire_for(std::chrono::seconds(30));
                if (!progress(1, 2)) return;
                *p = 2;
                if (c.throws) throw std::bad_alloc();
            },
            &window,
            [&] {
                heard = true;
                heardOn = std::this_thread::get_id();
            });
        if (c.cancelFirst) job.cancel();
        go.release();
        for (int i = 0; i < 3000 && !heard; ++i) QTest::qWait(10);
        ASSERT_TRUE(heard);
        EXPECT_EQ(heardOn, std::this_thread::get_id());
        if (c.cancelAfter) job.cancel();
        Worked<Payload> back = job.finish();
        EXPECT_EQ(back.end, c.end);
        ASSERT_NE(back.payload, nullptr);
        EXPECT_EQ(*back.payload, c.value);
        EXPECT_EQ(back.failure.isEmpty(), !c.throws);
    }
}
