// 24-bit working pictures (bytes blue, green, red) and colour values 0x00BBGGRR.
#pragma once

#include "image/records.h"

#include <QImage>
#include <QRgb>

namespace vorn {

constexpr QImage::Format kBitmapFormat = QImage::Format_BGR888;
constexpr TColor kOutsidePixel = 0xFFFFFFFFu;  // what a read outside the picture returns

inline QRgb toQRgb(TColor c) { return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
inline TColor toTColor(QRgb q) { return TColor(qRed(q)) | (TColor(qGreen(q)) << 8) | (TColor(qBlue(q)) << 16); }

// A black 24-bit picture; a zero width or height gives an empty (null) picture.
inline QImage makeBitmap(int w, int h) {
    if (w <= 0 || h <= 0) return {};
    QImage img(w, h, kBitmapFormat);
    img.fill(Qt::black);
    return img;
}

// Reads a pixel; outside the picture (or an empty picture) it reads as 0xFFFFFFFF.
inline TColor getPixel(const QImage& img, int x, int y) {
    if (!img.valid(x, y)) return kOutsidePixel;
    if (img.format() == kBitmapFormat) {
        const uchar* p = img.constScanLine(y) + 3 * x;
        return TColor(p[2]) | (TColor(p[1]) << 8) | (TColor(p[0]) << 16);
    }
    return toTColor(img.pixel(x, y));
}

// Writes a pixel; outside the picture nothing happens.
inline void setPixel(QImage& img, int x, int y, TColor c) {
    if (!img.valid(x, y)) return;
    if (img.format() == kBitmapFormat) {
        uchar* p = img.scanLine(y) + 3 * x;
        p[0] = uchar(c >> 16);
        p[1] = uchar(c >> 8);
        p[2] = uchar(c);
        return;
    }
    img.setPixel(x, y, toQRgb(c));
}

}  // namespace vorn
