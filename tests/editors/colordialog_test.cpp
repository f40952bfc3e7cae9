/*
 * Drives the colour chooser dialog through its three show variants, answering each modal run from
 * a callback queued with onNextModal before the show call. The helper show maps a Variant onto the
 * matching ShowModals method, so the table-driven tests can loop over variants on one dialog
 * object. Reusing that object checks that state from an earlier run, such as which swatches are
 * visible or the last choice, does not leak into the next. The tests cover swatch visibility and
 * position, the colour returned and stored for any mouse button on a swatch, and the start colour
 * returned when the dialog is closed.
 */
#include "editors/colordialog.h"

#include "editors/modal.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace vorn;
using vorn::test::onNextModal;

namespace {

// Selects which ShowModals method show calls; Color is also the default branch of the switch.
enum Variant { Mono, Dual, Color };

TColor show(TFormColor& d, Variant v, TColor start) {
    switch (v) {
    case Mono: return d.ShowModalsMono(start);
    case Dual: return d.ShowModalsDual(start);
    default: return d.ShowModalsColor(start);
    }
}

}  // namespace

TEST(ColorChooser, EachVariantShowsItsSwatchesPackedFromTheLeft) {
    struct Case {
        Variant v;
        std::vector<const char*> visible;
    };
    // The last Dual case repeats the second on purpose: it runs after the Color case on the same
    // dialog, so the extra swatches shown for Color must be hidden again.
    const Case cases[] = {
        {Mono, {"sBlack"}},
        {Dual, {"sBlack", "sRed", "sGreen", "sYellow"}},
        {Color, {"sBlack", "sRed", "sGreen", "sBlue", "sYellow", "sCyan", "sMagenta", "sWhite"}},
        {Dual, {"sBlack", "sRed", "sGreen", "sYellow"}},  // after the full set, hidden again
    };
    TFormColor dlg;
    for (const Case& c : cases) {
        std::vector<QString> shown;
        std::vector<int> xs;
        // The callback runs while the dialog is modal; it records the visible swatches in the
        // order swatches() returns them, then closes the dialog so that show returns.
        onNextModal<TFormColor>([&](TFormColor* d) {
            for (ColorSwatch* s : d->swatches())
                if (s->isVisible()) {
                    shown.push_back(s->objectName());
                    xs.push_back(s->x());
                }
            d->close();
        });
        show(dlg, c.v, 0);
        ASSERT_EQ(shown.size(), c.visible.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i], QLatin1String(c.visible[i]));
            // Visible swatches are expected 65 pixels apart from the first one, e.g. the fourth
            // Dual swatch at xs[0] + 195, so a hidden swatch must leave no gap.
            EXPECT_EQ(xs[i], xs[0] + int(i) * 65) << "no gap before " << c.visible[i];
        }
    }
}

TEST(ColorChooser, AnyMouseButtonOnASwatchReturnsItsColour) {
    struct Case {
        Variant v;
        const char* swatch;
        Qt::MouseButton button;
        TColor expected;
    };
    const Case cases[] = {
        {Dual, "sYellow", Qt::LeftButton, 0x00FFFF},   {Color, "sBlue", Qt::RightButton, 0xFF0000},
        {Color, "sCyan", Qt::MiddleButton, 0xFFFF00},  {Mono, "sBlack", Qt::LeftButton, 0x000000},
        {Color, "sMagenta", Qt::LeftButton, 0xFF00FF}, {Dual, "sRed", Qt::RightButton, 0x0000FF},
    };
    TFormColor dlg;
    for (const Case& c : cases) {
        onNextModal<TFormColor>(
            [&](TFormColor* d) { QTest::mouseClick(d->findChild<ColorSwatch*>(QLatin1String(c.swatch)), c.button); });
        // The start colour 0x00FF00 differs from every expected value, so a dialog that returned
        // its start colour would fail every case.
        EXPECT_EQ(show(dlg, c.v, 0x00FF00), c.expected) << c.swatch;
        EXPECT_EQ(dlg.ChoiceColor, c.expected);
    }
}

TEST(ColorChooser, CloseBoxReturnsTheStartColour) {
    TFormColor dlg;
    onNextModal<TFormColor>([](TFormColor* d) { QTest::mouseClick(d->sRed, Qt::LeftButton); });
    // A first run picks red so that ChoiceColor holds a value different from the start colour used
    // in the loop below.
    EXPECT_EQ(dlg.ShowModalsColor(0xFFFFFF), 0x0000FFu);
    for (Variant v : {Mono, Dual, Color}) {
        onNextModal<TFormColor>([](TFormColor* d) { d->close(); });
        // Closing without a click must return this run's start colour, not the choice left over
        // from the earlier run.
        EXPECT_EQ(show(dlg, v, 0x00FF00), 0x00FF00u);  // green, not the red clicked before
    }
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Color"));
    EXPECT_TRUE(dlg.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
}
