// The ten modal dialogs, created once at start-up and kept until exit. The main window's
// shell is made first, so it can be their Qt parent (ownership, modality, placement); the
// dialogs come right after it and before the tabs and commands, which each take the one
// dialog they show as a reference.
#pragma once

#include <QString>

class QWidget;

namespace vorn {

class EditorHooks;
class Prompts;
class StickState;
class TFormGetText;
class TFormImportFont;
class TFormColor;
class TFormImport;
class TFormImportAnim;
class TFormInfo;
class TFormKeyboard;
class TFormPendrive;
class TFormGenerator;
class TFormPreview2C;

struct AppDialogs {
    // The dialogs reach the image through `hooks`; `programFolder` is the start folder of the
    // picture import.
    AppDialogs(QWidget& window, EditorHooks& hooks, Prompts& prompts, const QString& programFolder, StickState& stick);

    // In the order of their creation: a dialog's constructor may rely on the ones before it.
    TFormGetText& FormGetText;
    TFormImportFont& FormImportFont;
    TFormColor& FormColor;
    TFormImport& FormImport;
    TFormImportAnim& FormImportAnim;
    TFormInfo& FormInfo;
    TFormKeyboard& FormKeyboard;
    TFormPendrive& FormPendrive;
    TFormGenerator& FormGenerator;
    TFormPreview2C& FormPreview2C;
};

}  // namespace vorn
