// Picture files for import (BMP, ICO, JPEG, PNG, the first image of a GIF): the file's
// extension decides whether it is loaded and how it is described, its content decides the
// decoder. A picture larger than the limit is refused from its header before anything is
// allocated for it, and a file that ends before its picture does is caught, so a failed load
// never hands back memory the decoder did not fill.
#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>

namespace vorn {

// The extensions the import loads, tested in this order after ASCII upper-casing.
enum class PictureExt { None, Ico, Bmp, Png, Jpg, Jpeg, Gif };

// ".jpeg", ".JPG", ... to its kind; anything else (".tif", "", ".jp g") is None.
PictureExt pictureExtOf(const QString& extensionWithDot);
// The description of a loaded file of that extension; empty for None.
QString pictureFormatText(PictureExt ext);

// Decoders, chosen by the first bytes of a file.
enum class PictureFormat { Unknown, Bmp, Ico, Jpeg, Png, Gif };
PictureFormat sniffPictureFormat(QByteArrayView bytes);

// The largest picture the import decodes: 256 megapixels (1 GiB at four bytes a pixel).
constexpr std::int64_t kMaxPicturePixels = std::int64_t(256) << 20;

struct PictureLoad {
    // 32-bit RGB (bytes blue, green, red, 0xFF), or null when the load failed.
    QImage picture;
    // Why the load failed: a reason to follow a file name ("the file is empty").
    QString error;
    // Set when the picture loaded but its file ends early: the missing part is filled in.
    QString warning;
    // The size the file's header states, when it could be read.
    QSize headerSize;

    bool ok() const { return !picture.isNull(); }
};

// Decodes picture bytes. ICO and GIF pixels are laid on black (transparent pixels come out
// black); the colour of BMP and PNG pixels is taken as stored, whatever their alpha. JPEG
// pictures are turned upright as their orientation tag says.
PictureLoad decodePicture(QByteArrayView bytes, std::int64_t maxPixels = kMaxPicturePixels);
// Reads the file and decodes it as above; a file that cannot be read gives its reason.
PictureLoad loadPictureFile(const QString& path, std::int64_t maxPixels = kMaxPicturePixels);

// False when the bytes end before the picture of that format does (a file cut short).
// Bytes that do not follow the format at all are left to the decoder and count as complete.
bool pictureComplete(PictureFormat format, QByteArrayView bytes);

}  // namespace vorn
