#include "import/picturefile.h"

#include "image/regularfile.h"
#include "import/jpegdecoder.h"

#include <QIODevice>
#include <QImageReader>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

namespace vorn {
namespace {

using Bytes = QByteArrayView;

// A regular file's bytes as a walk over its header asks for them: its first kPictureProbeBytes
// read at once, then a window wherever the walk goes beyond them, at most kPictureWalkReads times,
// which bounds the walk however the file is made. Past the bound, or where the file no longer holds
// the bytes it held when opened, every byte reads as 0 and the walk's outcome counts for nothing:
// each walk below ends at such a 0.
class FileBytes {
public:
    explicit FileBytes(RegularFile& file) : file_(file) {
        head_.resize(qsizetype(std::min<qint64>(kPictureProbeBytes, std::max<qint64>(file.size(), 64 << 10))));
        const Result<qint64> got = file.readAt(0, head_.data(), head_.size());
        head_.truncate(got ? qsizetype(*got) : 0);
        failed_ = !got;
        // A file that states a length of 0 may hold bytes all the same.
        size_ = head_.size() < kPictureProbeBytes ? head_.size() : std::max<qsizetype>(file.size(), head_.size());
    }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    qsizetype size() const { return size_; }
    Bytes head() const { return head_; }
    bool failed() const { return failed_; }
    std::uint8_t at(qsizetype i) const {
        if (i >= 0 && i < head_.size()) return std::uint8_t(head_[i]);
        if (i >= start_ && i - start_ < window_.size()) return std::uint8_t(window_[i - start_]);
        return fetch(i);
    }

private:
    std::uint8_t fetch(qsizetype i) const;

    RegularFile& file_;
    QByteArray head_;
    qsizetype size_ = 0;
    mutable QByteArray window_;
    mutable qsizetype start_ = 0;
    mutable int reads_ = 0;
    mutable bool failed_ = false;
};

std::uint8_t FileBytes::fetch(qsizetype i) const {
    if (failed_ || i < 0 || i >= size_ || reads_ == kPictureWalkReads) {
        failed_ = true;
        return 0;
    }
    ++reads_;
    start_ = i;
    window_.resize(qsizetype(std::min<qint64>(kPictureWalkWindow, size_ - i)));
    const Result<qint64> got = file_.readAt(i, window_.data(), window_.size());
    if (!got || *got < window_.size()) {
        window_.clear();
        failed_ = true;
        return 0;
    }
    return std::uint8_t(window_[0]);
}

std::uint8_t at(Bytes b, qsizetype i) { return std::uint8_t(b[i]); }
std::uint8_t at(const FileBytes& b, qsizetype i) { return b.at(i); }

template <class B>
std::uint16_t be16(const B& b, qsizetype i) {
    return std::uint16_t(at(b, i) << 8 | at(b, i + 1));
}
template <class B>
std::uint16_t le16(const B& b, qsizetype i) {
    return std::uint16_t(at(b, i) | at(b, i + 1) << 8);
}
template <class B>
std::uint32_t be32(const B& b, qsizetype i) {
    return std::uint32_t(be16(b, i)) << 16 | be16(b, i + 2);
}
template <class B>
std::uint32_t le32(const B& b, qsizetype i) {
    return std::uint32_t(le16(b, i)) | std::uint32_t(le16(b, i + 2)) << 16;
}
// Whether the n bytes from i are those of `text`.
template <class B>
bool same(const B& b, qsizetype i, const char* text, qsizetype n) {
    for (qsizetype k = 0; k < n; ++k)
        if (at(b, i + k) != std::uint8_t(text[k])) return false;
    return true;
}

bool startsWith(Bytes b, const char* magic, qsizetype n) {
    return b.size() >= n && std::memcmp(b.data(), magic, n) == 0;
}

// JPEG: the segments up to the end-of-image marker, each scan's coded data included.
bool jpegComplete(Bytes b) {
    const qsizetype n = b.size();
    qsizetype i = 2;  // after the start-of-image marker
    while (true) {
        if (i >= n) return false;
        if (at(b, i) != 0xFF) return true;      // not a marker where one belongs: the decoder's call
        while (i < n && at(b, i) == 0xFF) ++i;  // fill bytes
        if (i >= n) return false;
        const std::uint8_t m = at(b, i++);
        if (m == 0xD9) return true;
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;  // markers without a length
        if (i + 2 > n) return false;
        const qsizetype len = qsizetype(at(b, i)) << 8 | at(b, i + 1);
        if (len < 2) return true;
        i += len;
        if (i > n) return false;
        if (m != 0xDA) continue;
        // Coded data: a 0xFF is followed by a stuffed 0x00 or a restart marker, or it starts the
        // next marker.
        while (true) {
            const void* ff = std::memchr(b.data() + i, 0xFF, std::size_t(n - i));
            if (!ff) return false;
            i = static_cast<const char*>(ff) - b.data();
            if (i + 1 >= n) return false;
            const std::uint8_t next = at(b, i + 1);
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
                i += 2;
                continue;
            }
            if (next == 0xFF) {
                ++i;
                continue;
            }
            break;
        }
    }
}

// PNG: the chunks up to IEND.
bool pngComplete(Bytes b) {
    const qsizetype n = b.size();
    qsizetype i = 8;
    while (i + 8 <= n) {
        const qsizetype len = be32(b, i);
        if (std::memcmp(b.data() + i + 4, "IEND", 4) == 0) return true;
        i += 12 + len;
    }
    return false;
}

// The bytes of a GIF colour table that the flags of a screen or image descriptor announce.
qsizetype gifColourTable(std::uint8_t flags) { return flags & 0x80 ? qsizetype(3) << ((flags & 7) + 1) : 0; }

// GIF: the blocks up to the end of the first image's data.
bool gifComplete(Bytes b) {
    const qsizetype n = b.size();
    auto skipSubBlocks = [&](qsizetype& i) {
        while (true) {
            if (i >= n) return false;
            const qsizetype len = at(b, i++);
            if (len == 0) return true;
            i += len;
        }
    };
    if (n < 13) return false;
    qsizetype i = 13 + gifColourTable(at(b, 10));
    while (true) {
        if (i >= n) return false;
        const std::uint8_t block = at(b, i++);
        if (block == 0x21) {  // extension: label, then sub-blocks
            ++i;
            if (!skipSubBlocks(i)) return false;
        } else if (block == 0x2C) {  // image: descriptor, colour table, code size, data
            if (i + 9 > n) return false;
            i += 9 + gifColourTable(at(b, i + 8)) + 1;
            return skipSubBlocks(i);
        } else {
            return true;  // the trailer before any image, or not GIF at all: the decoder's call
        }
    }
}

// The fields of a BMP header the checks need; `ok` false when the bytes are too few.
struct BmpHeader {
    bool ok = false;
    std::int64_t width = 0, height = 0, start = 0;
    int bits = 0;
    std::uint32_t compression = 0;
};

BmpHeader bmpHeader(Bytes b) {
    BmpHeader h;
    const qsizetype n = b.size();
    if (n < 18) return h;
    const qsizetype infoSize = le32(b, 14);
    if (infoSize == 12) {  // the old core header
        if (n < 26) return h;
        h.width = le16(b, 18);
        h.height = le16(b, 20);
        h.bits = le16(b, 24);
    } else {
        if (n < 34) return h;
        h.width = std::int32_t(le32(b, 18));
        h.height = std::int32_t(le32(b, 22));
        h.bits = le16(b, 28);
        h.compression = le32(b, 30);
    }
    h.height = h.height < 0 ? -h.height : h.height;  // rows top-down
    h.start = le32(b, 10);
    if (h.start == 0) h.start = 14 + infoSize;
    h.ok = true;
    return h;
}

// BMP: uncompressed rows must all be there; run-length data must reach its end marker, or
// end every row.
bool bmpComplete(Bytes b) {
    const qsizetype n = b.size();
    const BmpHeader h = bmpHeader(b);
    if (!h.ok) return false;
    if (h.width <= 0 || h.bits <= 0) return true;  // the decoder refuses it
    if (h.compression == 0 || h.compression == 3 || h.compression == 6) {
        const std::int64_t stride = ((h.width * h.bits + 31) / 32) * 4;
        // Divided rather than multiplied: a stated height of 2^31 times a wide row overflows.
        if (h.start > n) return false;
        return h.height == 0 || stride <= (n - h.start) / h.height;
    }
    if (h.compression != 1 && h.compression != 2) return true;  // a kind the decoder refuses
    std::int64_t rows = 0;
    for (std::int64_t i = h.start; i + 2 <= n;) {
        const int count = at(b, i), code = at(b, i + 1);
        i += 2;
        if (count > 0) continue;  // a run of one value
        if (code == 0) {
            if (++rows >= h.height) return true;
        } else if (code == 1) {
            return true;
        } else if (code == 2) {  // a jump right and down
            if (i + 2 <= n && (rows += at(b, i + 1)) >= h.height) return true;
            i += 2;
        } else {  // `code` values as they are, padded to a whole number of 16-bit words
            const std::int64_t len = h.compression == 1 ? code : (code + 1) / 2;
            i += (len + 1) & ~std::int64_t(1);
        }
    }
    return false;
}

// ICO: every image the directory lists lies inside the file.
bool icoComplete(Bytes b) {
    const qsizetype n = b.size();
    if (n < 6) return false;
    const int count = le16(b, 4);
    for (int k = 0; k < count; ++k) {
        const qsizetype e = 6 + 16 * qsizetype(k);
        if (e + 16 > n) return false;
        if (std::int64_t(le32(b, e + 12)) + le32(b, e + 8) > n) return false;
    }
    return true;
}

const char* formatName(PictureFormat f) {
    switch (f) {
    case PictureFormat::Bmp: return "bmp";
    case PictureFormat::Ico: return "ico";
    case PictureFormat::Jpeg: return "jpeg";
    case PictureFormat::Png: return "png";
    case PictureFormat::Gif: return "gif";
    case PictureFormat::Unknown: break;
    }
    return "";
}

QString formatWord(PictureFormat f) { return QString::fromLatin1(formatName(f)).toUpper(); }

// ---- memory needs ----------------------------------------------------------------------------

// Sides are capped so that the products below stay far inside 64 bits; a capped picture is
// beyond any budget all the same.
constexpr std::int64_t kSideCap = std::int64_t(1) << 24;

std::int64_t pixelsOf(std::int64_t w, std::int64_t h) {
    return std::clamp<std::int64_t>(w, 0, kSideCap) * std::clamp<std::int64_t>(h, 0, kSideCap);
}

QSize sizeOf(std::int64_t w, std::int64_t h) {
    return QSize(int(std::clamp<std::int64_t>(w, 0, INT_MAX)), int(std::clamp<std::int64_t>(h, 0, INT_MAX)));
}

// A decoded picture of `bytesPerPixel` that is then copied into 32-bit RGB, unless it is 32-bit.
std::int64_t withRgbCopy(std::int64_t pixels, int bytesPerPixel) {
    return pixels * (bytesPerPixel == 4 ? 4 : bytesPerPixel + 4);
}

// PNG: 16-bit pictures decode at 8 bytes a pixel (grey without transparency at 2), grey and
// palette pictures of up to 8 bits at 1, the others at 4.
// `reachesData` tells whether the bytes hold every chunk before the pixel data: a chunk there (a
// transparency) can change the need.
PictureNeed pngNeed(Bytes b, bool* reachesData = nullptr) {
    const qsizetype n = b.size();
    if (reachesData) *reachesData = false;
    if (n < 33 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) return {};
    const std::int64_t w = be32(b, 16), h = be32(b, 20);
    const int depth = at(b, 24), colour = at(b, 25);
    bool transparency = false;
    for (qsizetype i = 8; i + 8 <= n;) {
        if (std::memcmp(b.data() + i + 4, "IDAT", 4) == 0) {
            if (reachesData) *reachesData = true;
            break;
        }
        if (std::memcmp(b.data() + i + 4, "tRNS", 4) == 0) transparency = true;
        i += 12 + qsizetype(be32(b, i));
    }
    const bool grey = colour == 0 || colour == 3;
    const int bpp = depth == 16 ? (colour == 0 && !transparency ? 2 : 8) : grey ? 1 : 4;
    return {sizeOf(w, h), withRgbCopy(pixelsOf(w, h), bpp)};
}

// The segments of a JPEG's header in order: `segment(marker, body, end)` with the segment's bytes
// body..end (end cut to the bytes there are), until it returns false or the bytes run out.
template <class B, class Segment>
void forEachJpegSegment(const B& b, Segment&& segment) {
    const qsizetype n = b.size();
    for (qsizetype i = 2; i + 4 <= n;) {
        if (at(b, i) != 0xFF) return;
        const std::uint8_t m = at(b, i + 1);
        if (m == 0xFF) {
            ++i;
            continue;
        }
        if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
            i += 2;
            continue;
        }
        const qsizetype len = be16(b, i + 2);
        if (!segment(m, i + 4, std::min(n, i + 2 + len))) return;
        i += 2 + len;
    }
}

// How the EXIF segment whose TIFF bytes lie at tiff..end says to turn the picture upright, as Qt's
// readers map the orientation tag's values 1 to 8; none without a tag, or when the bytes are marked
// with neither byte order.
template <class B>
QImageIOHandler::Transformations exifTurn(const B& b, qsizetype tiff, qsizetype end) {
    using T = QImageIOHandler;
    static constexpr T::Transformations kByTag[] = {
        T::TransformationNone,
        T::TransformationMirror,
        T::TransformationRotate180,
        T::TransformationFlip,
        T::TransformationFlipAndRotate90,
        T::TransformationRotate90,
        T::TransformationMirrorAndRotate90,
        T::TransformationRotate270,
    };
    const bool little = same(b, tiff, "II", 2);
    if (!little && !same(b, tiff, "MM", 2)) return T::TransformationNone;
    const auto u16 = [&](qsizetype k) { return little ? le16(b, k) : be16(b, k); };
    const auto u32 = [&](qsizetype k) { return little ? le32(b, k) : be32(b, k); };
    const qsizetype ifd = tiff + qsizetype(u32(tiff + 4));
    const int count = ifd + 2 <= end ? u16(ifd) : 0;
    for (int e = 0; e < count; ++e) {
        const qsizetype entry = ifd + 2 + 12 * qsizetype(e);
        if (entry + 12 > end) break;
        if (u16(entry) == 0x0112) {
            const int tag = u16(entry + 8);
            return tag >= 1 && tag <= 8 ? kByTag[tag - 1] : T::TransformationNone;
        }
    }
    return T::TransformationNone;
}

// What a JPEG's header tells of its decoding: its (first) frame, whether its first scan leaves
// components to later scans, and the turn of its first EXIF segment. One walk over the segments,
// up to the first scan.
struct JpegHeader {
    bool frame = false;
    bool progressive = false;
    bool multiScan = false;
    std::int64_t w = 0, h = 0;
    int sampling[kJpegMaxComponents] = {};
    int components = 0;
    QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone;
};

template <class B>
JpegHeader jpegHeader(const B& b) {
    const qsizetype n = b.size();
    JpegHeader j;
    bool exif = false;
    forEachJpegSegment(b, [&](std::uint8_t m, qsizetype body, qsizetype end) {
        const bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (frame && !j.frame && body + 6 <= n) {
            j.frame = true;
            j.progressive = m == 0xC2 || m == 0xC6 || m == 0xCA || m == 0xCE;
            j.h = be16(b, body + 1);
            j.w = be16(b, body + 3);
            const int count = at(b, body + 5);
            for (int k = 0; k < count && k < kJpegMaxComponents && body + 6 + 3 * k + 2 <= n; ++k) {
                const std::uint8_t f = at(b, body + 6 + 3 * k + 1);
                j.sampling[j.components++] = std::clamp(f >> 4, 1, 4) << 4 | std::clamp(f & 15, 1, 4);
            }
        } else if (m == 0xE1 && !exif && end - body >= 14 && same(b, body, "Exif\0\0", 6)) {
            exif = true;
            j.turn = exifTurn(b, body + 6, end);
        } else if (m == 0xDA) {
            j.multiScan = body < n && j.frame && at(b, body) < j.components;
            return false;
        }
        return m != 0xD9;
    });
    return j;
}

bool quarterTurned(QImageIOHandler::Transformations t) { return (t & QImageIOHandler::TransformationRotate90) != 0; }

// JPEG: what the decoder allocates (the picture at 4 bytes a pixel and, for a progressive or
// multi-scan picture, every component's coefficients); a picture turned by a quarter is copied
// once more after the decoder has let go of its coefficients.
PictureNeed jpegNeed(const JpegHeader& j) {
    if (!j.frame) return {};
    const std::int64_t decoding = jpegDecodeNeed(j.w, j.h, j.sampling, j.components, j.progressive || j.multiScan);
    return {sizeOf(j.w, j.h), quarterTurned(j.turn) ? std::max(decoding, 8 * pixelsOf(j.w, j.h)) : decoding};
}

// BMP: up to 8 bits a pixel decode at 1 byte a pixel, the others at 4.
PictureNeed bmpNeed(Bytes b) {
    const BmpHeader h = bmpHeader(b);
    if (!h.ok || h.width <= 0 || h.bits <= 0) return {};
    return {sizeOf(h.width, h.height), withRgbCopy(pixelsOf(h.width, h.height), h.bits <= 8 ? 1 : 4)};
}

// GIF: the first image lands on a 32-bit picture of the logical screen (a side the screen states
// as 0 takes the image's); an image to be restored afterwards keeps a second one.
template <class B>
PictureNeed gifNeed(const B& b) {
    const qsizetype n = b.size();
    if (n < 13) return {};
    int disposal = 0;
    bool control = false;
    for (qsizetype i = 13 + gifColourTable(at(b, 10)); i < n;) {
        const std::uint8_t block = at(b, i++);
        if (block == 0x21 && i < n) {
            if (at(b, i) == 0xF9 && !control && i + 3 < n) {
                control = true;
                disposal = (at(b, i + 2) >> 2) & 7;
            }
            ++i;
            while (i < n && at(b, i) != 0) i += 1 + at(b, i);
            ++i;
        } else if (block == 0x2C && i + 8 <= n) {
            const std::int64_t w = le16(b, 6) ? le16(b, 6) : le16(b, i) + le16(b, i + 4);
            const std::int64_t h = le16(b, 8) ? le16(b, 8) : le16(b, i + 2) + le16(b, i + 6);
            return {sizeOf(w, h), pixelsOf(w, h) * (disposal == 3 ? 8 : 4)};
        } else {
            break;
        }
    }
    return {};
}

// ICO: the first icon is decoded. A PNG icon is read out of the file and decoded as a PNG; other
// icons are at most 256 x 256 pixels, which the decoder turns into 32-bit pictures with masks.
PictureNeed icoNeed(Bytes b) {
    if (b.size() < 22 || le16(b, 4) == 0) return {};
    const std::int64_t offset = le32(b, 18), length = le32(b, 14);
    if (offset < b.size() && startsWith(b.sliced(offset), "\x89PNG\r\n\x1A\n", 8)) {
        const Bytes png = b.sliced(offset, std::min<std::int64_t>(length, b.size() - offset));
        PictureNeed need = pngNeed(png);
        if (need.size.isValid()) need.bytes += png.size();
        return need;
    }
    const int w = at(b, 6) ? at(b, 6) : 256, h = at(b, 7) ? at(b, 7) : 256;
    return {QSize(w, h), std::int64_t(w) * h * 12};
}

// What one load may take: the import's budget less what the import holds already.
struct Budget {
    std::int64_t total;
    std::int64_t held;
    std::int64_t room() const { return total - held; }
};

QString needText(QSize size, std::int64_t need, Budget budget) {
    return QStringLiteral("the picture is %1 x %2 pixels and would need %3 to load")
               .arg(size.width())
               .arg(size.height())
               .arg(megabytes(need)) +
           beyondBudget(need, budget.held, budget.total);
}

// The decoders' own bound on a single picture, beside the header-based one: whatever a header
// states, no picture they allocate is larger than what is left of the budget.
class AllocationLimit {
public:
    explicit AllocationLimit(std::int64_t bytes) : old_(QImageReader::allocationLimit()) {
        QImageReader::setAllocationLimit(int(std::clamp<std::int64_t>(bytes >> 20, 1, 2047)));
    }
    ~AllocationLimit() { QImageReader::setAllocationLimit(old_); }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

private:
    int old_;
};

PictureNeed needOf(PictureFormat format, Bytes bytes) {
    switch (format) {
    case PictureFormat::Png: return pngNeed(bytes);
    case PictureFormat::Jpeg: return jpegNeed(jpegHeader(bytes));
    case PictureFormat::Bmp: return bmpNeed(bytes);
    case PictureFormat::Gif: return gifNeed(bytes);
    case PictureFormat::Ico: return icoNeed(bytes);
    case PictureFormat::Unknown: break;
    }
    return {};
}

// The same from a file: JPEG and GIF headers wherever they lie within the walk's bound, the others
// from the first bytes, and nothing when what decides their need lies beyond them (a PNG's chunks
// before its pixels, an icon's first image).
PictureNeed needOf(PictureFormat format, const FileBytes& file) {
    const Bytes head = file.head();
    const bool cut = head.size() < file.size();
    switch (format) {
    case PictureFormat::Jpeg: return jpegNeed(jpegHeader(file));
    case PictureFormat::Gif: return gifNeed(file);
    case PictureFormat::Png: {
        bool whole = false;
        PictureNeed need = pngNeed(head, &whole);
        return whole || !cut ? need : PictureNeed{};
    }
    case PictureFormat::Ico:
        if (cut && head.size() >= 22 && std::int64_t(le32(head, 18)) + 8 > head.size()) return {};
        break;
    case PictureFormat::Bmp:
    case PictureFormat::Unknown: break;
    }
    return needOf(format, head);
}

// 32-bit RGB with every alpha byte 0xFF: ICO and GIF pixels laid on black, the others' colour
// taken as stored.
QImage opaqueRgb32(QImage img, PictureFormat f) {
    if (!img.hasAlphaChannel()) return img.convertToFormat(QImage::Format_RGB32);
    const bool onBlack = f == PictureFormat::Ico || f == PictureFormat::Gif;
    img.convertTo(onBlack ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        uchar* p = img.scanLine(y);
        for (int x = 0; x < img.width(); ++x) p[4 * x + 3] = 0xFF;
    }
    img.reinterpretAsFormat(QImage::Format_RGB32);
    return img;
}

// The bytes as they lie, read by the decoder as it goes: how far it has read is its progress, and
// once `progress` says stop every read fails, which ends the decoding.
class ProgressDevice final : public QIODevice {
public:
    ProgressDevice(Bytes bytes, const Progress& progress) : bytes_(bytes), progress_(progress) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 size() const override { return bytes_.size(); }
    bool stopped() const { return stopped_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (stopped_) return -1;
        const qint64 at = pos();
        const qint64 n = std::clamp<qint64>(bytes_.size() - at, 0, maxSize);
        if (n > 0) std::memcpy(data, bytes_.data() + at, std::size_t(n));
        furthest_ = std::max(furthest_, at + n);  // the decoder may seek back
        if (!goOn(progress_, furthest_, bytes_.size())) {
            stopped_ = true;
            return -1;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    Bytes bytes_;
    Progress progress_;
    qint64 furthest_ = 0;
    bool stopped_ = false;
};

// A reader of the one decoder the bytes name, over the bytes as they lie.
struct Decoder {
    ProgressDevice device;
    QImageReader reader;

    Decoder(Bytes bytes, PictureFormat format, const Progress& progress = {}) : device(bytes, progress) {
        reader.setDevice(&device);
        reader.setFormat(formatName(format));
        reader.setAutoDetectImageFormat(false);
    }
};

// Turns a picture as Qt's readers do with their automatic transformation: mirrored in place, and
// copied once only for a quarter turn.
void turnUpright(QImage& img, QImageIOHandler::Transformations t) {
    if (t == QImageIOHandler::TransformationNone) return;
    if (t == QImageIOHandler::TransformationRotate270) {
        img = img.transformed(QTransform().rotate(270));
        return;
    }
    img = std::move(img).mirrored((t & QImageIOHandler::TransformationMirror) != 0,
                                  (t & QImageIOHandler::TransformationFlip) != 0);
    if (t & QImageIOHandler::TransformationRotate90) img = img.transformed(QTransform().rotate(90));
}

Result<PictureLoad> decodeJpegPicture(Bytes bytes, Budget budget, const Progress& progress, bool complete,
                                      const QString& cutShort) {
    const JpegHeader header = jpegHeader(bytes);
    const bool quarter = quarterTurned(header.turn);
    const PictureNeed need = jpegNeed(header);
    if (bytes.size() + need.bytes > budget.room()) return fail(needText(need.size, bytes.size() + need.bytes, budget));
    JpegDecode d = decodeJpeg(bytes, budget.room() - bytes.size(), progress);
    switch (d.outcome) {
    case JpegDecode::Outcome::Stopped: return fail(QStringLiteral("the load was cancelled"));
    case JpegDecode::Outcome::TooLarge: return fail(needText(d.size, bytes.size() + d.need, budget));
    case JpegDecode::Outcome::TooManyScans:
        return fail(
            QStringLiteral("its JPEG picture has more than %1 scans, more than any encoder writes").arg(kJpegMaxScans));
    case JpegDecode::Outcome::Failed:
        return fail(complete ? QStringLiteral("its JPEG picture cannot be decoded (%1)").arg(d.reason) : cutShort);
    case JpegDecode::Outcome::Decoded: break;
    }
    if (quarter && bytes.size() + 8 * pixelsOf(d.size.width(), d.size.height()) > budget.room())
        return fail(needText(d.size, bytes.size() + 8 * pixelsOf(d.size.width(), d.size.height()), budget));
    PictureLoad out;
    out.headerSize = d.size;
    if (!complete) out.warning = cutShort + QStringLiteral("; its missing part is grey");
    turnUpright(d.picture, header.turn);
    if (d.picture.isNull())
        return fail(QStringLiteral("there is not enough memory for a %1 x %2 picture")
                        .arg(d.size.width())
                        .arg(d.size.height()));
    out.picture = std::move(d.picture);
    return out;
}

}  // namespace

PictureExt pictureExtOf(const QString& extensionWithDot) {
    QString up = extensionWithDot;
    for (QChar& c : up)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 'a' + 'A');
    static const std::pair<const char*, PictureExt> known[] = {{".ICO", PictureExt::Ico},   {".BMP", PictureExt::Bmp},
                                                               {".PNG", PictureExt::Png},   {".JPG", PictureExt::Jpg},
                                                               {".JPEG", PictureExt::Jpeg}, {".GIF", PictureExt::Gif}};
    for (const auto& [name, ext] : known)
        if (up == QLatin1String(name)) return ext;
    return PictureExt::None;
}

QString pictureFormatText(PictureExt ext) {
    switch (ext) {
    case PictureExt::Ico: return QStringLiteral("Icon file (*.ico)");
    case PictureExt::Bmp: return QStringLiteral("Bitmap file (*.bmp)");
    case PictureExt::Png: return QStringLiteral("Portable Network Graphics file (*.png)");
    case PictureExt::Jpg: return QStringLiteral("Joint Photographic Group (*.jpg)");
    case PictureExt::Jpeg: return QStringLiteral("Joint Photographic Experts Group (*.jpg)");
    case PictureExt::Gif: return QStringLiteral("Graphics Interchange Format (*gif)");
    case PictureExt::None: break;
    }
    return {};
}

PictureFormat sniffPictureFormat(QByteArrayView b) {
    if (startsWith(b, "\xFF\xD8\xFF", 3)) return PictureFormat::Jpeg;
    if (startsWith(b, "\x89PNG\r\n\x1A\n", 8)) return PictureFormat::Png;
    if (startsWith(b, "GIF87a", 6) || startsWith(b, "GIF89a", 6)) return PictureFormat::Gif;
    if (startsWith(b, "BM", 2)) return PictureFormat::Bmp;
    if (startsWith(b, "\0\0\1\0", 4)) return PictureFormat::Ico;
    return PictureFormat::Unknown;
}

bool pictureComplete(PictureFormat format, QByteArrayView bytes) {
    switch (format) {
    case PictureFormat::Jpeg: return jpegComplete(bytes);
    case PictureFormat::Png: return pngComplete(bytes);
    case PictureFormat::Gif: return gifComplete(bytes);
    case PictureFormat::Bmp: return bmpComplete(bytes);
    case PictureFormat::Ico: return icoComplete(bytes);
    case PictureFormat::Unknown: break;
    }
    return true;
}

PictureNeed pictureNeed(QByteArrayView bytes) { return needOf(sniffPictureFormat(bytes), bytes); }

std::optional<std::int64_t> pictureFileNeed(const QString& path) {
    Result<RegularFile> file = RegularFile::open(path);
    if (!file) return std::nullopt;
    const FileBytes bytes(*file);
    const PictureNeed need = needOf(sniffPictureFormat(bytes.head()), bytes);
    if (bytes.failed() || !need.size.isValid() || need.bytes <= 0) return std::nullopt;
    return file->size() + need.bytes;
}

Result<PictureLoad> decodePicture(QByteArrayView bytes, std::int64_t total, const Progress& progress,
                                  std::int64_t held) {
    const Budget budget{total, held};
    if (bytes.isEmpty()) return fail(QStringLiteral("the file is empty"));
    const PictureFormat format = sniffPictureFormat(bytes);
    if (format == PictureFormat::Unknown) return fail(QStringLiteral("it is not a BMP, ICO, JPEG, PNG or GIF picture"));
    const QString word = formatWord(format);
    const QString cutShort = QStringLiteral("the file ends before its %1 picture does").arg(word);
    // JPEG and GIF decoders fill what is missing (grey, and transparent that comes out black);
    // other decoders may leave rows unwritten, so those files are refused before decoding.
    const bool complete = pictureComplete(format, bytes);
    if (!complete && format != PictureFormat::Jpeg && format != PictureFormat::Gif) return fail(cutShort);
    if (format == PictureFormat::Jpeg) return decodeJpegPicture(bytes, budget, progress, complete, cutShort);
    Decoder d(bytes, format, progress);
    const PictureNeed need = needOf(format, bytes);
    if (bytes.size() + need.bytes > budget.room()) return fail(needText(need.size, bytes.size() + need.bytes, budget));
    QImage img;
    bool read = false;
    {
        const AllocationLimit limit(budget.room() - bytes.size());
        read = d.reader.read(&img) && !img.isNull();
    }
    if (d.device.stopped()) return fail(QStringLiteral("the load was cancelled"));
    if (!read)
        return fail(complete ? QStringLiteral("its %1 picture cannot be decoded (%2)").arg(word, d.reader.errorString())
                             : cutShort);
    // A header that stated less than the picture holds, or none that could be read: the need
    // scaled to what came out, at the most any format takes a pixel when unknown.
    const std::int64_t pixels = pixelsOf(img.width(), img.height());
    const std::int64_t stated = pixelsOf(need.size.width(), need.size.height());
    if (pixels > stated) {
        const std::int64_t used = bytes.size() + (stated > 0 ? need.bytes / stated * pixels : 12 * pixels);
        if (used > budget.room()) return fail(needText(img.size(), used, budget));
    }
    PictureLoad out;
    out.headerSize = need.size;
    if (!complete) out.warning = cutShort + QStringLiteral("; its missing part is black");
    const QSize size = img.size();
    out.picture = opaqueRgb32(std::move(img), format);
    if (out.picture.isNull())  // the copy into 32-bit RGB found no memory
        return fail(
            QStringLiteral("there is not enough memory for a %1 x %2 picture").arg(size.width()).arg(size.height()));
    return out;
}

Result<PictureLoad> loadPictureFile(const QString& path, std::int64_t budget, const Progress& progress,
                                    std::int64_t held) {
    Progress reading, decoding;
    if (progress) {
        reading = [&](std::int64_t done, std::int64_t total) { return progress(done, 2 * total); };
        decoding = [&](std::int64_t done, std::int64_t total) { return progress(total + done, 2 * total); };
    }
    // Read whole before decoding: a file cut or rewritten meanwhile changes nothing decoded.
    const Result<FileRead> file = readRegularFile(path, std::size_t(std::max<std::int64_t>(budget - held, 0)),
                                                  Longer::Refuse, reading);
    if (!file) return fail(file.error());
    if (file->tooLong)
        return fail(QStringLiteral("the file is %1").arg(megabytes(file->size)) +
                    beyondBudget(file->size, held, budget));
    return decodePicture(file->bytes, budget, decoding, held);
}

}  // namespace vorn
