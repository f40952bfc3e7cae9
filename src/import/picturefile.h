// Picture files for import (BMP, ICO, JPEG, PNG, the first image of a GIF): the file's
// extension decides whether it is loaded and how it is described, its content decides the
// decoder. A picture whose decoding would take the import past its memory budget is refused from
// its header before anything is allocated for it, and a file that ends before its picture does is
// caught before decoding, so a failed load never hands back memory the decoder did not fill.
#pragma once

#include "image/progress.h"
#include "image/result.h"
#include "import/importbudget.h"

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>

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

// What decoding a picture takes at its peak, as its header states it: the picture in the
// decoder's own format and what the decoder keeps beside it (a progressive JPEG's coefficients),
// or the copies that turn it upright and into 32-bit RGB, whichever is more. The file's own bytes
// are not included.
struct PictureNeed {
    QSize size;              // the size the header states; invalid when it cannot be read
    std::int64_t bytes = 0;  // 0 when the size is unknown
};
PictureNeed pictureNeed(QByteArrayView bytes);
// What loading the regular file at `path` takes, bytes of the file and of its decoding, as the
// load itself will count it, from the header and without a decoder: the first kPictureProbeBytes,
// and for JPEG and GIF the segments or blocks that lead to the header (and a JPEG's orientation)
// wherever it lies beyond them, read a window of kPictureWalkWindow bytes at a time, at most
// kPictureWalkReads times. So it stays cheap enough, a few milliseconds on any file, to ask on the
// window's thread before a load. Nothing when the file, or what it holds within that bound, cannot
// tell: a PNG whose chunks before its pixels, or an icon whose first image, lie past the first
// bytes included.
constexpr std::int64_t kPictureProbeBytes = std::int64_t(256) << 10;
constexpr std::int64_t kPictureWalkWindow = std::int64_t(16) << 10;
constexpr int kPictureWalkReads = 64;
std::optional<std::int64_t> pictureFileNeed(const QString& path);

// A loaded picture. A failed load gives a reason to follow a file name ("the file is empty").
struct PictureLoad {
    // 32-bit RGB (bytes blue, green, red, 0xFF).
    QImage picture;
    // Set when its file ends early: the missing part is filled in.
    QString warning;
    // The size the file's header states, when it could be read.
    QSize headerSize;
};

// Decodes picture bytes. ICO and GIF pixels are laid on black (transparent pixels come out
// black); the colour of BMP and PNG pixels is taken as stored, whatever their alpha. JPEG
// pictures are turned upright as their orientation tag says. The bytes and their decoding together
// stay within `budget` less the `held` bytes the import holds already. `progress` hears of the
// bytes the decoder has taken; when it says stop, the load fails.
Result<PictureLoad> decodePicture(QByteArrayView bytes, std::int64_t budget = kImportBudget,
                                  const Progress& progress = {}, std::int64_t held = 0);
// Reads the regular file into memory (never more than the budget allows) and decodes it as above;
// a file that cannot be read gives its reason. `progress` counts the file twice: read, then decoded.
Result<PictureLoad> loadPictureFile(const QString& path, std::int64_t budget = kImportBudget,
                                    const Progress& progress = {}, std::int64_t held = 0);

// False when the bytes end before the picture of that format does (a file cut short).
// Bytes that do not follow the format at all are left to the decoder and count as complete.
bool pictureComplete(PictureFormat format, QByteArrayView bytes);

}  // namespace vorn
