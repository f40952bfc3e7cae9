// Content of the main window's "Keyboard" page: the Devanagari editors with their tables.
// The page is never shown; of it only the letter records `Gloska` are built, at start-up.
#pragma once

#include "keyboard/devanagari.h"

#include <QWidget>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;
class QTabWidget;
class QTableWidget;

namespace vorn {

class KeyboardTab : public QWidget {
    Q_OBJECT

public:
    explicit KeyboardTab(QWidget* parent = nullptr);

    // Start-up, in this order once the other editors are prepared.
    void InitVowel();
    void RunOnce();
    void GloskaDevanagariSet();

    // Copies the cluster table into sgKey.
    void Button1Click();
    // Paints cell (col, row) of sgVowel into `rect`.
    void sgVowelDrawCell(QPainter& p, int col, int row, const QRect& rect) const;
    // Key field of the vowel editor.
    void eVowelKeyKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void eVowelKeyChange();
    void eVowelKeyClick();

    // The letter records built at start-up.
    const GloskaTable& gloska() const { return Gloska; }
    // Low byte of the last key code of the vowel editor.
    std::uint8_t vowelKey() const { return VowelKey; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildVowelPage();

    GloskaTable Gloska{};
    std::uint8_t VowelKey = 0;

    // Controls, found by object name (sgKey, eVowelKey, lVowelKeyCode, ...).
    QTabWidget* pcKeyboard = nullptr;
    QTabWidget* pcDevanagari = nullptr;
    QLabel* ImgVowel = nullptr;
    QComboBox* cbVowel = nullptr;
    QTableWidget* sgVowel = nullptr;
    QLineEdit* eVowelKey = nullptr;
    QCheckBox* cbVowelAlt = nullptr;
    QCheckBox* cbVowelShift = nullptr;
    QLabel* lVowelKeyCode = nullptr;
    QTableWidget* sgKey = nullptr;
};

}  // namespace vorn
