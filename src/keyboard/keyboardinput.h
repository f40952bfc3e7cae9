// Mouse rules of the on-screen keyboard as plain state changes: selecting a key, the
// Shift and Alt toggles and the hover frame. The dialog draws what each step asks for.
#pragma once

#include "keyboard/keyboardlayout.h"

#include <cstdint>

namespace vorn {

struct KeyboardInput {
    bool ShiftPress = false;
    bool AltPress = false;
    bool Key_Press = false;  // a character key has been selected; never cleared again
    int KeyNr = 0;           // the selected key, 1..52 (taken as 1 when out of range)
    int reactionkb = 0;      // the key that carries the hover frame
    bool reaction = false;   // set and cleared with reactionoff: a hover frame is drawn
    bool reactionoff = false;

    std::uint8_t modifiers() const { return static_cast<std::uint8_t>(2 * ShiftPress + AltPress); }
};

// Any button pressed at (x, y) in picture coordinates. A Shift or Alt key toggles its
// modifier, any other key becomes the selected one. True when a key was hit: the caller
// redraws and shows the toggles in the check boxes.
bool keyboardMouseDown(KeyboardInput& in, const KeyRects& kb, int x, int y);

// Any button released at (x, y): a character key becomes the selected one, a modifier
// key changes nothing. True when a key was hit: the caller redraws and shows the
// selected key (KeyNr) in the read-outs.
bool keyboardMouseUp(KeyboardInput& in, const KeyRects& kb, int x, int y);

enum class HoverStep {
    None,         // nothing to draw
    DrawFrame,    // redraw, then frame `key`; the caller also shows the toggles in the check boxes
    RemoveFrame,  // redraw without a frame
};
struct HoverResult {
    HoverStep step = HoverStep::None;
    int key = 0;
};

// The pointer moved to (x, y). A key gets the frame unless it already carries it; leaving
// the keys removes a drawn frame.
HoverResult keyboardMouseMove(KeyboardInput& in, const KeyRects& kb, int x, int y);

}  // namespace vorn
