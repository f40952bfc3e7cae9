// The "Pendrive" menu: the active image goes whole, as "zvflash.bin", into the root
// folder of the selected stick, which the user then plugs into the controller.
#pragma once

#include "image/flashstate.h"
#include "interfaces/editorhooks.h"
#include "interfaces/prompts.h"
#include "usbstick/stickstate.h"

#include <QString>

namespace vorn {

inline constexpr char kStickFileName[] = "zvflash.bin";

QString stickSavedText();     // the success report
QString stickNotSavedText();  // the first line of every failure report

// Asks which stick to use when none is selected (the stick chooser).
class StickChooser {
public:
    virtual ~StickChooser() = default;
    // Shows the chooser; true when the user chose a drive, whose text is then choice().
    virtual bool ShowModals() = 0;
    virtual QString choice() const = 0;
};

// The stick file of a drive text: the text followed by "/zvflash.bin".
QString stickFilePath(const QString& drive);

// "Save to pendrive": asks for a stick when none is selected, writes the active image
// (with every editor's pending edits) and reports the result. The edited flags are
// cleared only when the image reached the stick. True on success.
bool Savetopendrive(Prompts& prompts, StickState& stick, StickChooser& chooser, EditorHooks& hooks);
// "Format pendrive" and "Load from pendrive" exist only as menu entries.
void Formatpendrive(Prompts& prompts);
void Loadfrompendrive(Prompts& prompts);

}  // namespace vorn
