/*
 * Applies one Type combo item to the active image through the editor hooks.
 */
#include "commands/colormode.h"

#include <iterator>

namespace vorn {

void switchColorMode(int item, Prompts& prompts, EditorHooks& hooks) {
    if (item < 0 || item >= int(std::size(kTypeItems))) return;
    const TypeItem& choice = kTypeItems[item];
    FlashState& image = hooks.image();
    // Keeps the editors from writing back until both refreshes below are done, also while the
    // refusal message is on screen.
    const SyncHold hold(image);
    image.setColorMode(choice.mode);
    withActiveImage(image, [&](auto& img) { img.Color = choice.colorByte; });
    if (choice.refused) {
        prompts.report(QStringLiteral("This mode is not useable!"));
        hooks.selectInformationType(kTypeItemMono);
    }
    hooks.tsInformationShow();
    hooks.RefreshFlash();
}

}  // namespace vorn
