// The on-screen keyboard dialog: the keys of the US layout with the caps of a chosen
// character set and modifier state, the selected key's character and scan code. A viewer:
// it changes no image data. Created once; everything it shows persists between openings.
#pragma once

#include "keyboard/keyboardinput.h"
#include "keyboard/keyboardlayout.h"

#include <QCheckBox>
#include <QDialog>
#include <QImage>

#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vorn {

class KeyboardPicture;

// A check box whose caption is one bold word, a plain rest and a soft shadow.
class CaptionCheckBox : public QCheckBox {
    Q_OBJECT

public:
    CaptionCheckBox(const QString& boldWord, const QString& rest, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString bold_, rest_;
};

class TFormKeyboard : public QDialog {
    Q_OBJECT

public:
    // The Devanagari cap of a key (its plain US character) in a modifier state.
    using DevanagariLookup = std::function<QString(char16_t key, std::uint8_t Control)>;
    enum Charset { StandardAscii = 0, Polskie = 1, DevanagariIndia = 2 };

    // Without a lookup the caps come straight from the Devanagari tables.
    explicit TFormKeyboard(DevanagariLookup getDevanagari = {}, QWidget* parent = nullptr);

    // Shows the keyboard modally: true when it was closed with "Ok", false with "Cancel";
    // the close box leaves the result of the last opening (false before any).
    bool ShowModals();

    // The cap key `nr` (1..52) shows in the selected character set for modifier state
    // `control`; empty for none.
    QString KeyCap(int nr, std::uint8_t control) const;
    // The font the caps of a character set are drawn in.
    static QFont capFont(int charset);

    // Rebuilds `bmp` with the caps for `control` and shows it (marks and frame go).
    void KeyDrawing(std::uint8_t control);
    // Marks the pressed Alt and Shift keys and the selected key on the shown picture.
    void KeyPressed();

    void btnOKClick();
    void btnCancelClick();
    void cbShiftClick();
    void cbAltClick();
    void cbCharsetChange();
    void ImgMouseDown(int x, int y);
    void ImgMouseUp(int x, int y);
    void ImgMouseMove(int x, int y);

    // The picture as stored with the dialog: free of caps and marks.
    const QImage& keyboardPicture() const { return stored_; }

    KeyboardInput input;
    bool Keyboard_Close = false;
    KeyRects kb{};
    KeyCodes aSC{};
    // Made at each opening, freed when it closes: the blank picture, and it with the caps.
    QImage bmpSrc;
    QImage bmp;

    KeyboardPicture* Img = nullptr;
    QFrame* CurvyPanel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* cbCharset = nullptr;
    QLineEdit* edSign = nullptr;
    QLineEdit* edScanCode = nullptr;
    CaptionCheckBox* cbShift = nullptr;
    CaptionCheckBox* cbAlt = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnOK = nullptr;

private:
    void fullRedraw();
    void syncCheckBoxes();
    QWidget* buildBottomPanel();

    DevanagariLookup getDevanagari_;
    QImage stored_;
};

}  // namespace vorn
