// The Information tab: summary of the active image, display size in LEDs, and the
// Type combo that switches the colour mode.
#pragma once

#include "image/flashstate.h"
#include "interfaces/editorhooks.h"
#include "interfaces/prompts.h"

#include <QStringList>
#include <QWidget>

class QComboBox;
class QFrame;
class QPlainTextEdit;
class QPushButton;

namespace vorn {

// The twelve summary values of the active image, in the order of the labels.
QStringList summaryValues(const FlashState& s);
// The "Get Flash adds" listing: field offsets (and distances) of the image layouts.
QStringList flashAddsLines();

class InformationTab : public QWidget {
    Q_OBJECT
public:
    // The tab joins `hooks` as their Information tab and reads and writes the image they
    // hand out; a Type choice runs the colour-mode switch through them.
    InformationTab(Prompts& prompts, EditorHooks& hooks, QWidget* parent = nullptr);

    void tsInformationShow();
    void ccColorChange();
    void ccPixXChange();
    void ccPixYChange();
    int GetPixXIndex(const QString& pix) const;
    int GetPixYIndex(const QString& pix) const;
    void Button2Click();
    // Selects a Type item from code; runs no handler. An index outside the list
    // leaves no item selected.
    void selectType(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void storePixels(const QComboBox* combo, bool width);

    Prompts& prompts_;
    EditorHooks& hooks_;
    // Controls, found by object name (ccPixX, ccColor, memoInfR, Memo1, Button2, ...).
    QFrame* CurvyPanel1_;
    QComboBox* ccPixX_;
    QComboBox* ccPixY_;
    QComboBox* ccColor_;
    QPlainTextEdit* memoInfL_;
    QPlainTextEdit* memoInfR_;
    QPushButton* Button2_;
    QPlainTextEdit* Memo1_;
};

}  // namespace vorn
