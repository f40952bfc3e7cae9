// The colour-mode switch of the Type combo, without widgets, against recording editors.
#include "commands/colormode.h"

#include "support/newimages.h"
#include "support/recordingeditor.h"
#include "support/scriptedprompts.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vorn;

namespace {

// The six flush entries in the order the recording editors log them; every accepted or refused
// switch starts with them, so pending edits land in the image being left before the mode changes.
const QStringList kFlushes{"logoFlush", "animFlush", "font8Flush", "font16Flush", "font32Flush", "font64Flush"};
// The refresh entries in the same editor order; a switch ends with them, after the "info" call.
const QStringList kRefresh{"logo", "anim", "font8", "font16", "font32", "font64"};

// Reads the Color byte of the image record kept for `mode`, so a case can check that only the
// selected mode's record was written; kModeColor falls to the default branch.
int colorByte(const FlashState& s, ColorMode mode) {
    switch (mode) {
    case kModeMono: return s.flashMono.Color;
    case kModeDual: return s.flashDual.Color;
    default: return s.flashcolor.Color;
    }
}

// Three new images in dual mode, recording editors, and the sync hold at each report.
struct Switch {
    // Starting in dual mode makes items 0 and 2 real changes, while item 1 reselects the mode
    // already active.
    std::unique_ptr<FlashState> s = test::newImages(kModeDual);
    EditorHooks hooks{*s};
    QStringList calls;
    test::RecordingEditors editors{hooks, calls, *s};
    test::ScriptedPrompts prompts{test::ScriptedPrompts::Mode::Strict};
    // One entry per report, holding s->syncHolds at that moment; any value above zero means the
    // report ran under the sync hold.
    QList<int> holdsAtReport;

    Switch() {
        prompts.onReport = [this](const QString&) { holdsAtReport << s->syncHolds; };
    }
    // `item` is the Type combo index; anything outside 0..4 is ignored, as the last test shows.
    void to(int item) { switchColorMode(item, prompts, hooks); }
};

}  // namespace

TEST(ColorModeSwitch, EachItemSelectsItsModeStoresItsByteAndRefreshesUnderTheHold) {
    struct Case {
        int item;
        ColorMode mode;
        int byte;
        bool refused;
    };
    // Item 3 is refused: the mode falls back to mono with byte 0, a "type0" call and a report.
    // Item 4 still selects colour mode but stores 4, not 2, as the Color byte.
    const Case cases[] = {{0, kModeMono, 0, false},
                          {1, kModeDual, 1, false},
                          {2, kModeColor, 2, false},
                          {3, kModeMono, 0, true},
                          {4, kModeColor, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Switch w;
        FlashState& s = *w.s;
        // Every record starts at 9, so a write into the wrong mode's record shows up at the next
        // check as a value other than 9.
        s.flashMono.Color = s.flashDual.Color = s.flashcolor.Color = 9;
        s.EditedFont16 = true;
        w.to(c.item);

        EXPECT_EQ(s.colorMode(), c.mode);
        for (ColorMode m : {kModeMono, kModeDual, kModeColor}) EXPECT_EQ(colorByte(s, m), m == c.mode ? c.byte : 9);
        EXPECT_TRUE(s.EditedFont16) << "a switch leaves the edited flags alone";
        const QStringList fallback = c.refused ? QStringList{"type0"} : QStringList{};
        // For item 3 the expected order is the six flushes, "type0", "info", then the six
        // refreshes; other items only drop "type0".
        EXPECT_EQ(w.calls, kFlushes + fallback + QStringList{"info"} + kRefresh);
        EXPECT_EQ(w.prompts.reports, c.refused ? QStringList{"This mode is not useable!"} : QStringList{});
        // Reports and the logo and font64 refreshes must all run under the hold, and the hold must
        // be released afterwards.
        for (int h : w.holdsAtReport + w.editors.logo.holds + w.editors.font64.holds) EXPECT_GT(h, 0);
        EXPECT_EQ(s.syncHolds, 0);
    }
}

TEST(ColorModeSwitch, PendingEditsGoIntoTheImageBeingLeft) {
    Switch w;
    // The edit an editor still holds belongs to the image it was drawn on.
    test::FlushProbe editor{[&w] { withActiveImage(*w.s, [](auto& img) { img.logo[0].sizeX = 77; }); }};
    w.hooks.registerEditor(EditorRole::Logo, &editor);
    w.to(0);
    EXPECT_EQ(w.s->flashDual.logo[0].sizeX, 77);
    EXPECT_NE(w.s->flashMono.logo[0].sizeX, 77);
}

TEST(ColorModeSwitch, AnItemOutsideTheListChangesNothing) {
    Switch w;
    // Neither -1 nor 5 is a combo index, so neither call reaches any editor or changes the mode.
    for (int item : {-1, 5}) w.to(item);
    EXPECT_EQ(w.s->colorMode(), kModeDual);
    EXPECT_TRUE(w.calls.isEmpty());
}
