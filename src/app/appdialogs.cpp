/*
 * Creates the ten dialogs on the heap, each with the main window as its Qt parent so that the
 * window owns them and deletes them with itself; the struct itself keeps only references to them.
 */
#include "app/appdialogs.h"

#include "app/forminfo.h"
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

// Members are initialised in declaration order, which this list follows. The keyboard receives
// GetDevanagari as a function, the pendrive dialog the shared stick state, and the picture import
// the folder it opens in.
AppDialogs::AppDialogs(QWidget& window, EditorHooks& hooks, Prompts& prompts, const QString& programFolder,
                       StickState& stick)
    : FormGetText(*new TFormGetText(prompts, &window)), FormImportFont(*new TFormImportFont(prompts, &window)),
      FormColor(*new TFormColor(&window)), FormImport(*new TFormImport(hooks, prompts, programFolder, &window)),
      FormImportAnim(*new TFormImportAnim(hooks, prompts, &window)), FormInfo(*new TFormInfo(&window)),
      FormKeyboard(*new TFormKeyboard(&GetDevanagari, &window)), FormPendrive(*new TFormPendrive(stick, &window)),
      FormGenerator(*new TFormGenerator(hooks, &window)), FormPreview2C(*new TFormPreview2C(prompts, &window)) {}

}  // namespace vorn
