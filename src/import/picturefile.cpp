#include "import/picturefile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

namespace vorn {
namespace {

using Bytes = QByteArrayView;

std::uint32_t be32(Bytes b, qsizetype i) {
    return std::uint32_t(std::uint8_t(b[i])) << 24 | std::uint32_t(std::uint8_t(b[i + 1])) << 16 |
           std::uint32_t(std::uint8_t(b[i + 2])) << 8 | std::uint8_t(b[i + 3]);
}
std::uint32_t le32(Bytes b, qsizetype i) {
    return std::uint32_t(std::uint8_t(b[i])) | std::uint32_t(std::uint8_t(b[i + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[i + 2])) << 16 | std::uint32_t(std::uint8_t(b[i + 3])) << 24;
}
std::uint16_t le16(Bytes b, qsizetype i) { return std::uint16_t(std::uint8_t(b[i]) | std::uint8_t(b[i + 1]) << 8); }
std::uint8_t at(Bytes b, qsizetype i) { return std::uint8_t(b[i]); }

bool startsWith(Bytes b, const char* magic, qsizetype n) { return b.size() >= n && std::memcmp(b.data(), magic, n) == 0; }

// JPEG: the segments up to the end-of-image marker, each scan's coded data included.
bool jpegComplete(Bytes b) {
    const qsizetype n = b.size();
    qsizetype i = 2;  // after the start-of-image marker
    while (true) {
        if (i >= n) return false;
        if (at(b, i) != 0xFF) return true;  // not a marker where one belongs: the decoder's call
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

// GIF: the blocks up to the end of the first image's data.
bool gifComplete(Bytes b) {
    const qsizetype n = b.size();
    auto colourTable = [](std::uint8_t flags) { return flags & 0x80 ? qsizetype(3) << ((flags & 7) + 1) : 0; };
    auto skipSubBlocks = [&](qsizetype& i) {
        while (true) {
            if (i >= n) return false;
            const qsizetype len = at(b, i++);
            if (len == 0) return true;
            i += len;
        }
    };
    if (n < 13) return false;
    qsizetype i = 13 + colourTable(at(b, 10));
    while (true) {
        if (i >= n) return false;
        const std::uint8_t block = at(b, i++);
        if (block == 0x21) {  // extension: label, then sub-blocks
            ++i;
            if (!skipSubBlocks(i)) return false;
        } else if (block == 0x2C) {  // image: descriptor, colour table, code size, data
            if (i + 9 > n) return false;
            i += 9 + colourTable(at(b, i + 8)) + 1;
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

bool tooLarge(QSize s, std::int64_t maxPixels) { return std::int64_t(s.width()) * s.height() > maxPixels; }

QString sizeText(QSize s, std::int64_t maxPixels) {
    return QStringLiteral("the picture is %1 x %2 pixels, more than the %3 megapixels a picture may have")
        .arg(s.width())
        .arg(s.height())
        .arg(maxPixels >> 20);
}

// The decoders may allocate up to eight bytes a pixel of the limit (16-bit PNG), never more,
// whatever a header states.
class AllocationLimit {
public:
    explicit AllocationLimit(std::int64_t maxPixels) : old_(QImageReader::allocationLimit()) {
        const std::int64_t mb = (maxPixels * 8 + (1 << 20) - 1) >> 20;
        QImageReader::setAllocationLimit(int(std::clamp<std::int64_t>(mb, 1, 2047)));
    }
    ~AllocationLimit() { QImageReader::setAllocationLimit(old_); }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

private:
    int old_;
};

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

}  // namespace

PictureExt pictureExtOf(const QString& extensionWithDot) {
    QString up = extensionWithDot;
    for (QChar& c : up)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 'a' + 'A');
    static const std::pair<const char*, PictureExt> known[] = {{".ICO", PictureExt::Ico},  {".BMP", PictureExt::Bmp},
                                                               {".PNG", PictureExt::Png},  {".JPG", PictureExt::Jpg},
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

PictureLoad decodePicture(QByteArrayView bytes, std::int64_t maxPixels) {
    PictureLoad out;
    if (bytes.isEmpty()) {
        out.error = QStringLiteral("the file is empty");
        return out;
    }
    const PictureFormat format = sniffPictureFormat(bytes);
    if (format == PictureFormat::Unknown) {
        out.error = QStringLiteral("it is not a BMP, ICO, JPEG, PNG or GIF picture");
        return out;
    }
    QByteArray data = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer device(&data);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device, formatName(format));
    reader.setAutoDetectImageFormat(false);  // only the decoder the content names
    reader.setAutoTransform(format == PictureFormat::Jpeg);
    out.headerSize = reader.size();
    if (!out.headerSize.isValid() && format == PictureFormat::Bmp) {
        // The BMP decoder states no size for a picture it will not read; the header still can.
        const BmpHeader h = bmpHeader(bytes);
        if (h.ok && h.width > 0 && h.width <= INT_MAX && h.height > 0 && h.height <= INT_MAX)
            out.headerSize = QSize(int(h.width), int(h.height));
    }
    if (out.headerSize.isValid() && tooLarge(out.headerSize, maxPixels)) {
        out.error = sizeText(out.headerSize, maxPixels);
        return out;
    }
    QImage img;
    bool read = false;
    {
        const AllocationLimit limit(maxPixels);
        read = reader.read(&img) && !img.isNull();
    }
    const bool complete = pictureComplete(format, bytes);
    const QString word = formatWord(format);
    const QString cutShort = QStringLiteral("the file ends before its %1 picture does").arg(word);
    if (!read) {
        out.error = complete ? QStringLiteral("its %1 picture cannot be decoded (%2)").arg(word, reader.errorString())
                             : cutShort;
        return out;
    }
    if (tooLarge(img.size(), maxPixels)) {  // a header that stated less than the picture holds
        out.error = sizeText(img.size(), maxPixels);
        return out;
    }
    if (!complete) {
        // JPEG and GIF decoders fill what is missing (grey, and transparent that comes out
        // black); other decoders may leave rows unwritten, so those files are refused.
        if (format != PictureFormat::Jpeg && format != PictureFormat::Gif) {
            out.error = cutShort;
            return out;
        }
        out.warning = cutShort + (format == PictureFormat::Jpeg ? QStringLiteral("; its missing part is grey")
                                                                : QStringLiteral("; its missing part is black"));
    }
    out.picture = opaqueRgb32(std::move(img), format);
    return out;
}

PictureLoad loadPictureFile(const QString& path, std::int64_t maxPixels) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        PictureLoad out;
        out.error = file.errorString();
        return out;
    }
    const qint64 size = file.size();
    if (size > 0) {
        if (const uchar* mapped = file.map(0, size)) {
            PictureLoad out = decodePicture(QByteArrayView(mapped, size), maxPixels);
            file.unmap(const_cast<uchar*>(mapped));
            return out;
        }
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        PictureLoad out;
        out.error = file.errorString();
        return out;
    }
    return decodePicture(bytes, maxPixels);
}

}  // namespace vorn
