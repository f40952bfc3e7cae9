// The "Generator" dialog: a font bank as C source, shown in a memo and copied to the
// clipboard whenever it is generated.
#pragma once

#include "fonts/fontctext.h"
#include "interfaces/editorhooks.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;

namespace vorn {

class TFormGenerator : public QDialog {
    Q_OBJECT

public:
    // Generates from the image that `hooks` hand out.
    explicit TFormGenerator(EditorHooks& hooks, QWidget* parent = nullptr);

    // Size, bank and code range of the export; kept for the whole run.
    FontGenerator generator;

    // Clears the memo, generates and copies, then shows the dialog modally.
    void ShowModals();
    // "Generuj i kopiuj do schowka": the text from the banks as they are now, into the
    // memo and onto the clipboard.
    void btnGenerateClick();
    // Sets the code range only; the text waits for the next generation.
    void rgPrzedzialClick(int item);

    QGroupBox* rgPrzedzial = nullptr;
    QButtonGroup* rgPrzedzialItems = nullptr;  // ids 0..2 in item order
    QPushButton* btnGenerate = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

private:
    EditorHooks& hooks_;
};

// Import/Export > FontNxN > bank: the item's tag chooses the size and bank, then the
// dialog opens.
void exportFontBankAsC(TFormGenerator& dialog, int tag);

}  // namespace vorn
