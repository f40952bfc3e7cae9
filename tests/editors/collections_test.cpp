/*
 * Tests the editors' whole-collection files, the C-text, BMP and GIF exports, and the helpers
 * behind them. Each test builds a fresh image set with test::newImages in a given colour mode. It
 * writes pixels straight into a slot's byte planes, calls the export or collection function, and
 * then reads the result back: through the collection tables, by comparing lines, by compiling the
 * text with a C compiler, or by decoding it with QImage or giflib. The two helpers below encode
 * the plane layouts that the exports are expected to read.
 */
#include "editors/collections.h"

#include "editors/gifexport.h"
#include "editors/logoexport.h"
#include "image/bitmap.h"
#include "image/imagetraits.h"
#include "support/filebytes.h"
#include "support/newimages.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace vorn;
using test::readAll;

namespace {

// A logo plane is stored in 8-pixel byte columns of 64 rows each, with the most significant bit as
// the leftmost pixel. For x=99, y=39 the byte is 12*64+39=807 and the mask is 0x80>>3=0x10.
void setLogoBit(std::uint8_t* plane, int x, int y) { plane[(x / 8) * 64 + y] |= std::uint8_t(0x80 >> (x % 8)); }
// Animation frames are 256 bytes each: 8 byte columns of 32 rows, so 64 by 32 pixels. For frame 4,
// x=39, y=15 the byte is 1024+4*32+15=1167 and the mask is 0x01.
void setFrameBit(std::uint8_t* plane, int frame, int x, int y) {
    plane[frame * 256 + (x / 8) * 32 + y] |= std::uint8_t(0x80 >> (x % 8));
}

}  // namespace

// --- collections ---------------------------------------------------------------------------

TEST(Collections, SizesExtensionsAndArraysPerMode) {
    // Each case pairs a mode and kind with the file size and default filter pattern the collection
    // table must give.
    struct Case {
        ColorMode mode;
        Collection c;
        std::size_t size;
        const char* ext;
    };
    const Case cases[] = {
        {kModeMono, Collection::Logos, 65664, "*.logosm"},  {kModeDual, Collection::Logos, 82000, "*.logosd"},
        {kModeColor, Collection::Logos, 73776, "*.logosc"}, {kModeMono, Collection::Anims, 384120, "*.animsm"},
        {kModeDual, Collection::Anims, 384060, "*.animsd"}, {kModeColor, Collection::Anims, 384040, "*.animsc"},
    };
    for (const Case& k : cases) {
        auto s = test::newImages(k.mode);
        // modeIndex picks the kind's entry for the mode; the dialog test below reads index 1 for
        // dual.
        const CollectionMode& m = collectionKind(k.c).modes[modeIndex(k.mode)];
        EXPECT_EQ(m.size, k.size);
        EXPECT_EQ(m.defaultExt, QLatin1String(k.ext));
        const auto bytes = collectionBytes(*s, k.c);
        ASSERT_EQ(bytes.size(), k.size);
        // The array is the slots back to back: slot 1 of the list is the first record.
        withActiveImage(*s, [&](const auto& img) {
            // The bytes must alias the live slot array rather than a copy, so the test compares
            // addresses.
            const void* first = k.c == Collection::Logos ? static_cast<const void*>(&img.logo[0]) : &img.anim[0];
            EXPECT_EQ(static_cast<const void*>(bytes.data()), first);
        });
    }
    auto s = test::newImages();
    // With VornColor set to 3, none of the three tested modes applies, so the view is empty and
    // even an empty replacement is refused.
    s->VornColor = 3;
    EXPECT_TRUE(collectionBytes(*s, Collection::Logos).empty());
    EXPECT_FALSE(replaceCollection(*s, Collection::Logos, {}));
}

TEST(Collections, DialogTextsOfEachKind) {
    const CollectionKind& logos = collectionKind(Collection::Logos);
    EXPECT_EQ(logos.openTitle, "Open all logos");
    EXPECT_EQ(logos.saveTitle, "Save all logos");
    // Filters are description|pattern pairs joined by bars, ending with an all-files pair.
    EXPECT_EQ(logos.modes[1].openFilter, "Manager all dual logos (*.logosd)|*.logosd|All files (*.*)|*.*");
    EXPECT_EQ(logos.modes[1].saveFilter, logos.modes[1].openFilter);
    EXPECT_EQ(logos.refusal, "I don't think it was correct logos. Sorry. Try another file or other color type.");
    const CollectionKind& anims = collectionKind(Collection::Anims);
    EXPECT_EQ(anims.openTitle, "Open all Animations");
    EXPECT_EQ(anims.saveTitle, "Save all Animations");
    EXPECT_EQ(anims.modes[0].openFilter, "Manager all mono animations (*.animsm)|*.animsm|All files (*.*)|*.*");
    EXPECT_EQ(anims.modes[2].saveFilter, "Manager all color Anims (*.animsc)|*.animsc|All files (*.*)|*.*");
    EXPECT_EQ(anims.refusal, "I don't think it was correct animation. Sorry. Try another file or other color type.");
}

TEST(Collections, DualLogosHoldAllFortySlotsAndOtherSizesAreRefused) {
    auto s = test::newImages(kModeDual);
    // The last of the 40 slots is marked in its first and last bytes, so a file that dropped any
    // slot would lose them.
    s->flashDual.logo[39].sizeX = 77;
    s->flashDual.logo[39].dataC2[1023] = 0xA5;
    // std::as_const selects the read-only overload, so saving cannot alter the image.
    const auto saved = collectionBytes(std::as_const(*s), Collection::Logos);
    const std::vector<std::uint8_t> file(saved.begin(), saved.end());
    // Forty slots of 2050 bytes fill the 82000-byte file, so slot 40 starts at 79950, and sizeX is
    // its first byte.
    EXPECT_EQ(file[82000 - 2050], 77) << "slot 40 is in the file";

    auto t = test::newImages(kModeDual);
    // This copy proves that every refused file leaves the image unchanged.
    const sflashDual before = t->flashDual;
    std::vector<std::uint8_t> shorter(file.begin(), file.end() - 1);
    const Result<void> refused = replaceCollection(*t, Collection::Logos, shorter);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.error(), collectionKind(Collection::Logos).refusal) << "the text the open command shows";
    // A dual-sized file is refused in colour mode, whose logo file is 73776 bytes; dual mode is
    // restored before the comparison.
    t->setColorMode(kModeColor);
    EXPECT_FALSE(replaceCollection(*t, Collection::Logos, file)) << "a dual file in colour mode";
    t->setColorMode(kModeDual);
    EXPECT_EQ(std::memcmp(&before, &t->flashDual, sizeof before), 0);

    ASSERT_TRUE(replaceCollection(*t, Collection::Logos, file));
    EXPECT_EQ(t->flashDual.logo[39].sizeX, 77);
    EXPECT_EQ(t->flashDual.logo[39].dataC2[1023], 0xA5);
    // Replacing the logos must not touch the animation array in the same image.
    EXPECT_EQ(std::memcmp(&before.anim, &t->flashDual.anim, sizeof before.anim), 0) << "animations untouched";
}

// --- C text --------------------------------------------------------------------------------

TEST(LogoColor2C, SixteenByEightGivesTwoBytesPerRow) {
    auto s = test::newImages(kModeMono);  // the text comes from the colour image in any mode
    slogocolor& slot = s->flashcolor.logo[3];
    slot.sizeX = 16;
    slot.sizeY = 8;
    // Index c*64+y is byte column c of row y, so 0x0F lands in the last row's second byte.
    slot.dataR[0 * 64 + 0] = 0x80;
    slot.dataR[1 * 64 + 7] = 0x0F;
    slot.dataG[1 * 64 + 2] = 0xAB;
    slot.dataB[0 * 64 + 5] = 0x01;
    slot.dataB[2 * 64 + 0] = 0xFF;  // beyond the slot's width: not exported
    const QStringList lines = LogoColor2CLines(s->flashcolor, 3);
    // Each plane gives a comment line, a declaration, one line per row and a closing brace, so 8
    // rows make 11 lines and three planes make 33.
    ASSERT_EQ(lines.size(), 3 * (8 + 3));
    const QStringList red = lines.mid(0, 11), green = lines.mid(11, 11), blue = lines.mid(22, 11);
    // Only the last row has no trailing comma.
    EXPECT_EQ(red,
              QStringList({"//RED", "const unsigned char LogoR[8][2] = {", "0x80,0x00,", "0x00,0x00,", "0x00,0x00,",
                           "0x00,0x00,", "0x00,0x00,", "0x00,0x00,", "0x00,0x00,", "0x00,0x0F", "};"}));
    EXPECT_EQ(green[0], "//GREEN");
    EXPECT_EQ(green[1], "const unsigned char LogoG[8][2] = {");
    EXPECT_EQ(green[4], "0x00,0xAB,");
    EXPECT_EQ(blue[0], "//BLUE");
    EXPECT_EQ(blue[1], "const unsigned char LogoB[8][2] = {");
    EXPECT_EQ(blue[2], "0x00,0x00,");
    EXPECT_EQ(blue[7], "0x01,0x00,");
    EXPECT_EQ(blue[10], "};");
}

TEST(LogoColor2C, PartialByteColumnsAndStoredSizesOutsideThePlane) {
    auto s = test::newImages();
    struct Case {
        int sizeX, sizeY, cols, rows;
    };
    // Columns are sizeX/8, but never less than one. Rows are sizeY, between 1 and 64. Columns are
    // at most 16, the plane's width.
    const Case cases[] = {
        {12, 8, 1, 8},  // columns 8..11 are not exported
        {128, 64, 16, 64},
        {4, 0, 1, 1},        // from a file: never an empty array
        {255, 255, 16, 64},  // from a file: never past the plane
    };
    for (const Case& c : cases) {
        slogocolor& slot = s->flashcolor.logo[0];
        slot.sizeX = std::uint8_t(c.sizeX);
        slot.sizeY = std::uint8_t(c.sizeY);
        const QStringList lines = LogoColor2CLines(s->flashcolor, 0);
        ASSERT_EQ(lines.size(), 3 * (c.rows + 3)) << c.sizeX << "x" << c.sizeY;
        EXPECT_EQ(lines[1], QStringLiteral("const unsigned char LogoR[%1][%2] = {").arg(c.rows).arg(c.cols));
        // Each row line holds one 0x literal per exported byte column.
        EXPECT_EQ(lines[2].count(QStringLiteral("0x")), c.cols);
    }
    // Slot indexes outside 0..23 give no lines rather than reading past the array.
    EXPECT_TRUE(LogoColor2CLines(s->flashcolor, 24).isEmpty()) << "the colour image has 24 logos";
    EXPECT_TRUE(LogoColor2CLines(s->flashcolor, -1).isEmpty());
}

TEST(LogoColor2C, FullSizeLogoCompilesAndHoldsItsBytesRowByRow) {
    const QString cc = QStandardPaths::findExecutable(QStringLiteral("cc"));
    if (cc.isEmpty()) GTEST_SKIP() << "no C compiler";
    auto s = test::newImages();
    slogocolor& slot = s->flashcolor.logo[7];
    // Every byte of all three planes differs by position, so swapping rows and columns would
    // change the checksum.
    for (int i = 0; i < 1024; ++i) {
        slot.dataR[i] = std::uint8_t(i * 7);
        slot.dataG[i] = std::uint8_t(i >> 2);
        slot.dataB[i] = std::uint8_t(255 - i % 251);
    }
    const QStringList lines = LogoColor2CLines(s->flashcolor, 7);
    QTemporaryDir dir;
    QFile src(dir.filePath(QStringLiteral("logo.c")));
    ASSERT_TRUE(src.open(QIODevice::WriteOnly));
    src.write("#include <stdio.h>\n");
    src.write(lines.join(u'\n').toLatin1());
    // Element [y][c] must be byte c of row y of each plane.
    src.write("\nint main(void) {\n"
              "    unsigned long sum = 0;\n"
              "    for (int y = 0; y < 64; ++y)\n"
              "        for (int c = 0; c < 16; ++c)\n"
              "            sum = sum * 31 + LogoR[y][c] + 3u * LogoG[y][c] + 7u * LogoB[y][c];\n"
              "    printf(\"%lu %zu\", sum, sizeof LogoR + sizeof LogoG + sizeof LogoB);\n"
              "    return 0;\n"
              "}\n");
    src.close();
    // Standard C; the rows carry no inner braces (brace elision), which -Wall would note.
    QProcess build;
    // Warnings are errors, except missing braces, so any non-standard or sloppy output fails the
    // build.
    build.start(cc, {QStringLiteral("-std=c99"), QStringLiteral("-pedantic-errors"), QStringLiteral("-Wall"),
                     QStringLiteral("-Wextra"), QStringLiteral("-Wno-missing-braces"), QStringLiteral("-Werror"),
                     src.fileName(), QStringLiteral("-o"), dir.filePath(QStringLiteral("logo"))});
    ASSERT_TRUE(build.waitForFinished(60000));
    ASSERT_EQ(build.exitCode(), 0) << build.readAllStandardError().toStdString();
    QProcess run;
    run.start(dir.filePath(QStringLiteral("logo")), {});
    ASSERT_TRUE(run.waitForFinished(10000));
    // The same checksum is computed here from the column-major planes. 3072 is 3 planes of 64 by
    // 16 bytes.
    unsigned long sum = 0;
    for (int y = 0; y < 64; ++y)
        for (int c = 0; c < 16; ++c)
            sum = sum * 31 + slot.dataR[c * 64 + y] + 3u * slot.dataG[c * 64 + y] + 7u * slot.dataB[c * 64 + y];
    EXPECT_EQ(run.readAllStandardOutput().toStdString(), std::to_string(sum) + " 3072");
}

// --- BMP -----------------------------------------------------------------------------------

TEST(LogoBitmap, TwentyFourBitPictureOfTheSlotInScreenColours) {
    struct Case {
        ColorMode mode;
        TColor lit;
    };
    // TColor keeps red in the low byte, as colourAt below shows. Mono lights white, dual lights
    // red plus green, and colour lights red plus blue.
    for (const Case& c : {Case{kModeMono, 0xFFFFFF}, Case{kModeDual, 0x00FFFF}, Case{kModeColor, 0xFF00FF}}) {
        auto s = test::newImages(c.mode);
        withActiveImage(*s, [&](auto& img) {
            auto& slot = img.logo[4];
            slot.sizeX = 100;
            slot.sizeY = 40;
            // planesOf yields each plane of the slot. In colour mode, plane 1 (green) is skipped,
            // so the pixel comes out red plus blue.
            const auto planes = planesOf(slot);
            for (std::size_t p = 0; p < planes.size(); ++p)
                if (c.mode != kModeColor || p != 1) setLogoBit(planes[p], 99, 39);  // colour: red + blue
        });
        const Result<QByteArray> bmp = logoBitmapFile(*s, 4);
        ASSERT_TRUE(bmp) << bmp.error().toStdString();
        const QByteArray& file = *bmp;
        ASSERT_GT(file.size(), 54);
        EXPECT_EQ(file.left(2), "BM");
        // Byte 28 is the bit-count field of a BMP's info header.
        EXPECT_EQ(std::uint8_t(file[28]), 24) << "bits per pixel";
        const QImage back = QImage::fromData(file, "BMP");
        ASSERT_EQ(back.size(), QSize(100, 40));
        EXPECT_EQ(toTColor(back.pixel(99, 39)), c.lit);
        // Unlit pixels must be black.
        EXPECT_EQ(toTColor(back.pixel(0, 0)), 0u);
    }
    auto s = test::newImages();
    // A height of zero gives an error result rather than an empty picture.
    s->flashcolor.logo[0].sizeY = 0;
    EXPECT_FALSE(logoBitmapFile(*s, 0)) << "a slot without pixels gives no file";
}

// --- GIF -----------------------------------------------------------------------------------

TEST(GifAnimation, FiveFramesReadBackAsFiveImagesWithoutExtensions) {
    auto s = test::newImages(kModeColor);
    sanimcolor& slot = s->flashcolor.anim[2];
    slot.sizeX = 40;
    slot.sizeY = 20;
    slot.frames = 5;
    slot.rate = 3;
    // Frame f lights pixel (f, f) red and pixel (39, 19 - f) in a colour of its own.
    const TColor colours[5] = {0x00FF00, 0xFF0000, 0xFFFFFF, 0x00FFFF, 0xFFFF00};
    for (int f = 0; f < 5; ++f) {
        // Every frame lights its own diagonal pixel in red, read back as 0x0000FF.
        setFrameBit(slot.dataR, f, f, f);
        for (int ch = 0; ch < 3; ++ch)
            if ((colours[f] >> (8 * ch)) & 0xFF)
                setFrameBit(ch == 0 ? slot.dataR : ch == 1 ? slot.dataG : slot.dataB, f, 39, 19 - f);
    }
    // Index 5 is a sixth frame, which must not be exported when the count is 5.
    setFrameBit(slot.dataG, 5, 0, 0);  // frame 6 lies beyond the count

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.gif"));
    // An empty error text means success.
    ASSERT_EQ(SaveGifAnimation(*s, 2, 5, QSize(40, 20), path).error(), QString());

    int err = 0;
    GifFileType* gif = DGifOpenFileName(QFile::encodeName(path).constData(), &err);
    ASSERT_NE(gif, nullptr) << GifErrorString(err);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->SWidth, 40);
    EXPECT_EQ(gif->SHeight, 20);
    ASSERT_EQ(gif->ImageCount, 5);
    EXPECT_EQ(gif->ExtensionBlockCount, 0) << "no loop block";
    ASSERT_NE(gif->SColorMap, nullptr);
    auto colourAt = [&](const SavedImage& si, int x, int y) {
        // RasterBits holds one colour-map index per pixel, row by row.
        const int k = si.RasterBits[y * si.ImageDesc.Width + x];
        const GifColorType& c = gif->SColorMap->Colors[k];
        // Rebuilds a TColor in red-low order from the global colour map entry.
        return TColor(c.Red) | (TColor(c.Green) << 8) | (TColor(c.Blue) << 16);
    };
    for (int f = 0; f < 5; ++f) {
        const SavedImage& si = gif->SavedImages[f];
        EXPECT_EQ(si.ExtensionBlockCount, 0) << "no delay or transparency";
        EXPECT_EQ(si.ImageDesc.Left, 0);
        EXPECT_EQ(si.ImageDesc.Top, 0);
        ASSERT_EQ(si.ImageDesc.Width, 40);
        ASSERT_EQ(si.ImageDesc.Height, 20);
        int lit = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) lit += colourAt(si, x, y) != 0;
        // Exactly two lit pixels per frame show that frames neither overlap nor carry stray bits.
        EXPECT_EQ(lit, 2) << "frame " << f;
        EXPECT_EQ(colourAt(si, f, f), 0x0000FFu);
        EXPECT_EQ(colourAt(si, 39, 19 - f), colours[f]);
    }
    DGifCloseFile(gif, &err);
}

TEST(GifAnimation, ScreenOfThePictureSizeAndFrameCountLimits) {
    auto s = test::newImages(kModeMono);
    sanim& slot = s->flashMono.anim[0];
    slot.sizeX = 64;
    slot.sizeY = 32;
    setFrameBit(slot.data, 0, 63, 31);
    // A screen smaller than the frame cuts it; a larger one shows black around it.
    const auto cut = animationFrames(*s, 0, 1, QSize(16, 8));
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].size(), QSize(16, 8));
    const auto wide = animationFrames(*s, 0, 1, QSize(64, 32));
    EXPECT_EQ(getPixel(wide[0], 63, 31), 0xFFFFFFu);
    // A count of zero still gives one frame, and 99 is capped at 50.
    EXPECT_EQ(animationFrames(*s, 0, 0, QSize(64, 32)).size(), 1u);
    EXPECT_EQ(animationFrames(*s, 0, 99, QSize(64, 32)).size(), 50u);
    EXPECT_TRUE(animationFrames(*s, 30, 1, QSize(64, 32)).empty()) << "mono has 30 slots";

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.gif"));
    // The existing file must survive both failed exports, one for an out-of-range slot and one for
    // a zero-width screen.
    ASSERT_TRUE(test::writeAll(path, QByteArray("old")));
    EXPECT_FALSE(SaveGifAnimation(*s, 30, 1, QSize(64, 32), path).error().isEmpty());
    EXPECT_FALSE(SaveGifAnimation(*s, 0, 1, QSize(0, 32), path).error().isEmpty());
    EXPECT_EQ(readAll(path), "old") << "a failed export leaves the old file";
}
