// What differs between the two pixel editors (logo and animation frame), and the
// editor state they share.
#pragma once

#include "editors/textfont.h"
#include "image/flashstate.h"

#include <QString>

namespace vorn {

struct EditorTwin {
    const char* name;              // "Logo" or "Animation": accessible names
    int areaW, areaH;              // whole-area copies: shadow, snapshots, copy buffer
    bool FlashState::*edited;      // EditLogo or EditAnim
    bool baseSnapshot;             // the undo reset takes a snapshot of the picture
    const char* undoBelowMessage;  // Undo below slot 1; nullptr: silent
    const char* overflowMessage;
    const char* newQuestion;
    bool repeatShifts;  // shift buttons repeat on moves with the left button held
};

inline constexpr EditorTwin kLogoTwin{"Logo",
                                      128,
                                      64,
                                      &FlashState::EditLogo,
                                      false,
                                      nullptr,
                                      "Undo is overflow and impossible to realize. Please save your image.",
                                      "Do you want clear and start draw logo again?",
                                      true};

inline constexpr EditorTwin kAnimTwin{"Animation",
                                      64,
                                      32,
                                      &FlashState::EditAnim,
                                      true,
                                      "Undo is impossible to realize.",
                                      "Undo is overflow and impossible to realize. Please save your frame.",
                                      "Do you want clear and start draw Anim again?",
                                      false};

// Tool codes of `func`.
enum EditorTool : int { ToolNone = 0, ToolPen = 1, ToolLine = 2, ToolSquare = 3, ToolFill = 4, ToolText = 5 };

constexpr TColor defColor = 0x778899;  // text preview while it waits for its placement

// The editor state (imgLogoRec / imgAnimRec without the animation's slot and frame).
struct sImgRec {
    int width = 0;  // picture size: the size bars
    int height = 0;
    TColor fcolor = 0xFFFFFF;  // left button: the right-hand swatch
    TColor bcolor = 0x000000;  // right button: the left-hand swatch
    int func = ToolPen;
    int dgSX = 0, dgSY = 0;  // start point in picture pixels
    int dgEX = 0, dgEY = 0;  // end point
    int Wspolczynnik = 1;    // zoom: view pixels per picture pixel
    TextFont Font;           // the text tool's font
    QString Text = QStringLiteral("Text");
};

}  // namespace vorn
