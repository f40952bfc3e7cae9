/*
 * Forwards image commands to the editor callbacks that are registered and skips those left empty.
 * All callbacks share the single FlashState reference held here.
 */
#include "app/editorhooks.h"

#include "image/newimage.h"

#include <algorithm>

namespace vorn {

void EditorHooks::setFontEditor(int cellSize, FontEditorHooks h) {
    // A cell size outside kFontEditorSizes is ignored without notice; a found size maps to its
    // slot, so 32 goes to slot 2.
    const auto it = std::find(kFontEditorSizes.begin(), kFontEditorSizes.end(), cellSize);
    if (it != kFontEditorSizes.end()) fonts_[static_cast<std::size_t>(it - kFontEditorSizes.begin())] = std::move(h);
}

void EditorHooks::RefreshFlash() {
    // The hold lasts until the function returns, so every hook below runs under the record sync.
    const SyncHold hold(state_);
    run(logo_.refreshFlash);
    // The flags are cleared after each step runs, and also when no logo or animation editor is
    // registered.
    state_.EditLogo = false;
    run(anim_.refreshFlash);
    state_.EditAnim = false;
    for (const FontEditorHooks& f : fonts_) run(f.refreshFlash);
}

void EditorHooks::MakeNewFlash(ColorMode mode) {
    resetImage(state_, mode);
    // Only the logo editor has a step here; the other editors are not touched by a reset.
    if (logo_.afterImageReset) logo_.afterImageReset(mode);
}

void EditorHooks::tsInformationShow() { run(info_.tsInformationShow); }

void EditorHooks::selectInformationType(int index) {
    if (info_.selectType) info_.selectType(index);
}

void EditorHooks::RefreshHeightFont() { run(refreshHeightFont_); }

void EditorHooks::stopAnimPlayback() { run(anim_.stopPlayback); }

}  // namespace vorn
