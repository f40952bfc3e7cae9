#include "import/sourceview.h"

#include "image/bitmap.h"
#include "import/convert.h"

namespace vorn {

QImage scaledView(const QImage& picture, QSize view, const Progress& progress) {
    if (picture.isNull() || view.isEmpty()) return {};
    // Always pixels of its own: at the same size Qt would hand back the picture itself, which may be
    // lent from memory that other work draws into.
    if (view == picture.size()) return picture.copy();
    if (view.width() >= picture.width() && view.height() >= picture.height())
        return picture.scaled(view, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QImage out = makeBitmap(view.width(), view.height());
    if (!Resampling(picture.size(), view).run(picture, out, out.rect(), 100, false, 0xFFFFFF, false, progress))
        return {};
    return out;
}

}  // namespace vorn
