// The "Import Fonts" dialog: renders the 256 glyph codes of system fonts into black and
// white cell-size pictures, with settings per glyph that can be adjusted for all glyphs or
// one, kept in ".ifnt" files, and taken into a bank by the caller after "!!! OK !!!".
#pragma once

#include "fonts/fontimport.h"

#include <QDialog>
#include <QString>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace vorn {

class Prompts;

class TFormImportFont : public QDialog {
    Q_OBJECT

public:
    // Created once at start-up: resets the settings and renders every glyph at 16 x 16.
    explicit TFormImportFont(Prompts& prompts, QWidget* parent = nullptr);

    // Renders all glyphs at size x size and shows the dialog; true only after "!!! OK !!!"
    // in this showing. The pictures are then in model().FontBmps.
    bool ShowModals(int size) { return renderAll(model_.Fonty, size) && showRendered(); }
    // Renders `settings` at size x size off the window's thread, with progress and Cancel once it
    // takes long; then they become the model's with their pictures. False, and nothing changed,
    // when cancelled.
    bool renderAll(ImportSettings settings, int size);
    // Shows the dialog with the pictures as they are; true only after "!!! OK !!!".
    bool showRendered();

    FontImportModel& model() { return model_; }
    const FontImportModel& model() const { return model_; }

    void sgDrawCell(QPainter& p, int col, int row, const QRect& rect) const;
    void sgSelectCell(int col);
    void edSignChange(const QString& text);
    void rgLangsClick(int index);
    void bImportFontClick();
    void SpeedButton3Click();
    void adjustClick(Adjust a, bool allGlyphs);
    void sbOpenFontsClick();
    void sbSaveFontsClick();
    void bOKClick();
    void bCancelClick();
    // Redraws every visible cell at once.
    void repaintGrid();

    QTableWidget* sg = nullptr;
    QLabel* lFontSize = nullptr;  // "8x8" .. "64x64", written by the caller
    QLabel* lFace = nullptr;      // the face the selected glyph is drawn with
    QGroupBox* rgLangs = nullptr;
    QButtonGroup* rgLangsGroup = nullptr;
    QPushButton* bImportFont = nullptr;
    QPushButton* sbOpenFonts = nullptr;
    QPushButton* sbSaveFonts = nullptr;
    QPushButton* SpeedButton3 = nullptr;
    QLineEdit* edSign = nullptr;
    QPushButton* bOK = nullptr;
    QPushButton* bCancel = nullptr;
    // The adjustment buttons by object name: bAllUp, bFontStepRight, ...
    QToolButton* adjustButton(const QString& name) const;

private:
    QGroupBox* makeAdjustGroup(const QString& title, bool allGlyphs);
    void runFontChooser(bool allGlyphs);
    void showFace();
    void refreshView();  // the face label and the grid

    Prompts& prompts_;
    FontImportModel model_;
    QString lastOpenName_;
    QString lastSaveName_;
    bool ready_ = false;  // the controls exist: their change handlers may run
};

}  // namespace vorn
