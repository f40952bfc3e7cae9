// The modal dialogs created once at start-up, right after the main window, and kept
// until exit. The main window owns them (Qt parent); a pointer stays null until its
// class exists.
#pragma once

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

}  // namespace vorn
