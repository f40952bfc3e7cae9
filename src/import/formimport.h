// The picture import dialog: loads one picture file (BMP, ICO, JPEG, PNG or the first image
// of a GIF), lets the user cut a part out of it with the crop box, choose the size, the
// brightness and dithering, shows the picture converted to the LED colours of the active mode
// and, on OK, hands the converted picture back in the caller's bitmap.
#pragma once

#include "image/flashstate.h"

#include <QDialog>
#include <QImage>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QWidget;

namespace vorn {

class CropView;
class Prompts;

class TFormImport : public QDialog {
    Q_OBJECT

public:
    // The filter of the picture open dialog.
    static const QString kPictureFilter;

    // startFolder: where the picture open dialog first opens (the program folder).
    TFormImport(const FlashState& state, Prompts& prompts, const QString& startFolder, QWidget* parent = nullptr);

    // Presets the size bars from bmp (clamped to 8..128 x 8..64) and shows the dialog; true
    // after OK, and then bmp holds the converted picture (24-bit) at the chosen size. Cancel
    // or the close box leave bmp as it was.
    bool ShowModals(QImage& bmp);

    // Handlers.
    void btnImportPictureClick();
    void btnCropPictureClick();
    void sbWidthChange(int position);
    void sbHeightChange(int position);
    void sbBrightChange(int position);
    void cbDitherClick();
    void btnOKClick();
    void btnCancelClick();

    // Fits the source view into gbImageImport (runs on every resize of the box too).
    void MakeBestView();
    // Destination := the bars' size, then converted.
    void ImageDestRefresh();
    // The source picture converted into the destination at its current size.
    void ConvertImportToDest();

    const QImage& source() const { return source_; }
    const QImage& destination() const { return dest_; }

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
    QGroupBox* GroupBox1 = nullptr;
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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitCropPicture();
    void showDimensions(int width, int height);

    const FlashState& state_;
    Prompts& prompts_;
    QString openFolder_;  // where the picture open dialog opens next
    QImage source_;       // 24- or 32-bit RGB
    QImage dest_;         // 24-bit, the bars' size
};

}  // namespace vorn
