// The seam between the commands that read or replace the whole image and the editors
// that show parts of it. Each editor registers once, under its role; the commands then
// reach every editor, and the image itself, through the one interface below.
#pragma once

#include "image/flashstate.h"

#include <array>
#include <functional>

namespace vorn {

// An editor that shows part of the active image.
class ImageEditor {
public:
    virtual ~ImageEditor() = default;
    // The active image was replaced or the colour mode switched: show it afresh,
    // dropping unsaved work of the old image.
    virtual void refreshFlash() = 0;
    // The record of `mode` has just been given its new-image defaults.
    virtual void afterImageReset(ColorMode mode) { (void)mode; }
    // Writes edits that are still only in the editor into the active image, now.
    virtual void flush() {}
    // Stops whatever runs by itself (the animation preview).
    virtual void stopPlayback() {}
};

// Roles in the order of the editor refresh.
enum class EditorRole { Logo, Anim, Font8, Font16, Font32, Font64 };
inline constexpr int kEditorRoles = 6;
// The font role of cell size 8, 16, 32 or 64.
EditorRole fontRole(int cellSize);

// What the image commands need of the Information tab.
struct InformationHooks {
    // Refill the summary of the active image (for callers other than the page's own show).
    std::function<void()> tsInformationShow;
    // Select Type combo item `index` from code, running no handler.
    std::function<void(int index)> selectType;
};

class EditorHooks {
public:
    explicit EditorHooks(FlashState& state) : state_(state) {}

    // Registering again replaces; nullptr unregisters. The editor must outlive its
    // registration.
    void registerEditor(EditorRole role, ImageEditor* editor) { editors_[std::size_t(role)] = editor; }
    ImageEditor* editor(EditorRole role) const { return editors_[std::size_t(role)]; }
    void setInformation(InformationHooks h) { info_ = std::move(h); }
    // Sets the four height spins from the current banks (the font editors' routine).
    void setRefreshHeightFont(std::function<void()> fn) { refreshHeightFont_ = std::move(fn); }

    // Every editor in role order; EditLogo is cleared after the logo editor and EditAnim
    // after the animation editor, also when none is registered. Holds the record sync
    // while it runs; a caller that replaced the image holds it from the replacement on.
    void RefreshFlash();
    // The image, for a command: every editor's pending edits are written into it first,
    // so what a command reads, saves or replaces is never older than the last stroke. A
    // command holds no other way to the image. While the record sync is held the editors
    // show an image being replaced, and nothing is written.
    FlashState& image();
    // The colour mode and the dual masks. No editor keeps a change of them pending, so
    // reading them writes nothing.
    std::optional<ColorMode> colorMode() const { return state_.colorMode(); }
    const tVornMask& colorMask() const { return state_.VornMask; }
    void stopPlayback();

    // New-image reset of one record (resetImage) followed by the editors' reset steps.
    void MakeNewFlash(ColorMode mode);
    // The three records in the start-up order; the colour mode ends as colour.
    void MakeNewFlashAll();

    void tsInformationShow();
    void selectInformationType(int index);
    void RefreshHeightFont();

private:
    template <class Fn>
    void forEach(Fn&& fn) {
        for (ImageEditor* e : editors_)
            if (e) fn(*e);
    }

    FlashState& state_;
    std::array<ImageEditor*, kEditorRoles> editors_{};
    InformationHooks info_;
    std::function<void()> refreshHeightFont_;
};

}  // namespace vorn
