// The modal dialogs created once at start-up, right after the main window, and kept
// until exit. The main window owns them (Qt parent).
#pragma once

#include <QtGlobal>

namespace vorn {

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
    TFormGetText* FormGetText = nullptr;
    TFormImportFont* FormImportFont = nullptr;
    TFormColor* FormColor = nullptr;
    TFormImport* FormImport = nullptr;
    TFormImportAnim* FormImportAnim = nullptr;
    TFormInfo* FormInfo = nullptr;
    TFormKeyboard* FormKeyboard = nullptr;
    TFormPendrive* FormPendrive = nullptr;
    TFormGenerator* FormGenerator = nullptr;
    TFormPreview2C* FormPreview2C = nullptr;
};

// A dialog a command needs. Every dialog exists once start-up has finished, so a
// missing one is a fault of the program: it stops loudly instead of cancelling the
// command without a word.
template <class T>
T& required(T* dialog, const char* name) {
    if (!dialog) qFatal("The dialog %s was used before it was created", name);
    return *dialog;
}

}  // namespace vorn
