/*
 * Checks the C source that FontGenerator::FontToText writes for one font bank of the active image.
 * The source holds a maker comment, typedefs, the s/X/_ macros that build each row from its pixel
 * marks, Start/End/Height constants, a widths array and a glyph row array. Each call sets FontSize
 * and FontSelect, then picks the code range with rgPrzedzialClick, and only then runs FontToText
 * on the image set. Expected lines are built apart from the generator, from glyphPixel and the
 * bank's widths. One test also feeds the text to the system C compiler to check the arrays it
 * defines.
 */
#include "fonts/fontctext.h"

#include "fonts/fontbank.h"
#include "support/newimages.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace vorn;

namespace {

// Expected first and last line of every generated text; tests compare it character for character.
const QString kMaker = QStringLiteral("//www.tesmira.example import fonts from VORN Manager");

// Splits the generated text into lines. The text must end with a newline, which leaves an empty
// last element that is dropped: "a\nb\n" gives "a", "b", "" and then "a", "b".
QStringList linesOf(const QString& text) {
    EXPECT_TRUE(text.endsWith(u'\n'));
    QStringList l = text.split(u'\n');
    l.removeLast();
    return l;
}

template <class Font>
void fillBank(Font& f, unsigned seed) {
    // The generator is seeded, so the same seed gives the same bank and a failing run can be
    // repeated. Widths fall in 0..N+1 (for N = 16 that is rnd() % 18), so widths above the cell
    // size are exercised too.
    std::mt19937_64 rnd(seed);
    constexpr int N = FontTraits<Font>::N;
    for (int g = 0; g < 256; ++g) {
        f.width[g] = static_cast<std::uint8_t>(rnd() % (N + 2));
        for (int y = 0; y < N; ++y) setGlyphRow(f, g, y, rnd());
    }
    // sizeY is set to the cell size, so a filled bank prints all N rows unless a test lowers it
    // afterwards.
    f.sizeY = N;
}

// The row line written independently of the generator: one mark per pixel, left to right.
template <class Font>
QString rowLine(const Font& f, int g, int y) {
    // Each mark closes one of the s macro's opening parentheses and doubles the value, adding one
    // for X, so the leftmost pixel becomes the highest bit. For two pixels "X _" the row reads
    // ((0)*2+1)*2 = 2.
    QString s = QStringLiteral("\ts");
    for (int x = 0; x < FontTraits<Font>::N; ++x)
        s += glyphPixel(f, g, x, y) ? QStringLiteral(" X") : QStringLiteral(" _");
    return s + QStringLiteral(" ,");
}

struct FontCTextTest : ::testing::Test {
    // A fresh image set in colour mode. bank2 below refers to the colour image's second 16x16
    // bank, the one FontSelect = 1 exports with the suffix _2.
    std::unique_ptr<FlashState> s = test::newImages(kModeColor);
    FontGenerator gen;
    sfont16& bank2 = s->flashcolor.font16[1];

    // Exports 16x16 bank 1 over the range of the given item, which MenuTagsAndRanges checks: 0 is
    // 0..255, 1 is 0..127 and 2 is 32..127. The item is applied before FontToText runs.
    QStringList text16(int rangeItem) {
        gen.FontSize = 16;
        gen.FontSelect = 1;
        gen.rgPrzedzialClick(rangeItem);
        return linesOf(gen.FontToText(*s));
    }
    // Widths lines: from the widths header to the line before the blank one.
    static QStringList widthLines(const QStringList& l) {
        const qsizetype head = l.indexOf(QRegularExpression(QStringLiteral("^const uint8_t Widths.*")));
        // Takes the lines from just after the header up to the first empty line after it. With the
        // header at index 13 and the blank at 24, mid(14, 10) returns the ten width lines.
        return l.mid(head + 1, l.indexOf(QString(), head) - head - 1);
    }
};

}  // namespace

TEST_F(FontCTextTest, Bank2Of16x16From32To127LineForLine) {
    fillBank(bank2, 7);
    // Widths are replaced by (i * 7) % 23 so their values are known: glyph 32 gives 224 % 23 = 17
    // and glyph 33 gives 1, the first two numbers of the array.
    for (int i = 0; i < 256; ++i) bank2.width[i] = static_cast<std::uint8_t>((i * 7) % 23);

    QStringList want{
        kMaker,
        "#include <stdint.h>",
        "typedef uint32_t  u32;",
        "typedef uint16_t u16;",
        "typedef uint8_t  u8;",
        "#define s ((((((((((((((((0u",
        "#define X )*2+1",
        "#define _ )*2",
        "",
        "const uint8_t StartFont16x16_2 = 32;",
        "const uint8_t EndFontFont16x16_2 = 127;",
        "const uint8_t HeightFont16x16_2 = 16;",
        "",
        "const uint8_t WidthsFont16x16_2[96] = {",
        "\t17, 1, 8,15,22, 6,13,20, 4,11,\t// 0",
        "\t18, 2, 9,16, 0, 7,14,21, 5,12,\t// 10",
        "\t19, 3,10,17, 1, 8,15,22, 6,13,\t// 20",
        "\t20, 4,11,18, 2, 9,16, 0, 7,14,\t// 30",
        "\t21, 5,12,19, 3,10,17, 1, 8,15,\t// 40",
        "\t22, 6,13,20, 4,11,18, 2, 9,16,\t// 50",
        "\t 0, 7,14,21, 5,12,19, 3,10,17,\t// 60",
        "\t 1, 8,15,22, 6,13,20, 4,11,18,\t// 70",
        "\t 2, 9,16, 0, 7,14,21, 5,12,19,\t// 80",
        "\t 3,10,17, 1, 8,15 };\t// 90",
        "",
        "const uint16_t Font16x16_2[96][16] = {{",
    };
    // Each glyph block is a position comment, its 16 row lines and a separator; the last block
    // closes the array with }}; instead of },{.
    for (int i = 32; i <= 127; ++i) {
        // Backslash and DEL are written quoted as C escapes; every other code in 32..126 appears
        // as itself.
        const QString ch = i == 92    ? QStringLiteral("'\\\\'")
                           : i == 127 ? QStringLiteral("'\\x7F'")
                                      : QString(QChar(i));
        want << QStringLiteral("\t// Pos: %1 ASCII: %2").arg(i).arg(ch);
        for (int y = 0; y < 16; ++y) want << rowLine(bank2, i, y);
        want << (i == 127 ? QStringLiteral("}};") : QStringLiteral("},{"));
    }
    want << QString() << kMaker;

    const QStringList got = text16(2);
    // The sizes are compared first, so a missing or extra line stops the test before the indexed
    // loop could read past the end of either list.
    ASSERT_EQ(got.size(), want.size());
    for (qsizetype i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], want[i]) << "line " << i;
    // The generator worked on its own copy of the chosen bank.
    EXPECT_EQ(std::memcmp(&gen.copies().Font16, &bank2, sizeof bank2), 0);
}

TEST_F(FontCTextTest, HeightFollowsSizeYUpToTheCellSize) {
    struct Case {
        std::uint8_t sizeY;
        int rows;
    };
    // Each case uses sizeY as the fill seed, then sets sizeY again because fillBank overwrites it
    // with 16. Heights up to 16 are printed as they are; larger ones are capped at the 16-row
    // cell, so 17 and 255 both give 16.
    for (const Case c : {Case{12, 12}, Case{16, 16}, Case{17, 16}, Case{255, 16}}) {
        fillBank(bank2, c.sizeY);
        bank2.sizeY = c.sizeY;
        const QStringList l = text16(2);
        const QString h = QString::number(c.rows);
        EXPECT_TRUE(l.contains("const uint8_t HeightFont16x16_2 = " + h + ";")) << c.sizeY;
        EXPECT_TRUE(l.contains("const uint16_t Font16x16_2[96][" + h + "] = {{")) << c.sizeY;
        // Glyph 33: its comment line, then exactly `rows` row lines (the top ones), then the separator.
        const qsizetype at = l.indexOf(QStringLiteral("\t// Pos: 33 ASCII: !"));
        ASSERT_GE(at, 0);
        for (int y = 0; y < c.rows; ++y) EXPECT_EQ(l[at + 1 + y], rowLine(bank2, 33, y)) << c.sizeY << " row " << y;
        // The separator directly after the expected rows shows that rows beyond the height are
        // left out, for example rows 12..15 at a height of 12.
        EXPECT_EQ(l[at + 1 + c.rows], "},{") << c.sizeY;
    }
}

TEST_F(FontCTextTest, WidthLinesOfEachRange) {
    struct Case {
        int item;
        int from, end;
        int fullLines;
        QString last;
    };
    // All widths are 3, so every full line has the same text and only the counts and the last line
    // tell the ranges apart.
    for (int i = 0; i < 256; ++i) bank2.width[i] = 3;
    // There are ten widths per line: 256 widths give 25 full lines and a last line of 6, 128 give
    // 12 and 8, and 96 give 9 and 6. The last line ends with }; and its comment gives the array
    // index of its first value.
    const Case cases[] = {
        {0, 0, 255, 25, "\t 3, 3, 3, 3, 3, 3 };\t// 250"},
        {1, 0, 127, 12, "\t 3, 3, 3, 3, 3, 3, 3, 3 };\t// 120"},
        {2, 32, 127, 9, "\t 3, 3, 3, 3, 3, 3 };\t// 90"},
    };
    for (const Case& c : cases) {
        const QStringList l = text16(c.item);
        EXPECT_TRUE(l.contains(QStringLiteral("const uint8_t StartFont16x16_2 = %1;").arg(c.from))) << c.item;
        EXPECT_TRUE(l.contains(QStringLiteral("const uint8_t EndFontFont16x16_2 = %1;").arg(c.end))) << c.item;
        const int count = c.end - c.from + 1;
        EXPECT_TRUE(l.contains(QStringLiteral("const uint8_t WidthsFont16x16_2[%1] = {").arg(count))) << c.item;
        const QStringList w = widthLines(l);
        ASSERT_EQ(w.size(), c.fullLines + 1) << c.item;
        for (int k = 0; k < c.fullLines; ++k)
            EXPECT_EQ(w[k], QStringLiteral("\t 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,\t// %1").arg(10 * k)) << c.item;
        EXPECT_EQ(w.last(), c.last) << c.item;
        // There is one separator between each pair of glyph blocks and a single closing line, so
        // the glyph array has exactly as many blocks as the range has codes.
        EXPECT_EQ(l.count(QStringLiteral("},{")), count - 1) << c.item;
        EXPECT_EQ(l.count(QStringLiteral("}};")), 1) << c.item;
    }
}

// Widths are right aligned in two columns. A three-digit width such as 100 or 255 is written in
// full and widens only its own field.
TEST_F(FontCTextTest, WidthsTakeTwoColumnsAtLeast) {
    const std::uint8_t widths[] = {7, 17, 0, 100, 255};
    for (int i = 0; i < 5; ++i) bank2.width[32 + i] = widths[i];
    for (int i = 5; i < 10; ++i) bank2.width[32 + i] = 1;
    EXPECT_EQ(widthLines(text16(2)).first(), "\t 7,17, 0,100,255, 1, 1, 1, 1, 1,\t// 0");
}

// Each line stays one complete comment: no raw control character, no backslash at its end.
TEST_F(FontCTextTest, GlyphCommentLines) {
    // The full 0..255 range puts every code's comment line in the text.
    const QStringList l = text16(0);
    // Control codes get C escapes: named ones for 0, tab, newline and carriage return, and \x with
    // two hex digits for the rest, including DEL and 0x80..0x9F. Code 26 gets no ASCII part at
    // all. Space and the single quote are written raw, backslash is quoted and doubled, and codes
    // from 0xA0 appear as their Latin-1 character.
    const std::pair<int, QString> cases[] = {
        {26, "\t// Pos: 26"},
        {65, "\t// Pos: 65 ASCII: A"},
        {92, "\t// Pos: 92 ASCII: '\\\\'"},
        {0, "\t// Pos: 0 ASCII: '\\0'"},
        {9, "\t// Pos: 9 ASCII: '\\t'"},
        {10, "\t// Pos: 10 ASCII: '\\n'"},
        {13, "\t// Pos: 13 ASCII: '\\r'"},
        {27, "\t// Pos: 27 ASCII: '\\x1B'"},
        {31, "\t// Pos: 31 ASCII: '\\x1F'"},
        {32, "\t// Pos: 32 ASCII:  "},
        {39, "\t// Pos: 39 ASCII: '"},
        {127, "\t// Pos: 127 ASCII: '\\x7F'"},
        {133, "\t// Pos: 133 ASCII: '\\x85'"},
        {159, "\t// Pos: 159 ASCII: '\\x9F'"},
        {163, QStringLiteral("\t// Pos: 163 ASCII: ") + QChar(0x00A3)},
        {255, QStringLiteral("\t// Pos: 255 ASCII: ") + QChar(0x00FF)},
    };
    for (const auto& [code, line] : cases) {
        // The pattern needs a space or the end of the line after the number, so a search for Pos:
        // 1 does not match the lines of code 10 or 100.
        const qsizetype at = l.indexOf(QRegularExpression(QStringLiteral("^\t// Pos: %1( .*)?$").arg(code)));
        ASSERT_GE(at, 0) << code;
        EXPECT_EQ(l[at], line) << code;
    }
    for (const QString& line : l) {
        // In C a backslash at the end of a line joins the next line to it, which would turn the
        // following row line into part of this comment.
        EXPECT_FALSE(line.endsWith(u'\\')) << line.toStdString();
        for (QChar c : line)
            EXPECT_TRUE(c == u'\t' || (c >= u' ' && c != QChar(0x7F) && (c < QChar(0x80) || c >= QChar(0xA0))));
    }
}

// Every range item ends with a blank line followed by the maker comment.
TEST_F(FontCTextTest, FirstAndLastLineAreTheMakerComment) {
    for (int item = 0; item < 3; ++item) {
        const QStringList l = text16(item);
        EXPECT_EQ(l.first(), kMaker);
        EXPECT_EQ(l.last(), kMaker);
        EXPECT_EQ(l[l.size() - 2], QString());
    }
}

TEST_F(FontCTextTest, EachSizeHasItsNamesTypesAndMarks) {
    struct Case {
        int size, bank;
        QStringList typedefs;
        QString define, glyphs;
    };
    const QStringList three{"typedef uint32_t  u32;", "typedef uint16_t u16;", "typedef uint8_t  u8;"};
    // The s macro opens one parenthesis per column, and its zero literal carries the suffix that
    // fits the row type: none for 8, u for 16, ul for 32 and ull for 64. Only the 64-pixel text
    // adds a u64 typedef. Names use the bank index plus one, so bank 7 of 8x8 becomes Font8x8_8.
    const Case cases[] = {
        {8, 7, three, "#define s ((((((((0", "const uint8_t Font8x8_8[256][8] = {{"},
        {32, 0, three, "#define s " + QString(32, u'(') + "0ul", "const uint32_t Font32x32_1[256][32] = {{"},
        {64,
         1,
         {"typedef uint64_t u64;", "typedef uint32_t u32;", "typedef uint16_t u16;", "typedef uint8_t  u8;"},
         "#define s " + QString(64, u'(') + "0ull",
         "const uint64_t Font64x64_2[256][64] = {{"},
    };
    for (const Case& c : cases) {
        gen.FontSize = c.size;
        gen.FontSelect = c.bank;
        gen.rgPrzedzialClick(0);
        const QStringList l = linesOf(gen.FontToText(*s));
        const QString name = QStringLiteral("Font%1x%1_%2").arg(c.size).arg(c.bank + 1);
        EXPECT_EQ(l.mid(2, c.typedefs.size()), c.typedefs) << c.size;
        EXPECT_EQ(l[2 + c.typedefs.size()], c.define) << c.size;
        EXPECT_TRUE(l.contains("const uint8_t Start" + name + " = 0;")) << c.size;
        EXPECT_TRUE(l.contains("const uint8_t EndFont" + name + " = 255;")) << c.size;
        EXPECT_TRUE(l.contains(QStringLiteral("const uint8_t Height%1 = %2;").arg(name).arg(c.size))) << c.size;
        EXPECT_TRUE(l.contains("const uint8_t Widths" + name + "[256] = {")) << c.size;
        EXPECT_TRUE(l.contains(c.glyphs)) << c.size;
        // Row 0 of glyph 0 is expected to be blank in a fresh image, so it reads s followed by one
        // _ per column.
        const qsizetype at = l.indexOf(QStringLiteral("\t// Pos: 0 ASCII: '\\0'"));
        ASSERT_GE(at, 0);
        EXPECT_EQ(l[at + 1], "\ts" + QStringLiteral(" _").repeated(c.size) + " ,") << c.size;
    }
}

TEST_F(FontCTextTest, TextComesFromTheActiveImageAsItIsNow) {
    // The same glyph row differs between the mono and colour images, so the printed row shows
    // which image was read. 0x81 lights the two outer pixels and 0x60 the second and third from
    // the left.
    setGlyphRow(s->flashMono.font8[2], 65, 0, 0x60);
    setGlyphRow(s->flashcolor.font8[2], 65, 0, 0x81);
    gen.FontSize = 8;
    gen.FontSelect = 2;
    gen.rgPrzedzialClick(2);
    auto row0 = [&] {
        const QStringList l = linesOf(gen.FontToText(*s));
        return l[l.indexOf(QStringLiteral("\t// Pos: 65 ASCII: A")) + 1];
    };
    EXPECT_EQ(row0(), "\ts X _ _ _ _ _ _ X ,");
    // After the switch to mono, the next export shows the mono row without another
    // rgPrzedzialClick, and copies() then holds the mono bank.
    s->setColorMode(kModeMono);
    EXPECT_EQ(row0(), "\ts _ X X _ _ _ _ _ ,");
    EXPECT_EQ(std::memcmp(&gen.copies().Fonty.font8[2], &s->flashMono.font8[2], sizeof(sfont8)), 0);
    // A later change to the mono bank appears in the following export, so the text is taken from
    // the image on each call. 0x01 lights only the rightmost pixel.
    setGlyphRow(s->flashMono.font8[2], 65, 0, 0x01);
    EXPECT_EQ(row0(), "\ts _ _ _ _ _ _ _ X ,");
}

TEST(FontCText, MenuTagsAndRanges) {
    struct Case {
        int tag, size, bank;
    };
    // For 16, 32 and 64 the tag is the size times ten plus the 1-based bank, so 164 = 16 * 10 + 4
    // gives bank index 3. The 8x8 banks use tags 1 to 8 directly.
    const Case cases[] = {
        {1, 8, 0},
        {8, 8, 7},
        {161, 16, 0},
        {164, 16, 3},
        {321, 32, 0},
        {322, 32, 1},
        {641, 64, 0},
        {642, 64, 1},
        // Tags no menu item has: a bank the size lacks, or no size at all, falls back to 8x8 bank 1.
        {0, 8, 0},
        {9, 8, 0},
        {99, 8, 0},
        {165, 8, 0},
        {169, 8, 0},
        {323, 8, 0},
        {649, 8, 0},
        {100, 8, 0},
        {650, 8, 0},
        {-5, 8, 0},
    };
    for (const Case& c : cases) {
        const FontExportTarget t = decodeExpFntTag(c.tag);
        EXPECT_EQ(t.FontSize, c.size) << c.tag;
        EXPECT_EQ(t.FontSelect, c.bank) << c.tag;
    }

    // A new generator starts on the full 0..255 range. The items are then applied in the order 2,
    // 1, 0, so each one changes the range from a different previous one.
    FontGenerator g;
    EXPECT_EQ(std::pair(g.FontFrom, g.FontEnd), std::pair(0, 255));
    const std::pair<int, int> ranges[] = {{0, 255}, {0, 127}, {32, 127}};
    for (int item : {2, 1, 0}) {
        g.rgPrzedzialClick(item);
        EXPECT_EQ(std::pair(g.FontFrom, g.FontEnd), ranges[item]) << item;
    }

    // Maska64 gives 1 shifted left by the index, and 0 for an index outside 0..63 such as 64 or
    // -1.
    EXPECT_EQ(Maska64(0), 1u);
    EXPECT_EQ(Maska64(5), 32u);
    EXPECT_EQ(Maska64(63), 0x8000000000000000u);
    EXPECT_EQ(Maska64(64), 0u);
    EXPECT_EQ(Maska64(-1), 0u);
}

// The text of every size, all 256 glyphs, built by the system's C compiler: the arrays must
// hold the bank's widths and rows.
TEST_F(FontCTextTest, CompiledTextHoldsTheBank) {
    // The first of cc, gcc and clang found on PATH is used; if none is found the test is skipped,
    // not failed.
    QString cc;
    for (const char* name : {"cc", "gcc", "clang"})
        if (cc = QStandardPaths::findExecutable(QLatin1String(name)); !cc.isEmpty()) break;
    if (cc.isEmpty()) GTEST_SKIP() << "no C compiler (cc, gcc or clang) on PATH";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    // Fills the bank from a seed equal to its size and exports all 256 codes. The text is then
    // compiled with a small main that prints the constants, every width and every row, one number
    // per line.
    auto check = [&](auto& bank, int size, int bankIndex) {
        SCOPED_TRACE(size);
        fillBank(bank, static_cast<unsigned>(size));
        // Glyph rows with only the leftmost or only the rightmost pixel, and all lit.
        setGlyphRow(bank, 92, 0, std::uint64_t{1} << (size - 1));
        setGlyphRow(bank, 92, 1, 1);
        setGlyphRow(bank, 92, 2, ~std::uint64_t{0});
        gen.FontSize = size;
        gen.FontSelect = bankIndex;
        // Item 0 selects 0..255, so the program must print Start 0, End 255 and 256 widths.
        gen.rgPrzedzialClick(0);
        const QString name = QStringLiteral("Font%1x%1_%2").arg(size).arg(bankIndex + 1);
        // NAME is replaced by the bank's name. sizeof gives the array lengths, so the printed
        // counts come from the arrays the generator declared.
        const QString main = QStringLiteral(R"(
#include <stdio.h>
int main(void) {
    unsigned g, y;
    printf("%u %u %u\n", (unsigned)StartNAME, (unsigned)EndFontNAME, (unsigned)HeightNAME);
    for (g = 0; g < sizeof WidthsNAME; ++g) printf("%u\n", (unsigned)WidthsNAME[g]);
    for (g = 0; g < sizeof NAME / sizeof NAME[0]; ++g)
        for (y = 0; y < sizeof NAME[0] / sizeof NAME[0][0]; ++y) printf("%llu\n", (unsigned long long)NAME[g][y]);
    return 0;
}
)")
                                 .replace(QStringLiteral("NAME"), name);
        const QString source = dir.filePath(name + ".c"), program = dir.filePath(name);
        {
            QFile f(source);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write((gen.FontToText(*s) + main).toUtf8());
        }
        QProcess build;
        build.setProcessChannelMode(QProcess::MergedChannels);
        // Strict C99 with warnings as errors means any warning on the generated text fails the
        // build, and the merged compiler output is shown when it does.
        build.start(cc, {"-std=c99", "-Wall", "-Wextra", "-pedantic-errors", "-Werror", "-o", program, source});
        ASSERT_TRUE(build.waitForFinished(120000));
        ASSERT_EQ(build.exitCode(), 0) << build.readAll().toStdString();

        QProcess run;
        run.start(program);
        ASSERT_TRUE(run.waitForFinished(60000));
        ASSERT_EQ(run.exitCode(), 0);
        // Empty parts are skipped, which also drops the empty piece after the final newline.
        const QStringList out = QString::fromLatin1(run.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        // The output has one line of constants, 256 widths and one line per row: for size 8 that
        // is 1 + 256 + 2048 = 2305 lines.
        ASSERT_EQ(out.size(), 1 + 256 + 256 * size);
        EXPECT_EQ(out[0], QStringLiteral("0 255 %1").arg(size));
        for (int g = 0; g < 256; ++g) ASSERT_EQ(out[1 + g].toUInt(), bank.width[g]) << g;
        for (int g = 0; g < 256; ++g)
            for (int y = 0; y < size; ++y)
                ASSERT_EQ(out[257 + g * size + y].toULongLong(), glyphRow(bank, g, y)) << g << " " << y;
    };
    // One colour bank of each size is checked, each with a different bank index. The fixture's
    // generator is reused, so each call sets size, bank and range again.
    check(s->flashcolor.font8[5], 8, 5);
    check(s->flashcolor.font16[3], 16, 3);
    check(s->flashcolor.font32[1], 32, 1);
    check(s->flashcolor.font64[0], 64, 0);
}
