#include "app/editorhooks.h"

#include "image/newimage.h"

#include <algorithm>

namespace vorn {

void EditorHooks::setFontEditor(int cellSize, FontEditorHooks* h) {
    const auto it = std::find(kFontEditorSizes.begin(), kFontEditorSizes.end(), cellSize);
    if (it != kFontEditorSizes.end()) fonts_[static_cast<std::size_t>(it - kFontEditorSizes.begin())] = h;
}

void EditorHooks::RefreshFlash() {
    const SyncHold hold(state_);
    if (logo_) logo_->refreshFlash();
    state_.EditLogo = false;
    if (anim_) anim_->refreshFlash();
    state_.EditAnim = false;
    for (FontEditorHooks* f : fonts_)
        if (f) f->refreshFlash();
}

void EditorHooks::MakeNewFlash(ColorMode mode) {
    resetImage(state_, mode);
    if (logo_) logo_->afterImageReset(mode);
}

void EditorHooks::tsInformationShow() {
    if (info_) info_->tsInformationShow();
}

void EditorHooks::selectInformationType(int index) {
    if (info_) info_->selectType(index);
}

void EditorHooks::RefreshHeightFont() {
    if (refreshHeightFont_) refreshHeightFont_();
}

void EditorHooks::stopAnimPlayback() {
    if (anim_) anim_->stopPlayback();
}

}  // namespace vorn
