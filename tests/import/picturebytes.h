// Picture files made in memory for the import tests: Qt's writers for BMP, ICO, JPEG and PNG,
// giflib for GIF (Qt writes none).
#pragma once

#include "support/filebytes.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <gif_lib.h>

#include <cmath>
#include <vector>

namespace vorn::test {

inline QByteArray encoded(const QImage& img, const char* format, int quality = -1) {
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, format);
    w.setQuality(quality);
    w.write(img);
    return out;
}

// A GIF of one w x h image: a 4-colour map (black, red, green, blue), pixel (x, y) has index
// (x + y) % 4; with `transparentIndex` >= 0 that index is transparent.
inline QByteArray gifBytes(int w, int h, int transparentIndex = -1) {
    QByteArray out;
    int err = 0;
    auto write = [](GifFileType* g, const GifByteType* d, int n) {
        static_cast<QByteArray*>(g->UserData)->append(reinterpret_cast<const char*>(d), n);
        return n;
    };
    GifFileType* gif = EGifOpen(&out, write, &err);
    GifColorType colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, w, h, 2, 0, map);
    if (transparentIndex >= 0) {
        GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, transparentIndex};
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
    }
    EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr);
    std::vector<GifByteType> line(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) line[std::size_t(x)] = GifByteType((x + y) % 4);
        EGifPutLine(gif, line.data(), w);
    }
    EGifCloseFile(gif, &err);
    GifFreeMapObject(map);
    return out;
}

// A photo-like 32-bit picture: smooth gradients with some texture.
inline QImage photo(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* p = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            p[x] = qRgb((x * 255) / w ^ (y & 15), (y * 255) / h + ((x * 7 + y * 13) & 31),
                        int(128 + 127 * std::sin(0.01 * x + 0.013 * y)));
    }
    return img;
}


}  // namespace vorn::test
