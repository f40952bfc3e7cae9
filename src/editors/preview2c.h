// The "Preview file to export" window: the C text of a logo in an editable memo, which
// goes to the clipboard or into a ".c" file with CR LF line ends.
#pragma once

#include "interfaces/prompts.h"

#include <QByteArray>
#include <QDialog>
#include <QStringList>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;

namespace vorn {

class TFormPreview2C : public QDialog {
    Q_OBJECT

public:
    explicit TFormPreview2C(Prompts& prompts, QWidget* parent = nullptr);

    // The memo cleared, then one line each.
    void setLines(const QStringList& lines);
    // The memo's lines as the user left them (a final line end adds no empty line).
    QStringList lines() const;

    // "Clipboard + Copy all": the whole memo selected and copied as text.
    void btnClipBoardClick();
    // "Save File": SaveDialog1 (in the folder and with the name last chosen), then the
    // lines written, each ended by CR LF. A failed write is reported and leaves an old
    // file whole.
    void btnImportPictureClick();
    // "OK" closes the window.
    void btnOKClick();

    static FileDialogSpec SaveDialog1();

    QPlainTextEdit* Memo1 = nullptr;
    QGroupBox* gbOptions = nullptr;
    QPushButton* btnClipBoard = nullptr;
    QPushButton* btnImportPicture = nullptr;
    QPushButton* btnOK = nullptr;

private:
    Prompts& prompts_;
    KeptFileDialog saveDialog1_;
};

// The lines joined, each followed by CR LF, as UTF-8.
QByteArray crlfLines(const QStringList& lines);

}  // namespace vorn
