// Decoding JPEG pictures with libjpeg, row by row, so that a stop asked through Progress ends
// the decoding within a row (or within one row of blocks while a progressive picture's scans are
// read), and so that the decoder allocates only what jpegDecodeNeed says.
#pragma once

#include "image/progress.h"

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>

namespace vorn {

struct JpegDecode {
    enum class Outcome { Decoded, Stopped, TooLarge, Failed };
    Outcome outcome = Outcome::Failed;
    // 32-bit RGB (bytes blue, green, red, 0xFF) as the file's rows lie, not turned.
    QImage picture;
    // The size the frame header states, once it was read.
    QSize size;
    // What the decoding would allocate; set with TooLarge.
    std::int64_t need = 0;
    // libjpeg's reason of a failure.
    QString reason;
};

// Decodes `bytes` into 32-bit RGB: colour and grey as libjpeg gives them, CMYK as inverted ink
// (c, m, y scaled by k). A file that ends early decodes with its missing part grey, and libjpeg's
// warnings go to the log. Nothing larger than a few rows is allocated when the picture with what
// the decoder keeps beside it would take more than `limit` bytes. `progress` hears of the bytes
// taken of the file's length; when it says stop, the decoding ends.
JpegDecode decodeJpeg(QByteArrayView bytes, std::int64_t limit, const Progress& progress = {});

// The most components a frame may have.
constexpr int kJpegMaxComponents = 10;

// What decodeJpeg allocates at its peak for a picture of w x h pixels whose components are
// sampled as `sampling` (h << 4 | v for each); `multiScan` when it keeps every
// coefficient until its last scan (progressive, or components in separate scans).
std::int64_t jpegDecodeNeed(std::int64_t w, std::int64_t h, const int* sampling, int components, bool multiScan);

}  // namespace vorn
