#include "import/picturefile.h"

#include "image/bitmap.h"
#include "picturebytes.h"

#include <QDir>
#include <QTemporaryDir>

#include <climits>

#include <gtest/gtest.h>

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

// A JPEG whose frame header states w x h.
QByteArray jpegClaiming(int w, int h) {
    QByteArray b = sample("jpeg");
    const qsizetype sof = b.indexOf(QByteArray("\xFF\xC0", 2));
    b[sof + 5] = char(h >> 8);
    b[sof + 6] = char(h);
    b[sof + 7] = char(w >> 8);
    b[sof + 8] = char(w);
    return b;
}

// A 24-bit BMP whose header states w x h, followed by `rows` rows of pixels.
QByteArray bmpClaiming(int w, int h, int rows) {
    QByteArray b = sample("bmp");
    const auto put32 = [&b](int at, std::int32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i));
    };
    put32(18, w);
    put32(22, h);
    b.resize(54 + qsizetype(rows) * ((qsizetype(w) * 3 + 3) & ~qsizetype(3)));
    return b;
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
        const PictureLoad load = decodePicture(sample(format));
        ASSERT_TRUE(load.ok()) << format << " " << load.error.toStdString();
        EXPECT_EQ(load.picture.format(), QImage::Format_RGB32);
        EXPECT_EQ(load.picture.size(), QSize(40, 30));
        EXPECT_EQ(load.headerSize, QSize(40, 30));
        EXPECT_TRUE(load.warning.isEmpty());
        const QColor c = load.picture.pixelColor(20, 20);
        EXPECT_NEAR(c.red(), 10, 4) << format;
        EXPECT_NEAR(c.green(), 200, 4) << format;
    }
    const PictureLoad gif = decodePicture(gifBytes(8, 4));
    ASSERT_TRUE(gif.ok());
    EXPECT_EQ(gif.picture.pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(gif.picture.pixel(3, 0), qRgb(0, 0, 255));
}

TEST(PictureFile, TransparencyIsBlackForIconsAndGifsAndIgnoredOtherwise) {
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(qRgba(200, 100, 50, 0));
    icon.setPixel(1, 0, qRgba(200, 100, 50, 255));
    const QRgb under = qRgb(200, 100, 50);
    const PictureLoad ico = decodePicture(encoded(icon, "ico"));
    ASSERT_TRUE(ico.ok()) << ico.error.toStdString();
    EXPECT_EQ(ico.picture.pixel(5, 5), kOpaqueBlack);
    EXPECT_EQ(ico.picture.pixel(1, 0), under);
    const PictureLoad png = decodePicture(encoded(icon, "png"));
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.picture.format(), QImage::Format_RGB32);
    EXPECT_EQ(png.picture.pixel(5, 5), under);
    const PictureLoad gif = decodePicture(gifBytes(8, 4, 1));
    ASSERT_TRUE(gif.ok());
    EXPECT_EQ(gif.picture.pixel(1, 0), kOpaqueBlack);
    EXPECT_EQ(gif.picture.pixel(2, 0), qRgb(0, 255, 0));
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
    EXPECT_EQ(decodePicture(rotated).picture.size(), QSize(20, 40));
}

TEST(PictureFile, BadBytesGiveAReason) {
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
        {"truncated png", sample("png").chopped(30), "the file ends before its PNG picture does"},
        {"truncated bmp", sample("bmp").chopped(200), "the file ends before its BMP picture does"},
        {"truncated ico", encoded(photo(32, 32), "ico").chopped(300), "the file ends before its ICO picture does"},
        {"header only gif", gifBytes(8, 8).left(13), "the file ends before its GIF picture does"},
        {"huge jpeg", jpegClaiming(60000, 60000),
         "the picture is 60000 x 60000 pixels, more than the 256 megapixels a picture may have"},
        {"huge bmp", bmpClaiming(20000, 20000, 2),
         "the picture is 20000 x 20000 pixels, more than the 256 megapixels a picture may have"},
    };
    for (const Case& c : cases) {
        const PictureLoad load = decodePicture(c.bytes);
        EXPECT_FALSE(load.ok()) << c.name;
        EXPECT_TRUE(load.picture.isNull()) << c.name;
        EXPECT_EQ(load.error.toStdString(), c.reason) << c.name;
    }
    // The limit is the caller's: just over it is refused from the header.
    EXPECT_EQ(decodePicture(sample("png"), 40 * 30 - 1).error,
              "the picture is 40 x 30 pixels, more than the 0 megapixels a picture may have");
    EXPECT_TRUE(decodePicture(sample("png"), 40 * 30).ok());
}

TEST(PictureFile, CutShortJpegsAndGifsLoadWithTheirMissingPartFilledIn) {
    const QByteArray jpeg = encoded(photo(64, 64), "jpeg");
    const PictureLoad cut = decodePicture(jpeg.left(jpeg.size() / 2));
    ASSERT_TRUE(cut.ok());
    EXPECT_EQ(cut.warning, "the file ends before its JPEG picture does; its missing part is grey");
    EXPECT_EQ(cut.picture.pixel(3, 63), qRgb(128, 128, 128));
    // Bytes after the end marker are no harm.
    EXPECT_TRUE(decodePicture(jpeg + QByteArray(100, '\xFF')).warning.isEmpty());

    const QByteArray gif = gifBytes(40, 40);
    const PictureLoad gifCut = decodePicture(gif.left(gif.size() / 2));
    ASSERT_TRUE(gifCut.ok());
    EXPECT_EQ(gifCut.warning, "the file ends before its GIF picture does; its missing part is black");
    EXPECT_EQ(gifCut.picture.pixel(2, 39), kOpaqueBlack);  // index 1, red, had it been there
    EXPECT_EQ(gifCut.picture.size(), QSize(40, 40));
}

TEST(PictureFile, CompletenessFollowsEachFormatsStructure) {
    const QByteArray bmp = sample("bmp"), png = sample("png"), jpeg = sample("jpeg"), gif = gifBytes(8, 8);
    EXPECT_TRUE(pictureComplete(PictureFormat::Bmp, bmp));
    EXPECT_FALSE(pictureComplete(PictureFormat::Bmp, bmp.chopped(1)));
    // A header alone that states rows far beyond any file, their bytes beyond 64 bits.
    EXPECT_FALSE(pictureComplete(PictureFormat::Bmp, bmpClaiming(INT_MAX, INT_MIN, 0)));
    EXPECT_TRUE(pictureComplete(PictureFormat::Png, png));
    EXPECT_FALSE(pictureComplete(PictureFormat::Png, png.chopped(12)));  // no IEND
    EXPECT_TRUE(pictureComplete(PictureFormat::Jpeg, jpeg));
    EXPECT_FALSE(pictureComplete(PictureFormat::Jpeg, jpeg.chopped(2)));  // no end marker
    EXPECT_TRUE(pictureComplete(PictureFormat::Gif, gif));
    EXPECT_TRUE(pictureComplete(PictureFormat::Gif, gif.chopped(1)));  // only the trailer missing
    EXPECT_FALSE(pictureComplete(PictureFormat::Gif, gif.chopped(3)));

    // Run-length BMP: 8 x 2, each row one run and an end of line, then the end marker.
    QByteArray rle = bmpClaiming(8, 2, 0);
    rle[30] = 1;  // RLE8
    rle.append(QByteArray("\x08\x01\x00\x00\x08\x02\x00\x00\x00\x01", 10));
    EXPECT_TRUE(pictureComplete(PictureFormat::Bmp, rle));
    EXPECT_TRUE(pictureComplete(PictureFormat::Bmp, rle.chopped(2)));  // every row ended
    EXPECT_FALSE(pictureComplete(PictureFormat::Bmp, rle.chopped(4)));
}

TEST(PictureFile, FilesThatCannotBeReadGiveTheSystemsReason) {
    QTemporaryDir dir;
    const PictureLoad missing = loadPictureFile(dir.filePath(QStringLiteral("none.png")));
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.error, "No such file or directory");
    const QString empty = dir.filePath(QStringLiteral("empty.png"));
    ASSERT_TRUE(writeAll(empty, QByteArray()));
    EXPECT_EQ(loadPictureFile(empty).error, "the file is empty");
    const QString good = dir.filePath(QStringLiteral("good.jpg"));
    ASSERT_TRUE(writeAll(good, sample("png")));  // a PNG by any name
    const PictureLoad load = loadPictureFile(good);
    ASSERT_TRUE(load.ok());
    EXPECT_EQ(load.picture.size(), QSize(40, 30));
}
