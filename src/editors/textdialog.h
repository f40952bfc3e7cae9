// The dialog that takes the text and the font of the editors' text tool.
#pragma once

#include "editors/textfont.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vorn {

class Prompts;

class TFormGetText : public QDialog {
    Q_OBJECT

public:
    // Fonts are picked through prompts.chooseFont.
    explicit TFormGetText(Prompts& prompts, QWidget* parent = nullptr);

    // Shows the dialog starting from Fnt; true after OK, and then Fnt holds the chosen
    // font (always black) and myText the text. The edit keeps its text between showings.
    bool ShowModals(TextFont& Fnt);

    QString myText;       // the text taken by OK
    bool choice = false;  // the dialog ended with OK

    // "bold ", "italic ", "bold, italic ", "underline ", "strikeout " or nothing.
    static QString styleWords(const QFont& f);

    void FontRaport();
    void bChoiceFontClick();
    void bOKClick();
    void btnCancelClick();

    const TextFont& workingFont() const { return working_; }

    QLabel* Label1 = nullptr;
    QLineEdit* tEdit = nullptr;
    QLabel* LParam1 = nullptr;
    QLabel* LParam2 = nullptr;
    QLabel* LParam3 = nullptr;
    QPushButton* bChoiceFont = nullptr;
    QPushButton* bOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    Prompts& prompts_;
    TextFont working_;  // the font dialog's working font
};

// The text tool's question through a TFormGetText: the dialog's result, and on OK the text.
bool askTextWith(TFormGetText& dialog, TextFont& font, QString& text);

}  // namespace vorn
