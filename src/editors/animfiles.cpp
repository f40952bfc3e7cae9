/*
 * Connects the animation tab's three file buttons to the shared slot-file commands: all animations
 * to and from a collection file, and the selected animation as a GIF. Each handler first stops
 * playback through the tab's hook, then hands off to the base class.
 */
#include "editors/animfiles.h"

#include "editors/gifexport.h"

namespace vorn {

AnimFileCommands::AnimFileCommands(EditorHooks& editors, Prompts& prompts, AnimFileHooks tab, QWidget* buttonParent)
    : SlotFileCommands(editors, prompts, tab.resetList, buttonParent), tab_(std::move(tab)) {
    btnOpenAnims = addButton("btnOpenAnims", QStringLiteral("Open all anims"), [this] { btnOpenAnimsClick(); });
    btnSaveAnims = addButton("btnSaveAnims", QStringLiteral("Save all anims"), [this] { btnSaveAnimsClick(); });
    btnSaveAnim = addButton("btnSaveAnim", QStringLiteral("Save Anim"), [this] { btnSaveAnimClick(); });
}

void AnimFileCommands::stopPlayback() const {
    // An empty hook is skipped, so the commands also work with no playback to stop.
    if (tab_.stopPlayback) tab_.stopPlayback();
}

void AnimFileCommands::btnOpenAnimsClick() {
    stopPlayback();
    openCollection(Collection::Anims);
}

void AnimFileCommands::btnSaveAnimsClick() {
    stopPlayback();
    saveCollection(Collection::Anims);
}

void AnimFileCommands::btnSaveAnimClick() {
    stopPlayback();
    // Read once, so the proposed file name and the saved GIF name the same slot; the frame count
    // and picture size are asked for only when the save runs.
    const int slot = tab_.selectedSlot();
    saveAndReport(dialogSpec(QStringLiteral("Save animation to GIF format"),
                             QStringLiteral("GIF Animation (*.gif)|*.gif|All files (*.*)|*.*"), QStringLiteral("*.gif"),
                             kCollectionName + QString::number(slot)),
                  QStringLiteral("Animation saved to file "),
                  [this, slot](const FlashState& image, const QString& path) {
                      return SaveGifAnimation(image, slot, tab_.frameCount(), tab_.pictureSize(), path);
                  });
}

}  // namespace vorn
