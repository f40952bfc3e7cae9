// The seam between the image commands and the editors that show the active image.
// Each editor registers its part; an editor that is not registered is skipped.
#pragma once

#include "image/flashstate.h"

#include <array>
#include <functional>

namespace vorn {

// Logo editor: its steps of the editor refresh and its follow-up of a new-image reset.
class LogoEditorHooks {
public:
    virtual ~LogoEditorHooks() = default;
    // Repaint the list; show logo slot 0 of the active image (row 1) without the
    // unsaved-edit question; EditLogo := false; redraw; clear the undo history.
    virtual void refreshFlash() = 0;
    // Reset step 9: size bars 128 x 64, ClearUndo, row count of `mode`, row 1, repaint.
    virtual void afterImageReset(ColorMode mode) = 0;
};

// Animation editor: its steps of the editor refresh and the playback stop of a tab change.
class AnimEditorHooks {
public:
    virtual ~AnimEditorHooks() = default;
    // Slot 0, frame 0 of the active image; EditAnim := false; bars, strip, undo reset.
    virtual void refreshFlash() = 0;
    // AnimateTimer off (the tab change stops a running preview).
    virtual void stopPlayback() = 0;
};

// Glyph editor of one cell size: DrawFont of its current glyph and bank, bank grid repaint.
class FontEditorHooks {
public:
    virtual ~FontEditorHooks() = default;
    virtual void refreshFlash() = 0;
};

// Information tab.
class InformationHooks {
public:
    virtual ~InformationHooks() = default;
    // Refill the summary of the active image (the page's show handler).
    virtual void tsInformationShow() = 0;
    // Select the Type combo item `index` from code, running no handler.
    virtual void selectType(int index) = 0;
};

// Cell sizes of the font editors in refresh order.
inline constexpr std::array<int, 4> kFontEditorSizes{8, 16, 32, 64};

class EditorHooks {
public:
    explicit EditorHooks(FlashState& state) : state_(state) {}

    // Registration; pass nullptr to unregister. The objects must outlive their registration.
    void setLogoEditor(LogoEditorHooks* h) { logo_ = h; }
    void setAnimEditor(AnimEditorHooks* h) { anim_ = h; }
    void setFontEditor(int cellSize, FontEditorHooks* h);  // cellSize 8, 16, 32 or 64
    void setInformation(InformationHooks* h) { info_ = h; }
    void setRefreshHeightFont(std::function<void()> fn) { refreshHeightFont_ = std::move(fn); }

    // Editor refresh: logo steps, animation steps, then the font editors 8, 16, 32, 64.
    // EditLogo and EditAnim are cleared even without editors. Holds the record sync
    // while it runs; a caller that replaced the image holds it from the replacement on.
    void RefreshFlash();

    // New-image reset of one record (resetImage) followed by the logo editor's step.
    void MakeNewFlash(ColorMode mode);
    void MakeNewFlashMono() { MakeNewFlash(kModeMono); }
    void MakeNewFlashDual() { MakeNewFlash(kModeDual); }
    void MakeNewFlashColor() { MakeNewFlash(kModeColor); }

    void tsInformationShow();
    void selectInformationType(int index);
    void RefreshHeightFont();
    void stopAnimPlayback();

    FlashState& state() { return state_; }

private:
    FlashState& state_;
    LogoEditorHooks* logo_ = nullptr;
    AnimEditorHooks* anim_ = nullptr;
    std::array<FontEditorHooks*, 4> fonts_{};
    InformationHooks* info_ = nullptr;
    std::function<void()> refreshHeightFont_;
};

}  // namespace vorn
