/*
 * Tests reading and writing the raw font bytes of the active image. readIntoLeadingBytes copies a
 * file over the start of a byte span from activeBankBytes or activeBankArrayBytes, stopping at the
 * shorter of the two; a failed read leaves the span unchanged. writeAllFontsFile and
 * readAllFontsFile move every font bank of the active image as one 393288-byte file. A file of any
 * other size reads as a value with wrongSize set and leaves the image unchanged, while a missing
 * file gives an error.
 */
#include "fonts/fontfiles.h"

#include "fonts/glyphedit.h"
#include "support/filebytes.h"
#include "support/newimages.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace vorn;

namespace {

// Writes the bytes to a file of that name inside the temporary folder and returns its path.
QString fileWith(const QTemporaryDir& dir, const QString& name, const std::vector<std::uint8_t>& bytes) {
    return test::fileWith(dir.filePath(name), bytes);
}

// Takes a snapshot of a span, since the span itself views the live image bytes.
std::vector<std::uint8_t> copyOf(std::span<const std::uint8_t> b) { return {b.begin(), b.end()}; }

}  // namespace

TEST(FontFiles, ShortBankFileReplacesOnlyItsLeadingBytes) {
    QTemporaryDir dir;
    auto s = test::newImages(kModeColor);
    const auto bank = activeBankBytes(*s, 1, 1);
    const auto before = copyOf(bank);
    const QString path = fileWith(dir, QStringLiteral("short.f16"), std::vector<std::uint8_t>(100, 0xA5));
    EXPECT_EQ(readIntoLeadingBytes(path, bank).error(), QString());
    // language, sizeX, sizeY and the first 97 widths; the rest stays.
    EXPECT_EQ(s->flashcolor.font16[1].sizeY, 0xA5);
    // After the three header bytes, width[96] sits at byte 99, the last of the 100 written, and
    // width[97] at byte 100 keeps its old value.
    EXPECT_EQ(s->flashcolor.font16[1].width[96], 0xA5);
    EXPECT_EQ(s->flashcolor.font16[1].width[97], before[100]);
    EXPECT_TRUE(std::equal(before.begin() + 100, before.end(), bank.begin() + 100));
}

TEST(FontFiles, LongAllBanksFileIsCutAndAShortOneFillsBanksInOrder) {
    QTemporaryDir dir;
    auto s = test::newImages(kModeMono);
    const auto array = activeBankArrayBytes(*s, 1);  // four 16x16 banks
    const auto before = copyOf(array);

    // The file holds two whole banks of 9220 bytes plus 10 bytes of the third, filled with i * 7 +
    // 1 so each position has a recognisable value.
    std::vector<std::uint8_t> file(9220 * 2 + 10);
    for (std::size_t i = 0; i < file.size(); ++i) file[i] = std::uint8_t(i * 7 + 1);
    EXPECT_EQ(readIntoLeadingBytes(fileWith(dir, QStringLiteral("a.afb16"), file), array).error(), QString());
    EXPECT_TRUE(std::equal(file.begin(), file.end(), array.begin())) << "banks 0, 1 and the first 10 bytes of 2";
    EXPECT_TRUE(std::equal(before.begin() + file.size(), before.end(), array.begin() + file.size()))
        << "the rest of bank 2 and bank 3 keep their contents";

    // 36880 bytes is the whole four-bank array. The 500 extra bytes are dropped, so bank 3's last
    // key takes the pattern while the 32x32 bank checked next keeps its zero.
    std::vector<std::uint8_t> longFile(36880 + 500, 0x3C);
    EXPECT_EQ(readIntoLeadingBytes(fileWith(dir, QStringLiteral("b.afb16"), longFile), array).error(), QString());
    EXPECT_EQ(s->flashMono.font16[3].key[255], 0x3C3C);
    EXPECT_EQ(s->flashMono.font32[0].language, 0) << "nothing beyond the array is written";
}

TEST(FontFiles, FailedReadChangesNothing) {
    QTemporaryDir dir;
    auto s = test::newImages(kModeDual);
    // Both a missing path and a folder path must return an error text and leave the bank's bytes
    // as they were.
    const auto bank = activeBankBytes(*s, 3, 0);
    const auto before = copyOf(bank);
    EXPECT_FALSE(readIntoLeadingBytes(dir.filePath(QStringLiteral("missing.f64")), bank).error().isEmpty());
    EXPECT_FALSE(readIntoLeadingBytes(dir.path(), bank).error().isEmpty()) << "a folder is no file";
    EXPECT_TRUE(std::equal(before.begin(), before.end(), bank.begin()));
}

TEST(FontFiles, AllFontsFileRoundTripsEveryBankOfTheActiveImage) {
    QTemporaryDir dir;
    auto s = test::newImages(kModeDual);
    // Padding bytes and one pixel are set in the dual image, so the round trip shows that the file
    // carries pad bytes as well as glyph data.
    s->flashDual.font8[7].pad2563 = 0x11;
    s->flashDual.font64[1].pad259[4] = 0x22;
    setGlyphPixel(s->flashDual.font32[1], 200, 3, 4, true);
    const QString path = dir.filePath(QStringLiteral("all.faf"));
    ASSERT_EQ(writeAllFontsFile(*s, path).error(), QString());
    EXPECT_EQ(QFile(path).size(), 393288);

    auto t = test::newImages(kModeColor);
    // The file is read into a different image set in colour mode, and only its active colour image
    // takes it.
    const Result<ImageRead> r = readAllFontsFile(*t, path);
    ASSERT_TRUE(r && !r->wrongSize);
    const auto written = std::make_unique<sfonts>(), read = std::make_unique<sfonts>();
    copyActiveFontsTo(*s, *written);
    copyActiveFontsTo(*t, *read);
    // The whole font block of both active images must match byte for byte.
    EXPECT_EQ(std::memcmp(written.get(), read.get(), sizeof(sfonts)), 0);
    EXPECT_TRUE(glyphPixel(t->flashcolor.font32[1], 200, 3, 4));
    EXPECT_EQ(t->flashcolor.font8[7].pad2563, 0x11);
    EXPECT_EQ(t->flashMono.font64[1].pad259[4], 0) << "only the active image";
}

TEST(FontFiles, AllFontsFileOfAnyOtherSizeIsRefusedAndChangesNothing) {
    QTemporaryDir dir;
    auto s = test::newImages(kModeColor);
    const auto before = copyOf(activeImageBytes(*s));
    // Files one byte short, one byte long or empty all return a value flagged wrongSize, not an
    // error.
    for (std::size_t size : {std::size_t(393287), std::size_t(393289), std::size_t(0)}) {
        const QString path = fileWith(dir, QStringLiteral("x%1.faf").arg(size), std::vector<std::uint8_t>(size, 0xFF));
        EXPECT_TRUE(readAllFontsFile(*s, path).value().wrongSize) << size;
    }
    const Result<ImageRead> missing = readAllFontsFile(*s, dir.filePath(QStringLiteral("none.faf")));
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.error().isEmpty());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), activeImageBytes(*s).begin()));

    // One of the right size is taken whatever it holds.
    const QString ok = fileWith(dir, QStringLiteral("ok.faf"), std::vector<std::uint8_t>(393288, 0xFF));
    // The contents are not checked, so all-0xFF bytes become sizeY and key values of 0xFF and
    // 0xFFFF.
    const Result<ImageRead> taken = readAllFontsFile(*s, ok);
    EXPECT_TRUE(taken && !taken->wrongSize);
    EXPECT_EQ(s->flashcolor.font16[2].sizeY, 0xFF);
    EXPECT_EQ(s->flashcolor.font64[1].key[255], 0xFFFF);
}
