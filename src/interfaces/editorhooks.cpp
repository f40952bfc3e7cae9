/*
 * Fans refreshes and resets out to the registered editors in role order. image() writes the
 * editors' pending edits into the shared state before handing it out, but skips this while
 * state_.syncHolds is nonzero.
 */
#include "interfaces/editorhooks.h"

#include "image/newimage.h"

namespace vorn {

// Any cell size other than 8, 16 or 32 maps to Font64.
EditorRole fontRole(int cellSize) {
    switch (cellSize) {
    case 8: return EditorRole::Font8;
    case 16: return EditorRole::Font16;
    case 32: return EditorRole::Font32;
    default: return EditorRole::Font64;
    }
}

void EditorHooks::RefreshFlash() {
    const SyncHold hold(state_);
    for (std::size_t i = 0; i < editors_.size(); ++i) {
        if (editors_[i]) editors_[i]->refreshFlash();
        // The flags are cleared by role index, not by editor, so they clear even when no editor is
        // registered for that role.
        if (EditorRole(i) == EditorRole::Logo) state_.EditLogo = false;
        if (EditorRole(i) == EditorRole::Anim) state_.EditAnim = false;
    }
}

FlashState& EditorHooks::image() {
    // A held sync means the editors still show an image that is being replaced.
    if (state_.syncHolds == 0) forEach([](ImageEditor& e) { e.flush(); });
    return state_;
}

void EditorHooks::stopPlayback() {
    forEach([](ImageEditor& e) { e.stopPlayback(); });
}

void EditorHooks::MakeNewFlash(ColorMode mode) {
    resetImage(state_, mode);
    forEach([mode](ImageEditor& e) { e.afterImageReset(mode); });
}

void EditorHooks::MakeNewFlashAll() {
    MakeNewFlash(kModeMono);
    MakeNewFlash(kModeDual);
    MakeNewFlash(kModeColor);
}

// These hooks are optional: an unset callback makes the call do nothing.
void EditorHooks::tsInformationShow() {
    if (info_.tsInformationShow) info_.tsInformationShow();
}

void EditorHooks::selectInformationType(int index) {
    if (info_.selectType) info_.selectType(index);
}

void EditorHooks::RefreshHeightFont() {
    if (refreshHeightFont_) refreshHeightFont_();
}

}  // namespace vorn
