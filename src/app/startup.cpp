#include "app/startup.h"

#include "app/forminfo.h"
#include "app/mainform.h"
#include "editors/colordialog.h"
#include "editors/logotab.h"
#include "editors/textdialog.h"
#include "import/formimport.h"
#include "usbstick/formpendrive.h"

namespace vorn {

void createDialogs(TMainForm& main) {
    AppDialogs& d = main.dialogs;
    // The order is fixed: a dialog's constructor may rely on the ones before it and on
    // main.myPath. Each line is filled in when its dialog is built.
    d.FormGetText = new TFormGetText(main.prompts(), &main);
    // d.FormImportFont = new TFormImportFont(..., &main);
    d.FormColor = new TFormColor(&main);
    d.FormImport = new TFormImport(main.state(), main.prompts(), main.myPath, &main);
    main.logoTab->setImportPicture([form = d.FormImport](QImage& bmp) { return form->ShowModals(bmp); });
    // d.FormImportAnim = new TFormImportAnim(..., &main);
    d.FormInfo = new TFormInfo(&main);
    // d.FormKeyboard = new TFormKeyboard(..., &main);
    d.FormPendrive = new TFormPendrive(main.stick, &main);
    // d.FormGenerator = new TFormGenerator(..., &main);
    // d.FormPreview2C = new TFormPreview2C(..., &main);
}

}  // namespace vorn
