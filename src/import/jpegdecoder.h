// Decoding JPEG pictures with libjpeg, row by row, so that a stop asked through Progress ends
// the decoding within a row (or within one row of blocks while a progressive picture's scans are
// read), so that the decoder allocates only what jpegDecodeNeed says, and so that a file cannot
// keep it busy with scans no encoder writes.
#pragma once

#include "image/progress.h"

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>

namespace vorn {

struct JpegDecode {
    enum class Outcome { Decoded, Stopped, TooLarge, TooManyScans, Failed };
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

// The most scans a picture may have. Encoders stay far below it: libjpeg's progressive script
// writes 10 scans for YCbCr and 2 + 4 a component otherwise (18 for CMYK), a sequential picture
// has one scan a component at the most, and encoders that optimise their scripts write a few dozen
// at the most. But a scan reads every block of its components again, however few bytes it holds,
// so each repeat of a refinement scan costs a fortieth to a sixtieth of a whole decode: at 48, a
// file at the limit decodes in about twice the time of the same picture with each scan once, and a
// file of thousands of scans is refused in less (bench/jpeg_bench.cpp).
constexpr int kJpegMaxScans = 48;

// Decodes `bytes` into 32-bit RGB: colour and grey as libjpeg gives them, CMYK as inverted ink
// (c, m, y scaled by k). A file that ends early decodes with its missing part grey, and libjpeg's
// warnings go to the log. Nothing larger than a few rows is allocated when the picture with what
// the decoder keeps beside it would take more than `limit` bytes, and no block of a scan past
// kJpegMaxScans is read (TooManyScans). `progress` hears of the bytes taken of the file's length;
// when it says stop, the decoding ends.
JpegDecode decodeJpeg(QByteArrayView bytes, std::int64_t limit, const Progress& progress = {});

// The most components a frame may have.
constexpr int kJpegMaxComponents = 10;

// What decodeJpeg allocates at its peak for a picture of w x h pixels whose components are
// sampled as `sampling` (h << 4 | v for each); `multiScan` when it keeps every
// coefficient until its last scan (progressive, or components in separate scans).
std::int64_t jpegDecodeNeed(std::int64_t w, std::int64_t h, const int* sampling, int components, bool multiScan);

}  // namespace vorn
