// The seam between the image commands and the editors that show the active image.
// Each editor registers its part when it is created; a part left empty is skipped.
#pragma once

#include "image/flashstate.h"

#include <array>
#include <functional>

namespace vorn {

// Logo editor.
struct LogoEditorHooks {
    // Refresh steps: repaint the list; show logo slot 0 of the active image (row 1) even
    // when row 1 is current, without the unsaved-edit question; redraw; clear the undo
    // history. (EditLogo is cleared by the refresh itself.)
    std::function<void()> refreshFlash;
    // Step 9 of a new-image reset: size bars 128 x 64, ClearUndo, the row count of
    // `mode`, row 1, repaint.
    std::function<void(ColorMode mode)> afterImageReset;
};

// Animation editor.
struct AnimEditorHooks {
    // Refresh steps: slot 0, frame 0 of the active image, bars, strip, undo reset.
    // (EditAnim is cleared by the refresh itself.)
    std::function<void()> refreshFlash;
    // AnimateTimer off: a tab change stops a running preview.
    std::function<void()> stopPlayback;
};

// Glyph editor of one cell size: DrawFont of its current glyph and bank, bank grid repaint.
struct FontEditorHooks {
    std::function<void()> refreshFlash;
};

// Information tab.
struct InformationHooks {
    // Refill the summary of the active image (for callers other than the page's own show).
    std::function<void()> tsInformationShow;
    // Select Type combo item `index` from code, running no handler.
    std::function<void(int index)> selectType;
};

// Cell sizes of the font editors in refresh order.
inline constexpr std::array<int, 4> kFontEditorSizes{8, 16, 32, 64};

class EditorHooks {
public:
    explicit EditorHooks(FlashState& state) : state_(state) {}

    // Registration; registering again replaces, an empty struct unregisters.
    void setLogoEditor(LogoEditorHooks h) { logo_ = std::move(h); }
    void setAnimEditor(AnimEditorHooks h) { anim_ = std::move(h); }
    void setFontEditor(int cellSize, FontEditorHooks h);  // cellSize 8, 16, 32 or 64
    void setInformation(InformationHooks h) { info_ = std::move(h); }
    // Sets the four height spins from the current banks (the font editors' routine).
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
    static void run(const std::function<void()>& fn) {
        if (fn) fn();
    }

    FlashState& state_;
    LogoEditorHooks logo_;
    AnimEditorHooks anim_;
    std::array<FontEditorHooks, 4> fonts_;
    InformationHooks info_;
    std::function<void()> refreshHeightFont_;
};

}  // namespace vorn
