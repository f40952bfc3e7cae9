// The picture import dialog: loads one picture file (BMP, ICO, JPEG, PNG or the first image
// of a GIF), lets the user cut a part out of it with the crop box, choose the size, the
// brightness and dithering, shows the picture converted to the LED colours of the active mode
// and, on OK, hands the converted picture back in the caller's bitmap.
#pragma once

#include "image/result.h"
#include "import/importdialog.h"

#include <cstdint>
#include <optional>

namespace vorn {

class TFormImport : public ImportDialog {
    Q_OBJECT

public:
    // The filter of the picture open dialog.
    static const QString kPictureFilter;

    // startFolder: where the picture open dialog first opens (the program folder).
    TFormImport(EditorHooks& hooks, Prompts& prompts, const QString& startFolder, QWidget* parent = nullptr);

    // Presets the size bars from bmp (clamped to 8..128 x 8..64) and shows the dialog; true
    // after OK, and then bmp holds the converted picture (24-bit) at the chosen size. Cancel
    // or the close box leave bmp as it was.
    bool ShowModals(QImage& bmp);

    // What loading the picture file at `path` would add to what the dialog holds: the file, its
    // decoding and what is shown of it; nothing when its first bytes cannot tell.
    std::optional<std::int64_t> loadNeed(const QString& path) const;
    // What the dialog holds once it has let go of the picture shown to make room for a load.
    std::int64_t heldAlone() const;

    // Handlers.
    void btnImportPictureClick();
    void btnOKClick();

protected:
    void showDimensions(int width, int height) override;
    bool cutOut(const QRect& cut) override;

private:
    // The picture shown gives way to the opening's black one, to make room for a large load.
    void giveWay();
    static Result<void> shownOf(const QImage& picture, QSize viewSize, const Conversion& conversion,
                                const Progress& viewing, const Progress& converting, QImage& view, QImage& dest);
};

}  // namespace vorn
