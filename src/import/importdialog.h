// What the picture import dialog and the animation import dialog share: the source view with
// its crop box, the "Function" box (load, crop, Cancel, OK and the four information labels),
// the size and brightness bars with the dithering box, and the converted picture. A small
// table (ImportDialogDesign) says what differs; each dialog adds its own loading and result.
#pragma once

#include "image/progress.h"
#include "interfaces/editorhooks.h"
#include "interfaces/prompts.h"

#include <QDialog>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QVBoxLayout;
class QWidget;

namespace vorn {

class CropView;

struct ImportDialogDesign {
    const char* objectName;
    const char* caption;
    QSize clientSize;
    bool stayOnTop;
    const char* sourceTitle;   // gbImageImport
    const char* loadCaption;   // btnImportPicture
    const char* cropCaption;   // btnCropPicture
    const char* tooSmall;      // the crop box's refusal of a small picture
    const char* settingsName;  // the box of the bars: object name and title
    const char* settingsTitle;
    const char* destTitle;   // gbLogo
    QSize maxSize;           // sbWidth and sbHeight run from 8 to these
    QSize destView;          // ImageDest shows the converted picture unscaled in this area
    int bottomHeight;        // DolnyPanel
    bool transparentSource;  // the source view shows 0x123456 see-through
};

class ImportDialog : public QDialog {
    Q_OBJECT

public:
    // Handlers.
    void sbWidthChange(int position);
    void sbHeightChange(int position);
    void sbBrightChange(int position);
    void cbDitherClick();
    // Crop toggle: crop mode on over the source, or the selection cut out of it.
    void btnCropPictureClick();
    void btnCancelClick();

    // Fits the source view into gbImageImport (runs on every resize of the box too).
    void MakeBestView();
    // Destination := the bars' size, then converted.
    void ImageDestRefresh();
    // The source picture converted into the destination at its current size.
    void ConvertImportToDest();

    const QImage& source() const { return source_; }
    const QImage& destination() const { return dest_; }
    // The bytes the dialog holds for its pictures: the source's pixels (a cut may still keep
    // those of the picture it was cut from), the source view (as painted, or as painting will make
    // it at the view's size) and the converted picture.
    std::int64_t heldBytes() const;
    // The bytes held for the source's pixels.
    std::int64_t sourceBytes() const { return sourceBytes_; }
    // The memory one import may take: kImportBudget, less in tests.
    void setImportBudget(std::int64_t bytes) { budget_ = bytes; }
    std::int64_t importBudget() const { return budget_; }

    bool iClose = false;  // the dialog ended with OK
    // The last chosen file: full path, name with extension, extension with its dot, folder.
    QString fullname, fname, fext, fpath;

    QGroupBox* gbImageImport = nullptr;
    CropView* ImageImport = nullptr;
    QWidget* DolnyPanel = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QPushButton* btnImportPicture = nullptr;
    QPushButton* btnCropPicture = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnOK = nullptr;
    QLabel* LName = nullptr;
    QLabel* LFormat = nullptr;
    QLabel* LDim = nullptr;
    QLabel* LSize = nullptr;
    QGroupBox* gbSettings = nullptr;  // the bars and the dithering box
    QScrollBar* sbWidth = nullptr;
    QScrollBar* sbHeight = nullptr;
    QScrollBar* sbBright = nullptr;
    QLabel* lLogoX = nullptr;
    QLabel* lLogoY = nullptr;
    QLabel* lBright = nullptr;
    QCheckBox* cbDither = nullptr;
    QGroupBox* gbLogo = nullptr;
    QLabel* ImageDest = nullptr;

protected:
    // Converts for the colour mode and masks of `hooks`. startFolder: where the open dialog
    // first opens (empty: the platform's default).
    ImportDialog(EditorHooks& hooks, Prompts& prompts, const ImportDialogDesign& design, const QString& startFolder,
                 QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // LDim for a source or selection of w x h pixels.
    virtual void showDimensions(int width, int height) = 0;
    // Runs before the crop toggle and Cancel.
    virtual void stopPreview() {}
    // The crop toggle's cut: `cut` of the source picture becomes the source, shown and converted.
    // False when that was cancelled or failed (and said so): then nothing changed, and the crop
    // box stays as it was.
    virtual bool cutOut(const QRect& cut) = 0;
    // Runs before the source picture's pixels are read for a conversion.
    virtual void beforeSourceRead() {}

    // The source picture and its view (crop mode is left as it is).
    void setSource(QImage picture);
    // The same with what the view shows, made beforehand at the size MakeBestView gives it.
    void setSource(QImage picture, const QImage& view);
    // The source's pixels are part of a larger picture that stays held: these are its bytes.
    void holdSourceBytes(std::int64_t bytes) { sourceBytes_ = bytes; }
    // For work that draws into the source's memory on another thread: the source and its view let
    // go of it (the view goes on showing what it made of it), and take it back when the work has
    // ended. Nothing of the dialog reads the source meanwhile.
    void letGoOfSource();
    void takeBackSource(QImage picture);

    // What ConvertImportToDest reads besides the source, taken on the window's thread so that
    // the conversion can run on another.
    struct Conversion {
        QSize size;
        int bright = 100;
        bool dither = false;
        std::optional<ColorMode> mode;
        tVornMask mask{};
        // The source converted as the dialog would (black when there is no colour mode); null
        // when `progress` says stop.
        QImage of(const QImage& source, const Progress& progress = {}) const;
    };
    Conversion conversion() const;
    // A converted picture made with conversion() becomes the destination.
    void showConverted(QImage dest);
    // Crop mode off, the box gone, the crop button up.
    void InitCropPicture();
    // The opening shared by both dialogs: bars preset (their handlers run on a change), a
    // black source of `source` size, the view fitted, the destination converted, crop mode
    // off, the labels' opening texts, brightness 100 %.
    void prepareOpening(QSize bars, QSize source);
    // The four labels as every opening shows them.
    void showOpeningLabels();
    // Shows the dialog modally, centred on the screen.
    void execCentred();
    // The open dialog, in the last chosen file's folder: the chosen path, empty when cancelled.
    QString chooseFile(const QString& title, const QString& filter) const;
    // The names of `path` become the last chosen file's, and the open dialog opens in its folder
    // next. Taken once the load was not cancelled.
    void takeFileNames(const QString& path);
    // A path's file extension with its dot ("x.tar.GIF": ".GIF"), empty without one.
    static QString extensionOf(const QString& path);
    // LSize for the chosen file.
    void showFileSize();
    // Another bar row in the settings box, above the dithering box.
    void addSettingsRow(const QString& caption, QScrollBar* bar, QLabel* value);
    // The column of gbLogo, under the converted picture.
    QVBoxLayout* destinationColumn() const { return destColumn_; }
    // A widget between the source view and the bottom panel.
    void insertAboveBottom(QWidget* widget);

    static QScrollBar* makeBar(QWidget* parent, const char* name, int min, int max, int value);
    static QLabel* makeLabel(QWidget* parent, const char* name, const QString& text = {});

    EditorHooks& hooks_;
    Prompts& prompts_;
    QImage source_;  // 24- or 32-bit RGB
    QImage dest_;    // 24-bit, the bars' size

private:
    const ImportDialogDesign& design_;
    QString openFolder_;            // where the open dialog opens next
    std::int64_t sourceBytes_ = 0;  // the pixels behind source_
    std::int64_t budget_;
    QGridLayout* settings_ = nullptr;
    int settingsRows_ = 0;
    QVBoxLayout* destColumn_ = nullptr;
    QVBoxLayout* main_ = nullptr;
};

}  // namespace vorn
