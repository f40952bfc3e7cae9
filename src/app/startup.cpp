/*
 * Creates each dialog of the main window once, parented to it, and stores it in the window's
 * dialog set in a fixed order before handing the set over.
 */
#include "app/startup.h"

#include "app/forminfo.h"
#include "app/mainform.h"
#include "editors/colordialog.h"
#include "editors/preview2c.h"
#include "editors/textdialog.h"
#include "fonts/formgenerator.h"
#include "fonts/formimportfont.h"
#include "import/formimport.h"
#include "import/formimportanim.h"
#include "keyboard/devanagari.h"
#include "keyboard/formkeyboard.h"
#include "usbstick/formpendrive.h"

namespace vorn {

void createDialogs(TMainForm& main) {
    AppDialogs& d = main.dialogs();
    // The order is fixed: a dialog's constructor may rely on the ones before it and on
    // the main window's program folder.
    d.FormGetText = new TFormGetText(main.prompts(), &main);
    d.FormImportFont = new TFormImportFont(main.prompts(), &main);
    d.FormColor = new TFormColor(&main);
    // The picture import takes the program folder, which the window sets while it is constructed,
    // before this runs.
    d.FormImport = new TFormImport(main.state(), main.prompts(), main.myPath(), &main);
    d.FormImportAnim = new TFormImportAnim(main.state(), main.prompts(), &main);
    d.FormInfo = new TFormInfo(&main);
    // The keyboard dialog is given the Devanagari lookup as a function pointer.
    d.FormKeyboard = new TFormKeyboard(&GetDevanagari, &main);
    d.FormPendrive = new TFormPendrive(main.stick(), &main);
    d.FormGenerator = new TFormGenerator(main.state(), &main);
    d.FormPreview2C = new TFormPreview2C(main.prompts(), &main);
    // Runs only after all ten dialogs are stored, so the window never receives a partly filled
    // set.
    main.dialogsCreated();
}

}  // namespace vorn
