/*
 * Turns mouse events on the keyboard picture into changes of KeyboardInput and tells the dialog
 * whether to redraw; it draws nothing itself.
 */
#include "keyboard/keyboardinput.h"

namespace vorn {

namespace {

// Pulls an unset or stray KeyNr to 1, so callers can look up keyRect(kb, KeyNr) after any hit.
void correctKeyNr(KeyboardInput& in) {
    if (in.KeyNr < 1 || in.KeyNr > kKeyCount) in.KeyNr = 1;
}

}  // namespace

bool keyboardMouseDown(KeyboardInput& in, const KeyRects& kb, int x, int y) {
    correctKeyNr(in);
    const int key = hitKey(kb, x, y);
    if (key == 0) return false;
    if (key == kLeftShiftKey || key == kRightShiftKey) {
        in.ShiftPress = !in.ShiftPress;
    } else if (key == kLeftAltKey || key == kRightAltKey) {
        in.AltPress = !in.AltPress;
    } else {
        in.Key_Press = true;
        in.KeyNr = key;
    }
    return true;
}

bool keyboardMouseUp(KeyboardInput& in, const KeyRects& kb, int x, int y) {
    correctKeyNr(in);
    const int key = hitKey(kb, x, y);
    if (key == 0) return false;
    // Only character keys, the space bar included, become selected on release.
    if (keyRect(kb, key).control == 0) {
        in.Key_Press = true;
        in.KeyNr = key;
    }
    return true;
}

HoverResult keyboardMouseMove(KeyboardInput& in, const KeyRects& kb, int x, int y) {
    const int key = hitKey(kb, x, y);
    if (key != 0) {
        // This key already carries the frame, so there is nothing to redraw.
        if (key == in.reactionkb && in.reaction) return {};
        in.reaction = in.reactionoff = true;
        in.reactionkb = key;
        return {HoverStep::DrawFrame, key};
    }
    // Off the keys, a drawn frame is removed only once.
    if (in.reactionoff && in.reaction) {
        in.reactionkb = 0;
        in.reaction = in.reactionoff = false;
        return {HoverStep::RemoveFrame, 0};
    }
    return {};
}

}  // namespace vorn
