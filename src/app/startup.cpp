#include "app/startup.h"

#include "app/forminfo.h"
#include "app/mainform.h"
#include "editors/colordialog.h"
#include "editors/preview2c.h"
#include "editors/textdialog.h"
#include "usbstick/formpendrive.h"

namespace vorn {

void createDialogs(TMainForm& main) {
    AppDialogs& d = main.dialogs;
    // The order is fixed: a dialog's constructor may rely on the ones before it and on
    // main.myPath. Each line is filled in when its dialog is built.
    d.FormGetText = new TFormGetText(main.prompts(), &main);
    // d.FormImportFont = new TFormImportFont(..., &main);
    d.FormColor = new TFormColor(&main);
    // d.FormImport = new TFormImport(..., &main);        // takes main.myPath as its start folder
    // d.FormImportAnim = new TFormImportAnim(..., &main);
    d.FormInfo = new TFormInfo(&main);
    // d.FormKeyboard = new TFormKeyboard(..., &main);
    d.FormPendrive = new TFormPendrive(main.stick, &main);
    // d.FormGenerator = new TFormGenerator(..., &main);
    d.FormPreview2C = new TFormPreview2C(main.prompts(), &main);
}

}  // namespace vorn
