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
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE
#include <cstdlib>
#include <initializer_list>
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

// A 32-bit picture whose pixel (x, y) is pixel(x, y).
template <class Pixel>
QImage pictureOf(int w, int h, Pixel&& pixel) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* p = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) p[x] = pixel(x, y);
    }
    return img;
}

// A photo-like 32-bit picture: smooth gradients with some texture.
inline QImage photo(int w, int h) {
    return pictureOf(w, h, [&](int x, int y) {
        return qRgb((x * 255) / w ^ (y & 15), (y * 255) / h + ((x * 7 + y * 13) & 31),
                    int(128 + 127 * std::sin(0.01 * x + 0.013 * y)));
    });
}

// A JPEG with stray bytes before its scan: its decoder warns while most of the file is still to
// be decoded.
inline QByteArray jpegWarningEarly() {
    QByteArray jpeg = encoded(photo(512, 512), "jpeg");
    return jpeg.insert(jpeg.indexOf(QByteArray("\xFF\xDA", 2)), QByteArray(3, '\0'));
}

// How jpegWritten encodes: the components and their colour space, the luma's sampling (the
// others at 1 x 1), progressive or one scan, a restart marker every so many rows of blocks.
struct JpegLayout {
    enum Kind { Colour, Grey, Cmyk, Ycck } kind = Colour;
    int h = 2, v = 2;
    bool progressive = false;
    int restartRows = 0;
    int quality = 85;
};

// `img` as a JPEG written by libjpeg itself, for layouts Qt's writer does not make. CMYK ink is
// made from the colour: cyan from red, magenta from green, yellow from blue, black from the
// position, so that no two channels agree.
inline QByteArray jpegWritten(const QImage& img, const JpegLayout& layout) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = JDIMENSION(img.width());
    c.image_height = JDIMENSION(img.height());
    const bool ink = layout.kind == JpegLayout::Cmyk || layout.kind == JpegLayout::Ycck;
    c.input_components = layout.kind == JpegLayout::Grey ? 1 : ink ? 4 : 3;
    c.in_color_space = layout.kind == JpegLayout::Grey ? JCS_GRAYSCALE : ink ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&c);
    if (layout.kind == JpegLayout::Ycck) jpeg_set_colorspace(&c, JCS_YCCK);
    jpeg_set_quality(&c, layout.quality, TRUE);
    c.comp_info[0].h_samp_factor = layout.h;
    c.comp_info[0].v_samp_factor = layout.v;
    c.restart_in_rows = layout.restartRows;
    if (layout.progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(std::size_t(img.width()) * std::size_t(c.input_components));
    while (c.next_scanline < c.image_height) {
        const int y = int(c.next_scanline);
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            JSAMPLE* o = row.data() + std::size_t(x) * std::size_t(c.input_components);
            if (layout.kind == JpegLayout::Grey) {
                o[0] = JSAMPLE(qGray(p));
            } else if (ink) {
                o[0] = JSAMPLE(qRed(p));
                o[1] = JSAMPLE(qGreen(p));
                o[2] = JSAMPLE(qBlue(p));
                o[3] = JSAMPLE((x * 5 + y * 3) & 0xFF);
            } else {
                o[0] = JSAMPLE(qRed(p));
                o[1] = JSAMPLE(qGreen(p));
                o[2] = JSAMPLE(qBlue(p));
            }
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    QByteArray out(reinterpret_cast<const char*>(mem), qsizetype(size));
    std::free(mem);
    return out;
}

// ---- headers that claim more than the file holds --------------------------------------------

// Bytes of the given values (each taken modulo 256).
inline QByteArray raw(std::initializer_list<long long> values) {
    QByteArray out;
    for (long long v : values) out += char(v);
    return out;
}

// The JPEG `jpeg` with its frame header stating w x h.
inline QByteArray withJpegSize(QByteArray jpeg, int w, int h) {
    qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    if (sof < 0) sof = jpeg.indexOf(QByteArray("\xFF\xC2", 2));
    jpeg[sof + 5] = char(h >> 8);
    jpeg[sof + 6] = char(h);
    jpeg[sof + 7] = char(w >> 8);
    jpeg[sof + 8] = char(w);
    return jpeg;
}

// A small JPEG written progressively (its coefficients kept whole while it is decoded).
inline QByteArray progressiveJpeg(const QImage& img) {
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, "jpeg");
    w.setProgressiveScanWrite(true);
    w.write(img);
    return out;
}

// Where each scan of a JPEG starts (its start-of-scan marker) and where its end marker lies.
struct JpegScans {
    std::vector<qsizetype> starts;
    qsizetype end = -1;
};

inline JpegScans jpegScans(const QByteArray& jpeg) {
    JpegScans s;
    const auto at = [&](qsizetype i) { return std::uint8_t(jpeg[i]); };
    for (qsizetype i = 2; i + 2 <= jpeg.size();) {
        const std::uint8_t m = at(i + 1);
        if (m == 0xD9) {
            s.end = i;
            break;
        }
        if (i + 4 > jpeg.size()) break;
        if (m == 0xDA) s.starts.push_back(i);
        i += 2 + (qsizetype(at(i + 2)) << 8 | at(i + 3));
        if (m != 0xDA) continue;
        // Coded data up to the next marker that is neither a stuffed byte nor a restart.
        while (i + 1 < jpeg.size() && (at(i) != 0xFF || at(i + 1) == 0 || (at(i + 1) >= 0xD0 && at(i + 1) <= 0xD7)))
            ++i;
    }
    return s;
}

// The progressive JPEG `jpeg` with its last scan, a refinement, repeated until the file has
// `scans` scans: what a crafted file does to keep a decoder busy.
inline QByteArray withScans(const QByteArray& jpeg, int scans) {
    const JpegScans s = jpegScans(jpeg);
    const QByteArray last = jpeg.mid(s.starts.back(), s.end - s.starts.back());
    QByteArray out = jpeg.left(s.end);
    for (auto k = qsizetype(s.starts.size()); k < scans; ++k) out += last;
    return out + jpeg.mid(s.end);
}

// The TIFF header and first directory of an EXIF segment that hold one orientation tag (1..8),
// marked `mark` and laid out little-endian or big-endian.
inline QByteArray exifOrientation(const char* mark, bool little, int orientation) {
    const auto u16 = [&](int v) { return little ? raw({v, v >> 8}) : raw({v >> 8, v}); };
    const auto u32 = [&](int v) {
        return little ? raw({v, v >> 8, v >> 16, v >> 24}) : raw({v >> 24, v >> 16, v >> 8, v});
    };
    return QByteArray(mark, 2) + u16(42) + u32(8) + u16(1) + u16(0x0112) + u16(3) + u32(1) + u16(orientation) + u16(0) +
           u32(0);
}

// The JPEG `jpeg` with an APP1 segment of `body` in front of its own segments.
inline QByteArray withApp1(const QByteArray& jpeg, const QByteArray& body) {
    const qsizetype len = body.size() + 2;
    return jpeg.left(2) + QByteArray("\xFF\xE1", 2) + char(len >> 8) + char(len) + body + jpeg.mid(2);
}

// The JPEG `jpeg` with an orientation tag (1..8) in front of its own segments.
inline QByteArray withOrientation(const QByteArray& jpeg, int orientation) {
    return withApp1(jpeg, QByteArray("Exif\0\0", 6) + exifOrientation("MM", false, orientation));
}

// The JPEG `jpeg` with `count` whole APP2 segments of an ICC profile in front of its own
// segments, 64 KB each, as photos carry a large profile.
inline QByteArray withIccProfile(const QByteArray& jpeg, int count) {
    QByteArray segments;
    for (int k = 1; k <= count; ++k) {
        const QByteArray body = QByteArray("ICC_PROFILE\0", 12) + char(k) + char(count);
        segments += QByteArray("\xFF\xE2\xFF\xFF", 4) + body + QByteArray(0xFFFD - body.size(), char(k));
    }
    return jpeg.left(2) + segments + jpeg.mid(2);
}

// The GIF `gif` (with a 4-colour global table, as gifBytes writes) with a comment of `length`
// bytes in sub-blocks of 255 between its colour table and its first block.
inline QByteArray withGifComment(const QByteArray& gif, qsizetype length) {
    QByteArray comment("\x21\xFE", 2);
    for (qsizetype left = length; left > 0; left -= 255) {
        const qsizetype n = std::min<qsizetype>(left, 255);
        comment += char(n) + QByteArray(n, 'c');
    }
    comment += '\0';
    constexpr qsizetype kBlocks = 13 + 3 * 4;
    return gif.left(kBlocks) + comment + gif.mid(kBlocks);
}

inline QByteArray pngChunk(const char* type, const QByteArray& data) {
    QByteArray c = QByteArray(type, 4) + data;
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char ch : c) {
        crc ^= std::uint8_t(ch);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    auto be = [](std::uint32_t v) { return raw({v >> 24, v >> 16, v >> 8, v}); };
    return be(std::uint32_t(data.size())) + c + be(crc);
}

// A PNG that states w x h at `depth` bits of colour type `colour` and holds one empty row.
inline QByteArray pngClaiming(int w, int h, int depth, int colour) {
    QByteArray ihdr;
    for (int v : {w, h}) ihdr += raw({v >> 24, v >> 16, v >> 8, v});
    ihdr += raw({depth, colour, 0, 0, 0});
    const QByteArray row = qCompress(QByteArray(1 + 8, '\0')).mid(4);  // zlib stream of a filter byte and zeros
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", row) + pngChunk("IEND", {});
}

// A BMP that states w x h at `bits` bits a pixel with `compression` (0 plain, 1 RLE8), a palette
// for up to 8 bits, and `data` as its pixel bytes.
inline QByteArray bmpClaiming(int w, int h, int bits, int compression, const QByteArray& data) {
    auto le32 = [](std::uint32_t v) { return raw({v, v >> 8, v >> 16, v >> 24}); };
    auto le16 = [](std::uint16_t v) { return raw({v, v >> 8}); };
    const int colours = bits <= 8 ? 1 << bits : 0;
    const std::uint32_t start = 14 + 40 + 4 * std::uint32_t(colours);
    return "BM" + le32(start + std::uint32_t(data.size())) + le32(0) + le32(start) + le32(40) + le32(std::uint32_t(w)) +
           le32(std::uint32_t(h)) + le16(1) + le16(std::uint16_t(bits)) + le32(std::uint32_t(compression)) +
           le32(std::uint32_t(data.size())) + le32(0) + le32(0) + le32(std::uint32_t(colours)) + le32(0) +
           QByteArray(4 * colours, '\0') + data;
}

// The GIF `gif` with its logical screen stated as w x h.
inline QByteArray withGifScreen(QByteArray gif, int w, int h) {
    gif[6] = char(w);
    gif[7] = char(w >> 8);
    gif[8] = char(h);
    gif[9] = char(h >> 8);
    return gif;
}

}  // namespace vorn::test
