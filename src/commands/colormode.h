// The colour-mode switch of the Information tab's Type combo. The switch converts
// nothing: the three images stay, and it only selects which one every editor, file
// command and the stick address from then on.
#pragma once

#include "image/flashstate.h"
#include "interfaces/editorhooks.h"
#include "interfaces/prompts.h"

#include <cstdint>

namespace vorn {

// One item of the Type combo: its caption, the mode it selects and the Color byte it
// stores in that mode's image. The byte travels to the controller; inside the editor
// 2 and 4 both mean colour.
struct TypeItem {
    const char* caption;
    ColorMode mode;
    std::uint8_t colorByte;
    bool refused;  // "not useable": mono instead, after a message
};
inline constexpr TypeItem kTypeItems[] = {
    {"Monochrome (R)", kModeMono, 0, false}, {"Dual color (RG)", kModeDual, 1, false},
    {"7 color RGB", kModeColor, 2, false},   {"Gray (not used)", kModeMono, 0, true},
    {"7 Color RBG", kModeColor, 4, false},
};
inline constexpr int kTypeItemMono = 0;

// Switches to Type item `item`: the editors' edits go into the image being left, the
// Color byte and the mode change (a refused item selects mono, reports it and shows
// item 0), then the Information summary and every editor show the selected image. The
// editors write nothing from the switch to the end of their refresh, also while the
// refusal is on screen. The edited flags and the other images stay as they are. An
// item outside the list changes nothing.
void switchColorMode(int item, Prompts& prompts, EditorHooks& hooks);

}  // namespace vorn
