#include "widgets/longwork.h"

#include "support/heldwork.h"

#include <QApplication>
#include <QEvent>
#include <QProgressDialog>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <semaphore>
#include <stdexcept>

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
    const std::optional<int> result = runLongWork(&window, QStringLiteral("Working..."), [&](const Progress& p) {
        p(30, 120);
        working.try_acquire_for(std::chrono::seconds(30));
        return 7;
    });
    EXPECT_EQ(hold.dialogs, 1);
    EXPECT_TRUE(sawProgressAndPaint);
    EXPECT_EQ(result, 7);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // the dialog is gone with the work
}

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
        const std::optional<int> result = runLongWork(&window, QStringLiteral("Working..."), [&](const Progress& p) {
            toldToStop = !p(1, 2);
            return 7;
        });
        EXPECT_EQ(hold.dialogs, 1) << w.way;
        EXPECT_TRUE(shownUntilStopped) << w.way;
        EXPECT_TRUE(toldToStop) << w.way;
        EXPECT_FALSE(result) << w.way;
    }
}

TEST_F(LongWorkTest, AFailureOfTheWorkIsThrownToTheCaller) {
    EXPECT_THROW(runLongWork(&window, QStringLiteral("Working..."),
                             [](const Progress&) -> int { throw std::runtime_error("no memory"); }),
                 std::runtime_error);
}
