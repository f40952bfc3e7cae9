#include "import/picturefile.h"

#include "image/bitmap.h"
#include "import/jpegdecoder.h"
#include "support/filebytes.h"
#include "support/hostilefiles.h"
#include "picturebytes.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string_view>
#include <vector>

using namespace vorn;
using namespace vorn::test;

namespace {

constexpr QRgb kOpaqueBlack = 0xFF000000;

QByteArray sample(const char* format) {
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(QColor(10, 200, 30));
    for (int x = 0; x < 40; ++x) img.setPixel(x, 0, qRgb(250, 5, 5));
    return encoded(img, format);
}

// A 24-bit BMP that states w x h and holds `rows` rows of pixels.
QByteArray bmpWithRows(int w, int h, int rows) {
    return bmpClaiming(w, h, 24, 0, QByteArray(qsizetype(rows) * ((qsizetype(w) * 3 + 3) & ~qsizetype(3)), '\0'));
}

}  // namespace

TEST(PictureFile, ExtensionsAndTheirTexts) {
    struct Case {
        const char* ext;
        PictureExt kind;
        const char* text;
    } cases[] = {
        {".ico", PictureExt::Ico, "Icon file (*.ico)"},
        {".BMP", PictureExt::Bmp, "Bitmap file (*.bmp)"},
        {".Png", PictureExt::Png, "Portable Network Graphics file (*.png)"},
        {".JPG", PictureExt::Jpg, "Joint Photographic Group (*.jpg)"},
        {".jpeg", PictureExt::Jpeg, "Joint Photographic Experts Group (*.jpg)"},
        {".gif", PictureExt::Gif, "Graphics Interchange Format (*gif)"},
        {".tif", PictureExt::None, ""},
        {"", PictureExt::None, ""},
        {"jpg", PictureExt::None, ""},
        {".jpg ", PictureExt::None, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pictureExtOf(QString::fromLatin1(c.ext)), c.kind) << c.ext;
        EXPECT_EQ(pictureFormatText(c.kind), QString::fromLatin1(c.text)) << c.ext;
    }
    // Only ASCII letters are upper-cased: a dotless i does not make ".ICO".
    EXPECT_EQ(pictureExtOf(QStringLiteral(".\u0131co")), PictureExt::None);
}

TEST(PictureFile, EveryFormatDecodesToOpaque32BitRgb) {
    for (const char* format : {"bmp", "png", "jpeg"}) {
        const Result<PictureLoad> load = decodePicture(sample(format));
        ASSERT_TRUE(load.ok()) << format << " " << load.error().toStdString();
        EXPECT_EQ(load->picture.format(), QImage::Format_RGB32);
        EXPECT_EQ(load->picture.size(), QSize(40, 30));
        EXPECT_EQ(load->headerSize, QSize(40, 30));
        EXPECT_TRUE(load->warning.isEmpty());
        const QColor c = load->picture.pixelColor(20, 20);
        EXPECT_NEAR(c.red(), 10, 4) << format;
        EXPECT_NEAR(c.green(), 200, 4) << format;
    }
    const Result<PictureLoad> gif = decodePicture(gifBytes(8, 4));
    ASSERT_TRUE(gif.ok());
    EXPECT_EQ(gif->picture.pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(gif->picture.pixel(3, 0), qRgb(0, 0, 255));
}

TEST(PictureFile, TransparencyIsBlackForIconsAndGifsAndIgnoredOtherwise) {
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(qRgba(200, 100, 50, 0));
    icon.setPixel(1, 0, qRgba(200, 100, 50, 255));
    const QRgb under = qRgb(200, 100, 50);
    const Result<PictureLoad> ico = decodePicture(encoded(icon, "ico"));
    ASSERT_TRUE(ico.ok()) << ico.error().toStdString();
    EXPECT_EQ(ico->picture.pixel(5, 5), kOpaqueBlack);
    EXPECT_EQ(ico->picture.pixel(1, 0), under);
    const Result<PictureLoad> png = decodePicture(encoded(icon, "png"));
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png->picture.format(), QImage::Format_RGB32);
    EXPECT_EQ(png->picture.pixel(5, 5), under);
    const Result<PictureLoad> gif = decodePicture(gifBytes(8, 4, 1));
    ASSERT_TRUE(gif.ok());
    EXPECT_EQ(gif->picture.pixel(1, 0), kOpaqueBlack);
    EXPECT_EQ(gif->picture.pixel(2, 0), qRgb(0, 255, 0));
}

TEST(PictureFile, ContentChoosesTheDecoderAndJpegsAreTurnedUpright) {
    const QByteArray png = sample("png");
    EXPECT_EQ(sniffPictureFormat(png), PictureFormat::Png);
    EXPECT_EQ(sniffPictureFormat(sample("jpeg")), PictureFormat::Jpeg);
    EXPECT_EQ(sniffPictureFormat(gifBytes(2, 2)), PictureFormat::Gif);
    EXPECT_EQ(sniffPictureFormat("BM"), PictureFormat::Bmp);
    EXPECT_EQ(sniffPictureFormat(QByteArray("\0\0\1\0", 4)), PictureFormat::Ico);
    EXPECT_EQ(sniffPictureFormat("/* XPM */"), PictureFormat::Unknown);

    QByteArray rotated;
    QBuffer buf(&rotated);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, "jpeg");
    w.setTransformation(QImageIOHandler::TransformationRotate90);
    w.write(photo(40, 20));
    EXPECT_EQ(decodePicture(rotated).value().picture.size(), QSize(20, 40));
}

TEST(PictureFile, BadBytesGiveAReason) {
    QByteArray deepJpeg = sample("jpeg");  // states 12 bits a sample
    deepJpeg[deepJpeg.indexOf(QByteArray("\xFF\xC0", 2)) + 4] = 12;
    QByteArray corruptPng = sample("png");  // pixel data garbled, every chunk still in place
    const qsizetype idat = corruptPng.indexOf("IDAT");
    for (qsizetype i = idat + 6; i < idat + 14; ++i) corruptPng[i] = char(corruptPng[i] ^ 0x5A);
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"empty", QByteArray(), "the file is empty"},
        {"text", QByteArray("/* XPM */ static char* x[] = {};"), "it is not a BMP, ICO, JPEG, PNG or GIF picture"},
        {"corrupt png", corruptPng, "its PNG picture cannot be decoded (Unable to read image data)"},
        {"12-bit jpeg", deepJpeg, "its JPEG picture cannot be decoded (Unsupported JPEG data precision 12)"},
        {"truncated png", sample("png").chopped(30), "the file ends before its PNG picture does"},
        {"truncated bmp", sample("bmp").chopped(200), "the file ends before its BMP picture does"},
        {"truncated ico", encoded(photo(32, 32), "ico").chopped(300), "the file ends before its ICO picture does"},
        {"header only gif", gifBytes(8, 8).left(13), "the file ends before its GIF picture does"},
        {"huge jpeg", withJpegSize(sample("jpeg"), 60000, 60000),
         "the picture is 60000 x 60000 pixels and would need 13733 MB to load, more than the 512 MB an import "
         "may use"},
        {"huge bmp cut short", bmpWithRows(20000, 20000, 2), "the file ends before its BMP picture does"},
    };
    for (const Case& c : cases) {
        const Result<PictureLoad> load = decodePicture(c.bytes);
        EXPECT_FALSE(load.ok()) << c.name;
        EXPECT_THROW(load.value(), std::bad_optional_access) << c.name;  // no picture
        EXPECT_EQ(load.error().toStdString(), c.reason) << c.name;
    }
    // The budget is the caller's: the file and the decoded picture together, just over it refused
    // from the header.
    const QByteArray png = sample("png");
    EXPECT_TRUE(decodePicture(png, png.size() + 40 * 30 * 4).ok());
    EXPECT_TRUE(decodePicture(png, png.size() + 40 * 30 * 4 - 1)
                    .error()
                    .startsWith("the picture is 40 x 30 pixels and would need 1 MB to load, more than"));
}

TEST(PictureFile, TinyFilesStatingHugePicturesAreRefusedBeforeDecoding) {
    // An end-of-picture marker at once: a whole run-length picture, all of it background.
    const QByteArray rle = bmpClaiming(16384, 16384, 8, 1, QByteArray("\0\1", 2));
    QByteArray gif = withGifScreen(gifBytes(8, 4), 16384, 16384);
    const QByteArray innerPng = pngClaiming(8192, 8192, 16, 6);
    const QByteArray ico = QByteArray("\0\0\1\0\1\0\0\0\0\0\1\0\x20\0", 14) +
                           raw({innerPng.size(), innerPng.size() >> 8, 0, 0, 22, 0, 0, 0}) + innerPng;
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"progressive jpeg", withJpegSize(progressiveJpeg(photo(16, 16)), 16384, 16384),
         "the picture is 16384 x 16384 pixels and would need 1793 MB to load, more than the 512 MB an import may use"},
        {"16-bit png", pngClaiming(16384, 16384, 16, 6),
         "the picture is 16384 x 16384 pixels and would need 3073 MB to load, more than the 512 MB an import may use"},
        {"run-length bmp", rle,
         "the picture is 16384 x 16384 pixels and would need 1281 MB to load, more than the 512 MB an import may use"},
        {"plain bmp", bmpClaiming(16384, 16384, 24, 0, QByteArray(64, '\0')),
         "the file ends before its BMP picture does"},
        {"gif", gif,
         "the picture is 16384 x 16384 pixels and would need 1025 MB to load, more than the 512 MB an import may use"},
        {"png icon", ico,
         "the picture is 8192 x 8192 pixels and would need 769 MB to load, more than the 512 MB an import may use"},
    };
    for (const Case& c : cases) {
        EXPECT_LT(c.bytes.size(), 1500) << c.name;
        const Result<PictureLoad> load = decodePicture(c.bytes);
        EXPECT_FALSE(load.ok()) << c.name;
        EXPECT_EQ(load.error().toStdString(), c.reason) << c.name;
    }
    // Within the budget the same kind of file decodes: the run-length picture as background.
    const Result<PictureLoad> small = decodePicture(bmpClaiming(300, 200, 8, 1, QByteArray("\0\1", 2)));
    ASSERT_TRUE(small.ok()) << small.error().toStdString();
    EXPECT_EQ(small->picture.size(), QSize(300, 200));
}

TEST(PictureFile, TheNeedCountsWhatEachDecoderAllocates) {
    // 64 x 64 pixels: whole JPEG blocks, so the bytes a pixel come out even. Measured peaks of the
    // decoders with their conversions into 32-bit RGB.
    const auto as = [](QImage::Format f) { return photo(64, 64).convertToFormat(f); };
    QByteArray restoring = gifBytes(64, 64, 0);
    restoring[restoring.indexOf("\x21\xF9\x04") + 3] |= 3 << 2;  // disposal: restore the previous picture
    struct Case {
        const char* name;
        QByteArray bytes;
        double perPixel;
    } cases[] = {
        {"rgb png", encoded(as(QImage::Format_RGB32), "png"), 4},
        {"palette png", encoded(as(QImage::Format_Indexed8), "png"), 5},
        {"grey png", encoded(as(QImage::Format_Grayscale8), "png"), 5},
        {"16-bit grey png", encoded(as(QImage::Format_Grayscale16), "png"), 6},
        {"16-bit png", encoded(as(QImage::Format_RGBA64), "png"), 12},
        {"jpeg", encoded(as(QImage::Format_RGB32), "jpeg"), 4},
        {"grey jpeg", encoded(as(QImage::Format_Grayscale8), "jpeg"), 4},
        {"progressive jpeg", progressiveJpeg(as(QImage::Format_RGB32)), 7},
        {"jpeg turned a quarter", withOrientation(encoded(as(QImage::Format_RGB32), "jpeg"), 6), 8},
        {"jpeg turned a half", withOrientation(encoded(as(QImage::Format_RGB32), "jpeg"), 3), 4},
        {"24-bit bmp", encoded(as(QImage::Format_RGB32), "bmp"), 4},
        {"8-bit bmp", encoded(as(QImage::Format_Indexed8), "bmp"), 5},
        {"gif", gifBytes(64, 64), 4},
        {"gif restoring its picture", restoring, 8},
    };
    for (const Case& c : cases) {
        const PictureNeed need = pictureNeed(c.bytes);
        EXPECT_EQ(need.size, QSize(64, 64)) << c.name;
        EXPECT_EQ(double(need.bytes) / (64 * 64), c.perPixel) << c.name;
    }
}

namespace {

// withOrientation with the tag in little-endian byte order.
QByteArray withLittleEndianOrientation(const QByteArray& jpeg, int orientation) {
    return withApp1(jpeg, QByteArray("Exif\0\0", 6) + exifOrientation("II", true, orientation));
}

}  // namespace

// Asked before a load, from the file's header without a decoder: what the load will count.
TEST(PictureFile, AFilesNeedIsKnownFromItsHeader) {
    QTemporaryDir dir;
    const QImage picture = photo(48, 40);
    const QByteArray jpeg = encoded(picture, "jpeg");
    std::vector<std::pair<QString, QByteArray>> cases{
        {"png", encoded(picture, "png")},
        {"progressive jpeg", progressiveJpeg(picture)},
        {"bmp", encoded(picture, "bmp")},
        {"gif", gifBytes(48, 40)},
    };
    for (int o = 1; o <= 8; ++o) {
        cases.emplace_back(QStringLiteral("jpeg turned %1").arg(o), withOrientation(jpeg, o));
        cases.emplace_back(QStringLiteral("jpeg turned %1, little-endian").arg(o),
                           withLittleEndianOrientation(jpeg, o));
    }
    // Headers past the first bytes, as photos behind a large colour profile and GIFs behind long
    // comments have them, each with what the need hangs on (a quarter turn, a picture restored)
    // as far in.
    QByteArray restoring = gifBytes(48, 40, 0);
    restoring[restoring.indexOf("\x21\xF9\x04") + 3] |= 3 << 2;
    const std::vector<std::pair<QString, QByteArray>> late{
        {"jpeg behind a colour profile", withIccProfile(withJpegSize(withOrientation(jpeg, 6), 6000, 6000), 5)},
        {"gif behind comments", withGifComment(withGifScreen(restoring, 6000, 6000), 300 << 10)},
    };
    for (const auto& [name, bytes] : late) {
        EXPECT_NE(pictureNeed(bytes.left(kPictureProbeBytes)).bytes, pictureNeed(bytes).bytes) << name.toStdString();
        EXPECT_EQ(pictureNeed(bytes).bytes, std::int64_t(6000) * 6000 * 8) << name.toStdString();
        cases.push_back({name, bytes});
    }
    for (const auto& [name, bytes] : cases) {
        const QString path = dir.filePath(name);
        ASSERT_TRUE(writeAll(path, bytes));
        const std::optional<std::int64_t> need = pictureFileNeed(path);
        ASSERT_TRUE(need) << name.toStdString();
        EXPECT_EQ(*need, bytes.size() + pictureNeed(bytes).bytes) << name.toStdString();
    }
}

// The walk to a header past the first bytes reads only so much, so that asking stays cheap
// whatever the file; what is not a regular file is not read at all.
TEST(PictureFile, AFilesNeedIsUnknownPastTheWalksBoundOrWithoutAHeader) {
    QTemporaryDir dir;
    const auto at = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
    const QByteArray jpeg = encoded(photo(48, 40), "jpeg");
    // Twice as far as the reads allow: each 64 KB segment takes a read of its own, and the
    // comment's sub-blocks every byte.
    const QByteArray farJpeg = withIccProfile(jpeg, int(kPictureProbeBytes >> 16) + 2 * kPictureWalkReads);
    const QByteArray farGif = withGifComment(gifBytes(48, 40),
                                             kPictureProbeBytes + 2 * kPictureWalkReads * kPictureWalkWindow);
    // Its own segments up to its scan first, then the profile, and only then its orientation.
    const qsizetype scan = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    const QByteArray turnedFar = jpeg.left(scan) + withIccProfile(withOrientation(jpeg.left(2) + jpeg.mid(scan), 6),
                                                                  int(kPictureProbeBytes >> 16) + 2 * kPictureWalkReads)
                                                       .mid(2);
    // What a PNG's or an icon's need hangs on past the first bytes: a transparency chunk behind a
    // long text chunk (16-bit grey with it takes 8 bytes a pixel, without it 2), a PNG icon.
    const QByteArray grey16 = pngClaiming(48, 40, 16, 0);
    const qsizetype afterHeader = 8 + 25;
    const QByteArray farPng = grey16.left(afterHeader) + pngChunk("tEXt", QByteArray(300 << 10, 't')) +
                              pngChunk("tRNS", raw({0, 0})) + grey16.mid(afterHeader);
    const QByteArray icon = encoded(photo(48, 40), "png");
    const qsizetype iconAt = 300 << 10;
    QByteArray farIco = raw({0, 0, 1, 0, 1, 0, 48, 40, 0, 0, 1, 0, 32, 0}) +
                        raw({icon.size(), icon.size() >> 8, icon.size() >> 16, 0}) +
                        raw({iconAt, iconAt >> 8, iconAt >> 16, 0});
    farIco += QByteArray(iconAt - farIco.size(), '\0') + icon;
    for (const QByteArray& far : {farJpeg, farGif, turnedFar, farPng, farIco})
        ASSERT_EQ(pictureNeed(far).size, QSize(48, 40));
    ASSERT_EQ(pictureNeed(turnedFar).bytes, 48 * 40 * 8);
    ASSERT_EQ(pictureNeed(farPng).bytes, 48 * 40 * 12);  // 8 bytes a pixel, then the 32-bit copy
    ASSERT_NE(pictureNeed(farIco).bytes, pictureNeed(farIco.left(kPictureProbeBytes)).bytes);
    const NamedPipe pipe(at("pipe.jpg"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), at("zero.jpg")));
    for (const QString& path : {fileWith(at("far.jpg"), farJpeg), fileWith(at("far.gif"), farGif),
                                fileWith(at("turned far.jpg"), turnedFar), fileWith(at("far.png"), farPng),
                                fileWith(at("far.ico"), farIco), fileWith(at("text.png"), QByteArray("not a picture")),
                                at("missing.png"), at("pipe.jpg"), at("zero.jpg"), dir.path()})
        EXPECT_FALSE(pictureFileNeed(path)) << path.toStdString();
}

namespace {

// What Qt's own JPEG plugin makes of the bytes, turned upright, as 32-bit RGB.
QImage qtDecoded(const QByteArray& jpeg) {
    QByteArray copy = jpeg;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoTransform(true);
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TEST(PictureFile, JpegPixelsAreThoseOfQtsPlugin) {
    // Sizes that end in partial blocks and partial MCUs, so that edge handling shows.
    const QImage odd = photo(61, 37), wide = photo(203, 45);
    const QByteArray colour = encoded(odd, "jpeg", 90);
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"colour 4:2:0", colour},
        {"colour 4:4:4", jpegWritten(odd, {.h = 1, .v = 1})},
        {"colour 4:2:2", jpegWritten(wide, {.h = 2, .v = 1})},
        {"colour 4:4:0", jpegWritten(wide, {.h = 1, .v = 2})},
        {"grey", encoded(odd.convertToFormat(QImage::Format_Grayscale8), "jpeg")},
        {"progressive", progressiveJpeg(wide)},
        {"progressive grey", jpegWritten(odd, {.kind = JpegLayout::Grey, .progressive = true})},
        {"restart markers", jpegWritten(wide, {.restartRows = 1})},
        {"cmyk", jpegWritten(odd, {.kind = JpegLayout::Cmyk, .h = 1, .v = 1})},
        {"ycck", jpegWritten(wide, {.kind = JpegLayout::Ycck})},
        {"low quality", encoded(wide, "jpeg", 10)},
        {"cut short", colour.left(colour.size() / 2)},
        {"progressive cut short", progressiveJpeg(wide).left(1500)},
        {"stray bytes", jpegWarningEarly()},
    };
    for (const Case& c : cases) {
        const QImage expected = qtDecoded(c.bytes);
        ASSERT_FALSE(expected.isNull()) << c.name;
        const Result<PictureLoad> load = decodePicture(c.bytes);
        ASSERT_TRUE(load.ok()) << c.name << ": " << load.error().toStdString();
        EXPECT_EQ(load->picture.format(), QImage::Format_RGB32) << c.name;
        EXPECT_EQ(load->picture, expected) << c.name;
    }
    // Every orientation tag, on a picture whose rows and columns all differ.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const QByteArray turned = withOrientation(colour, orientation);
        const QImage expected = qtDecoded(turned);
        EXPECT_EQ(expected.size(), orientation >= 5 ? QSize(37, 61) : QSize(61, 37)) << orientation;
        EXPECT_EQ(decodePicture(turned).value().picture, expected) << orientation;
    }
}

TEST(PictureFile, CutShortJpegsAndGifsLoadWithTheirMissingPartFilledIn) {
    const QByteArray jpeg = encoded(photo(64, 64), "jpeg");
    const Result<PictureLoad> cut = decodePicture(jpeg.left(jpeg.size() / 2));
    ASSERT_TRUE(cut.ok());
    EXPECT_EQ(cut->warning, "the file ends before its JPEG picture does; its missing part is grey");
    EXPECT_EQ(cut->picture.pixel(3, 63), qRgb(128, 128, 128));
    // Bytes after the end marker are no harm.
    EXPECT_TRUE(decodePicture(jpeg + QByteArray(100, '\xFF')).value().warning.isEmpty());

    const QByteArray gif = gifBytes(40, 40);
    const Result<PictureLoad> gifCut = decodePicture(gif.left(gif.size() / 2));
    ASSERT_TRUE(gifCut.ok());
    EXPECT_EQ(gifCut->warning, "the file ends before its GIF picture does; its missing part is black");
    EXPECT_EQ(gifCut->picture.pixel(2, 39), kOpaqueBlack);  // index 1, red, had it been there
    EXPECT_EQ(gifCut->picture.size(), QSize(40, 40));
}

TEST(PictureFile, CompletenessFollowsEachFormatsStructure) {
    const QByteArray bmp = sample("bmp"), png = sample("png"), jpeg = sample("jpeg"), gif = gifBytes(8, 8);
    EXPECT_TRUE(pictureComplete(PictureFormat::Bmp, bmp));
    EXPECT_FALSE(pictureComplete(PictureFormat::Bmp, bmp.chopped(1)));
    // A header alone that states rows far beyond any file, their bytes beyond 64 bits.
    EXPECT_FALSE(pictureComplete(PictureFormat::Bmp, bmpWithRows(INT_MAX, INT_MIN, 0)));
    EXPECT_TRUE(pictureComplete(PictureFormat::Png, png));
    EXPECT_FALSE(pictureComplete(PictureFormat::Png, png.chopped(12)));  // no IEND
    EXPECT_TRUE(pictureComplete(PictureFormat::Jpeg, jpeg));
    EXPECT_FALSE(pictureComplete(PictureFormat::Jpeg, jpeg.chopped(2)));  // no end marker
    EXPECT_TRUE(pictureComplete(PictureFormat::Gif, gif));
    EXPECT_TRUE(pictureComplete(PictureFormat::Gif, gif.chopped(1)));  // only the trailer missing
    EXPECT_FALSE(pictureComplete(PictureFormat::Gif, gif.chopped(3)));

    // Run-length BMP: 8 x 2, each row one run and an end of line, then the end marker.
    QByteArray rle = bmpWithRows(8, 2, 0);
    rle[30] = 1;  // RLE8
    rle.append(QByteArray("\x08\x01\x00\x00\x08\x02\x00\x00\x00\x01", 10));
    EXPECT_TRUE(pictureComplete(PictureFormat::Bmp, rle));
    EXPECT_TRUE(pictureComplete(PictureFormat::Bmp, rle.chopped(2)));  // every row ended
    EXPECT_FALSE(pictureComplete(PictureFormat::Bmp, rle.chopped(4)));
}

TEST(PictureFile, FilesThatCannotBeReadGiveTheSystemsReason) {
    QTemporaryDir dir;
    const auto at = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
    const NamedPipe pipe(at("pipe.png"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), at("null.png")));
    struct Case {
        QString path;
        const char* reason;
    } cases[] = {
        {at("none.png"), "No such file or directory"},
        {fileWith(at("empty.png"), QByteArray()), "the file is empty"},
        {at("pipe.png"), "it is a named pipe, not a regular file"},
        {at("null.png"), "it is a device, not a regular file"},
        {dir.path(), "it is a folder, not a file"},
        {sparseFile(at("sparse.png"), sample("png"), qint64(8) << 30),
         "the file is 8192 MB, more than the 512 MB an import may use"},
    };
    for (const Case& c : cases) {
        const Result<PictureLoad> load = loadPictureFile(c.path);
        EXPECT_FALSE(load.ok()) << c.path.toStdString();
        EXPECT_EQ(load.error().toStdString(), c.reason) << c.path.toStdString();
    }
    const QString good = fileWith(at("good.jpg"), sample("png"));  // a PNG by any name
    const Result<PictureLoad> load = loadPictureFile(good);
    ASSERT_TRUE(load.ok());
    EXPECT_EQ(load->picture.size(), QSize(40, 30));
}

TEST(PictureFile, AFileCutWhileItIsDecodedLoadsAsItWasRead) {
    const QByteArray jpeg = jpegWarningEarly();
    QTemporaryDir dir;
    const QString path = fileWith(dir.filePath(QStringLiteral("cut.jpg")), jpeg);
    const Result<PictureLoad> load = [&] {
        const CutAtFirstMessage cutter(path);
        Result<PictureLoad> read = loadPictureFile(path);
        EXPECT_TRUE(cutter.cut()) << "the decoder sent no message";
        return read;
    }();
    EXPECT_EQ(QFileInfo(path).size(), 0);
    ASSERT_TRUE(load.ok()) << load.error().toStdString();
    EXPECT_TRUE(load->warning.isEmpty());
    EXPECT_EQ(load->picture, decodePicture(jpeg).value().picture);
}

TEST(PictureFile, ALoadTellsHowFarItHasComeAndStopsWhenAsked) {
    QTemporaryDir dir;
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(QColor(200, 10, 10));
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"a.png", sample("png")},    {"a.jpg", sample("jpeg")},       {"a.bmp", sample("bmp")},
        {"a.gif", gifBytes(40, 30)}, {"a.ico", encoded(icon, "ico")},
    };
    for (const auto& c : cases) {
        const QString path = fileWith(dir.filePath(QLatin1String(c.name)), c.bytes);
        const std::int64_t size = c.bytes.size();
        // The file counts twice: read, then decoded.
        std::vector<std::int64_t> done;
        bool totals = true;
        const Result<PictureLoad> load = loadPictureFile(path, kImportBudget, [&](std::int64_t d, std::int64_t total) {
            totals = totals && total == 2 * size;
            done.push_back(d);
            return true;
        });
        ASSERT_TRUE(load.ok()) << c.name;
        EXPECT_EQ(load->picture, loadPictureFile(path).value().picture) << c.name;
        EXPECT_TRUE(totals) << c.name;
        ASSERT_GE(done.size(), 2u) << c.name;
        EXPECT_TRUE(std::is_sorted(done.begin(), done.end())) << c.name;
        EXPECT_EQ(done.front(), size) << c.name;
        EXPECT_GT(done.back(), size) << c.name;
        EXPECT_LE(done.back(), 2 * size) << c.name;

        // Told to stop while reading or at its first step of decoding, the load fails at once.
        for (const std::int64_t stopAt : {std::int64_t(0), size + 1}) {
            int afterStop = 0;
            bool stopped = false;
            const auto cancelled = loadPictureFile(path, kImportBudget, [&](std::int64_t d, std::int64_t) {
                afterStop += stopped;
                stopped = stopped || d >= stopAt;
                return !stopped;
            });
            EXPECT_FALSE(cancelled.ok()) << c.name << " " << stopAt;
            EXPECT_EQ(afterStop, 0) << c.name << " " << stopAt;
        }
        EXPECT_EQ(decodePicture(c.bytes, kImportBudget, [](std::int64_t, std::int64_t) { return false; }).error(),
                  QStringLiteral("the load was cancelled"))
            << c.name;
    }
}

TEST(PictureFile, AStopEndsAJpegDecodeBeforeItsNextRow) {
    // Tall and narrow: many rows in few bytes, so a decoder that hears of the stop only when it
    // next reads its input would go on for hundreds of rows.
    const QImage tall = photo(48, 4096);
    QTemporaryDir dir;
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"baseline.jpg", encoded(tall, "jpeg")},
        {"progressive.jpg", progressiveJpeg(tall)},
    };
    for (const auto& c : cases) {
        const QString path = fileWith(dir.filePath(QLatin1String(c.name)), c.bytes);
        const std::int64_t size = c.bytes.size();
        ASSERT_LT(size, 4096 * 16) << c.name;
        // Reports past the file's read are the decoder's.
        int decoding = 0;
        ASSERT_TRUE(loadPictureFile(path, kImportBudget, [&](std::int64_t done, std::int64_t) {
                        decoding += done > size;
                        return true;
                    }).ok());
        EXPECT_GE(decoding, tall.height()) << c.name << ": the decoder asks less often than once a row";

        int asked = 0, afterStop = 0;
        const Result<PictureLoad> cancelled = loadPictureFile(path, kImportBudget,
                                                              [&](std::int64_t done, std::int64_t) {
                                                                  if (done <= size) return true;
                                                                  afterStop += asked >= decoding / 2;
                                                                  return ++asked < decoding / 2;
                                                              });
        EXPECT_EQ(cancelled.error(), QStringLiteral("the load was cancelled")) << c.name;
        EXPECT_EQ(afterStop, 0) << c.name;
    }
}

namespace {

struct Named {
    const char* name;
    QByteArray bytes;
};

// The picture written progressively, in colour and in grey.
std::vector<Named> progressiveLayouts(const QImage& picture) {
    return {{"colour", progressiveJpeg(picture)},
            {"grey", jpegWritten(picture, {.kind = JpegLayout::Grey, .progressive = true})}};
}

// What a decode of the bytes reported, and how it ended.
struct Reported {
    Result<PictureLoad> load;
    std::vector<std::int64_t> done;
};

Reported decodeReporting(QByteArrayView bytes) {
    std::vector<std::int64_t> done;
    Result<PictureLoad> load = decodePicture(bytes, kImportBudget, [&](std::int64_t d, std::int64_t) {
        done.push_back(d);
        return true;
    });
    return {std::move(load), std::move(done)};
}

}  // namespace

TEST(PictureFile, AJpegPastTheMostScansIsRefusedBeforeItsNextScanIsRead) {
    const QImage picture = photo(64, 48);
    const QString tooMany =
        QStringLiteral("its JPEG picture has more than %1 scans, more than any encoder writes").arg(kJpegMaxScans);
    for (const Named& c : progressiveLayouts(picture)) {
        ASSERT_LT(jpegScans(c.bytes).starts.size(), 20u) << c.name;
        const QByteArray atLimit = withScans(c.bytes, kJpegMaxScans), past = withScans(c.bytes, kJpegMaxScans + 1),
                         farPast = withScans(c.bytes, kJpegMaxScans + 1000);
        ASSERT_EQ(jpegScans(past).starts.size(), std::size_t(kJpegMaxScans) + 1) << c.name;
        const Reported limit = decodeReporting(atLimit);
        ASSERT_TRUE(limit.load.ok()) << c.name << ": " << limit.load.error().toStdString();
        EXPECT_EQ(limit.load->picture.size(), picture.size()) << c.name;
        EXPECT_TRUE(limit.load->warning.isEmpty()) << c.name;

        const Reported once = decodeReporting(past), many = decodeReporting(farPast);
        EXPECT_EQ(once.load.error(), tooMany) << c.name;
        EXPECT_EQ(many.load.error(), tooMany) << c.name;
        // Refused where the first scan past the limit begins, however many follow: the decoder
        // reported last before it read that scan's header, and read none of its coded data.
        EXPECT_EQ(many.done, once.done) << c.name;
        ASSERT_FALSE(many.done.empty()) << c.name;
        const qsizetype header = jpegScans(farPast).starts[std::size_t(kJpegMaxScans)];
        const qsizetype data = header + 2 +
                               (qsizetype(std::uint8_t(farPast[header + 2])) << 8 | std::uint8_t(farPast[header + 3]));
        EXPECT_LT(many.done.back(), data) << c.name;
        // Cut short among its scans, it is refused for them all the same.
        EXPECT_EQ(decodePicture(farPast.left(farPast.size() / 2)).error(), tooMany) << c.name;
    }
}

TEST(PictureFile, OnlyTheTwoByteOrderMarksOfExifTurnAPicture) {
    // The same tag, 6 (a quarter turn), laid out in either byte order, so that a reader that took
    // a mark by one of its letters would find it.
    const QByteArray jpeg = encoded(photo(48, 40), "jpeg");
    for (const char* mark : {"II", "MM", "IM", "MI", "XX"}) {
        for (const bool little : {true, false}) {
            const bool turns = little ? mark == std::string_view("II") : mark == std::string_view("MM");
            const QByteArray turned = withApp1(jpeg, QByteArray("Exif\0\0", 6) + exifOrientation(mark, little, 6));
            const std::string name = std::string(mark) + (little ? ", little-endian" : ", big-endian");
            EXPECT_EQ(pictureNeed(turned).bytes, 48 * 40 * (turns ? 8 : 4)) << name;
            const Result<PictureLoad> load = decodePicture(turned);
            ASSERT_TRUE(load.ok()) << name;
            EXPECT_EQ(load->picture.size(), turns ? QSize(40, 48) : QSize(48, 40)) << name;
        }
    }
}

TEST(PictureFile, AnExifSegmentTooShortForItsDirectoryTellsNothing) {
    const QByteArray jpeg = encoded(photo(48, 40), "jpeg");
    // 13 bytes: the TIFF header but for the last byte of the directory's offset.
    const QByteArray shortExif = QByteArray("Exif\0\0MM\0\x2A\0\0\0", 13);
    // Passed over, so the segment after it says how to turn; read, it would say nothing.
    const QByteArray thenTurned = withApp1(withOrientation(jpeg, 6), shortExif);
    EXPECT_EQ(pictureNeed(thenTurned).bytes, 48 * 40 * 8);
    EXPECT_EQ(decodePicture(thenTurned).value().picture.size(), QSize(40, 48));

    // The file ends with it, in memory that ends there too: not a byte past it is read.
    const QByteArray headerThenExif = jpeg.left(jpeg.indexOf(QByteArray("\xFF\xDA", 2))) +
                                      QByteArray("\xFF\xE1\0\x0F", 4) + shortExif;
    const std::vector<char> exact(headerThenExif.begin(), headerThenExif.end());
    const QByteArrayView bytes(exact.data(), qsizetype(exact.size()));
    ASSERT_TRUE(bytes.endsWith(shortExif));
    const PictureNeed need = pictureNeed(bytes);
    EXPECT_EQ(need.size, QSize(48, 40));
    EXPECT_EQ(need.bytes, 48 * 40 * 4);
}

TEST(PictureFile, AStopAskedWhileAProgressiveJpegsScansAreReadEndsThem) {
    // The scans take nearly all of the file; what the decoder has taken when it stops tells
    // whether it stopped among them or only once they were all read, at its first row out.
    for (const Named& c : progressiveLayouts(photo(256, 512))) {
        const std::int64_t size = c.bytes.size();
        ASSERT_LT(jpegScans(c.bytes).starts.front(), size / 20) << c.name;
        std::vector<std::int64_t> done;
        const Result<PictureLoad> load = decodePicture(c.bytes, kImportBudget, [&](std::int64_t d, std::int64_t) {
            done.push_back(d);
            return d < size / 4;
        });
        EXPECT_EQ(load.error(), QStringLiteral("the load was cancelled")) << c.name;
        ASSERT_FALSE(done.empty()) << c.name;
        EXPECT_LT(done.back(), size / 2) << c.name;
        EXPECT_GT(std::count_if(done.begin(), done.end(), [&](std::int64_t d) { return d < size / 4; }), 4) << c.name;
    }
}

TEST(PictureFile, JpegProgressNeverGoesBackNotEvenInACutShortFile) {
    // Where a file ends early, libjpeg's source goes on with a made-up end marker.
    const QImage picture = photo(61, 37);
    std::vector<Named> cases = progressiveLayouts(picture);
    cases.push_back({"baseline", encoded(picture, "jpeg")});
    cases.push_back({"restart markers", jpegWritten(picture, {.restartRows = 1})});
    for (const Named& c : cases) {
        int loaded = 0;
        for (qsizetype cut = jpegScans(c.bytes).starts.front(); cut <= c.bytes.size(); cut += 7) {
            const Reported r = decodeReporting(c.bytes.left(cut));
            EXPECT_TRUE(std::is_sorted(r.done.begin(), r.done.end())) << c.name << " cut at " << cut;
            EXPECT_TRUE(r.done.empty() || r.done.back() <= cut) << c.name << " cut at " << cut;
            loaded += r.load.ok();
        }
        EXPECT_GT(loaded, 20) << c.name;
    }
}
