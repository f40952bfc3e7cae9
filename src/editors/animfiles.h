// The animation tab's file commands: all animations of the active image to and from a
// collection file, and the selected animation as an animated GIF.
#pragma once

#include "editors/slotfiles.h"

#include <QSize>

namespace vorn {

// What the commands need from the animation tab.
struct AnimFileHooks {
    std::function<void()> stopPlayback;  // AnimateTimer off
    std::function<int()> selectedSlot;   // imgAnimRec.Anim, 0-based
    std::function<int()> frameCount;     // position of the frame count bar
    std::function<QSize()> pictureSize;  // imgAnimRec.width x imgAnimRec.height
    std::function<void()> resetList;     // the list reset after the animations were replaced
};

class AnimFileCommands final : public SlotFileCommands {
public:
    AnimFileCommands(EditorHooks& editors, Prompts& prompts, AnimFileHooks tab, QWidget* buttonParent);

    // Each stops the playback first, also when its dialog is then cancelled.
    void btnOpenAnimsClick();
    void btnSaveAnimsClick();
    void btnSaveAnimClick();

private:
    void stopPlayback() const;

    // Buttons, children of the button parent.
    QPushButton* btnOpenAnims = nullptr;
    QPushButton* btnSaveAnims = nullptr;
    QPushButton* btnSaveAnim = nullptr;
    AnimFileHooks tab_;
};

}  // namespace vorn
