/*
 * Tests ImportSettings, the table of sfont glyph import records indexed by character code, and its
 * ifnt byte form. Defaults come from RefreshLang for a font type, and presetImport resets every
 * record to the values of a size index. The table then feeds the text chosen for drawing, stepwise
 * adjustments that wrap at their type limits, and face name and style exchange with QFont.
 * ifntBytes writes 256 records of 132 bytes each, and applyIfntBytes reads them back while coping
 * with short, overlong and malformed input.
 */
#include "fonts/importsettings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

using namespace vorn;

namespace {

// Copies the bytes into the vector form that applyIfntBytes takes.
std::vector<std::uint8_t> bytesOf(const QByteArray& a) { return {a.begin(), a.end()}; }

// Fresh settings with the Polish type's signs, the starting point of most cases.
ImportSettings polishDefaults() {
    ImportSettings f;
    RefreshLang(f, kTypePolish);
    return f;
}

}  // namespace

TEST(ImportSettings, DefaultsOfTheFontTypesAndSizePresets) {
    ImportSettings f = polishDefaults();
    EXPECT_EQ(f[65].FontSign, QStringLiteral("A"));
    // Under the Polish type, codes from 128 up to 145 get Polish letters, while 146 falls back to
    // the character of its own code.
    EXPECT_EQ(f[130].FontSign, QStringLiteral("Ę"));
    EXPECT_EQ(f[145].FontSign, QStringLiteral("ż"));
    EXPECT_EQ(f[146].FontSign, QString(QChar(146)));
    EXPECT_EQ(f[0].FontName, QByteArray("verdana"));
    EXPECT_EQ(f[0].FontSize, 13);
    EXPECT_EQ(f[0].SizeX, 8);
    EXPECT_EQ(f[0].PosX, -1);
    EXPECT_EQ(f[0].PosY, -4);
    EXPECT_EQ(f[0].FontCharset, 238);

    RefreshLang(f, kTypeRussian);  // every type but Polish is Standard
    EXPECT_EQ(f[130].FontSign, QString(QChar(130)));

    const struct {
        int sizeIndex, sizeX, posX, posY, points;
    } presets[] = {{0, 7, -1, -1, 7}, {1, 8, -1, -4, 13}, {2, 26, -1, -6, 28}, {3, 40, -1, -12, 48}};
    for (const auto& p : presets) {
        ImportSettings g = polishDefaults();
        // Record 9 is changed in every field a preset resets; checking it together with code 130
        // shows the preset rewrites every record, not just the defaults.
        g[9].Negative = true;
        g[9].FontStyle = kStyleBold;
        g[9].SizeY = 3;
        g[9].FontName = "Serif";
        presetImport(g, p.sizeIndex);
        for (const sfont& s : {g[9], g[130]}) {
            EXPECT_EQ(s.SizeX, p.sizeX) << p.sizeIndex;
            EXPECT_EQ(s.PosX, p.posX);
            EXPECT_EQ(s.PosY, p.posY);
            EXPECT_EQ(s.FontSize, p.points);
            EXPECT_FALSE(s.Negative);
            EXPECT_EQ(s.FontStyle, 0);
            EXPECT_EQ(s.SizeY, 0);
            EXPECT_EQ(s.FontName, QByteArray("verdana"));
        }
        EXPECT_EQ(g[130].FontSign, QString(QChar(130)));  // the presets sign every code with its own character
    }
}

TEST(ImportSettings, PolishTextIgnoresTheSignOfItsCodes) {
    ImportSettings f = polishDefaults();
    f[130].FontSign = QStringLiteral("x");
    f[146].FontSign = QStringLiteral("yz");
    // Under the Polish type, code 130 draws its Polish letter whatever its sign holds, while 146,
    // past that range, draws its sign; with the Standard type, code 130 draws its sign.
    EXPECT_EQ(drawnText(f, 130, kTypePolish), QStringLiteral("Ę"));
    EXPECT_EQ(drawnText(f, 146, kTypePolish), QStringLiteral("yz"));
    EXPECT_EQ(drawnText(f, 130, kTypeStandard), QStringLiteral("x"));
    // GetPL returns the stored sign below 128 and the Polish letter from 128 on.
    EXPECT_EQ(GetPL(f, 127), f[127].FontSign);
    EXPECT_EQ(GetPL(f, 128), QStringLiteral("Ą"));
}

TEST(ImportSettings, AdjustmentsWrapWithoutBounds) {
    sfont f;
    // PosX wraps as a signed byte: 128 steps right from 0 reach -128, and one step left from -128
    // gives 127.
    for (int i = 0; i < 128; ++i) adjust(f, Adjust::StepRight);
    EXPECT_EQ(f.PosX, -128);
    adjust(f, Adjust::StepLeft);
    EXPECT_EQ(f.PosX, 127);
    f.PosY = -128;
    // Step up lowers PosY and step down raises it, and both wrap at the byte limits.
    adjust(f, Adjust::StepUp);
    EXPECT_EQ(f.PosY, 127);
    adjust(f, Adjust::StepDown);
    EXPECT_EQ(f.PosY, -128);

    // FontSize may go below zero. FontSize and SizeX wrap at the int limits instead of being
    // clamped.
    f.FontSize = 1;
    adjust(f, Adjust::FontDown);
    adjust(f, Adjust::FontDown);
    EXPECT_EQ(f.FontSize, -1);
    f.FontSize = INT_MAX;
    adjust(f, Adjust::FontUp);
    EXPECT_EQ(f.FontSize, INT_MIN);
    f.SizeX = INT_MIN;
    adjust(f, Adjust::Narrower);
    EXPECT_EQ(f.SizeX, INT_MAX);
    adjust(f, Adjust::Wider);
    EXPECT_EQ(f.SizeX, INT_MIN);

    adjust(f, Adjust::Negative);
    EXPECT_TRUE(f.Negative);
    adjust(f, Adjust::Negative);
    EXPECT_FALSE(f.Negative);
}

TEST(ImportSettings, FaceNamesAndChosenFonts) {
    // Face names are kept as single bytes. A character with no byte becomes '?', and a
    // 150-character name is cut to kFaceNameMax bytes.
    EXPECT_EQ(faceNameBytes(QStringLiteral("Żółw")), QByteArray("\xAF\xF3\xB3w"));
    EXPECT_EQ(faceNameText(QByteArray("\xAF\xF3\xB3w")), QStringLiteral("Żółw"));
    EXPECT_EQ(faceNameBytes(QStringLiteral("a中b")), QByteArray("a?b"));
    EXPECT_EQ(faceNameBytes(QString(150, u'x')).size(), kFaceNameMax);

    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSize(21);
    chosen.setItalic(true);
    chosen.setStrikeOut(true);
    sfont f = polishDefaults()[5];
    // Only name, size, style bits and the given charset change; PosY keeps the default -4.
    storeChosenFont(f, chosen, 204);
    EXPECT_EQ(f.FontName, QByteArray("DejaVu Serif"));
    EXPECT_EQ(f.FontSize, 21);
    EXPECT_EQ(f.FontStyle, kStyleItalic | kStyleStrikeOut);
    EXPECT_EQ(f.FontCharset, 204);
    EXPECT_EQ(f.PosY, -4);  // offsets stay

    const QFont back = chooserFont(f);
    EXPECT_EQ(back.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(back.pointSize(), 21);
    EXPECT_TRUE(back.italic() && back.strikeOut() && !back.bold() && !back.underline());
}

TEST(IfntFile, RecordBytesAtTheirOffsets) {
    ImportSettings f = polishDefaults();
    f[65].SizeX = 0x01020304;
    f[65].SizeY = -2;
    f[65].PosX = -3;
    f[65].PosY = 5;
    f[65].Negative = true;
    f[65].Rotate = 450;
    f[65].FontSize = 28;
    f[65].FontStyle = kStyleBold | kStyleUnderline;
    const QByteArray file = ifntBytes(f);
    ASSERT_EQ(file.size(), 33792);
    // Each record lies at code * 132; the checks below fix every field's offset and byte order.
    const auto* r = reinterpret_cast<const std::uint8_t*>(file.constData()) + 65 * 132;
    // Byte 0 is Use, which the defaults set to 1.
    EXPECT_EQ(r[0], 1);
    // SizeX is stored as 32 bits, low byte first, and SizeY -2 follows as FE FF FF FF.
    EXPECT_EQ(std::vector<std::uint8_t>(r + 4, r + 8), (std::vector<std::uint8_t>{4, 3, 2, 1}));
    EXPECT_EQ(std::vector<std::uint8_t>(r + 8, r + 12), (std::vector<std::uint8_t>{0xFE, 0xFF, 0xFF, 0xFF}));
    // PosX and PosY take one signed byte each, so -3 becomes 0xFD.
    EXPECT_EQ(r[12], 0xFD);
    EXPECT_EQ(r[13], 5);
    // Negative is at byte 14, Rotate as 16 bits at 16, and FontSize at 20.
    EXPECT_EQ(r[14], 1);
    EXPECT_EQ(r[16] | r[17] << 8, 450);
    EXPECT_EQ(r[20], 28);
    // Byte 24 holds the face name length, 7 for verdana, and the name starts at byte 25.
    EXPECT_EQ(r[24], 7);
    EXPECT_EQ(std::memcmp(r + 25, "verdana", 7), 0);
    // Style bits are at byte 125 and the charset at 126.
    EXPECT_EQ(r[125], kStyleBold | kStyleUnderline);
    EXPECT_EQ(r[126], 238);
    // The sign slot, bytes 128 to 131, holds the sign's code unit 0x41 for "A" and then 0xFF 0xFF.
    EXPECT_EQ(std::vector<std::uint8_t>(r + 128, r + 132), (std::vector<std::uint8_t>{0x41, 0, 0xFF, 0xFF}));
    EXPECT_EQ(r[1] | r[2] | r[3] | r[15] | r[127], 0);  // pad bytes written as zero
}

TEST(IfntFile, RoundTripKeepsSettingsAndOneCharacterSigns) {
    ImportSettings f = polishDefaults();
    f[3].FontName = faceNameBytes(QStringLiteral("Żółw Sans"));
    f[3].PosY = -128;
    f[3].SizeX = INT_MIN;
    f[3].FontCharset = 0;
    f[66].FontSign = QStringLiteral("Ж");
    f[67].FontSign = QStringLiteral("long");  // no room in the file: read back as the default sign
    f[68].FontSign = QStringLiteral("😀");     // two code units: likewise
    const QByteArray file = ifntBytes(f);

    ImportSettings g;
    RefreshLang(g, kTypeStandard);
    g[131].FontSign = QStringLiteral("q");
    // g starts from Standard defaults, so every field checked below must come from the file.
    applyIfntBytes(g, bytesOf(file), kTypePolish);
    EXPECT_EQ(g[3].FontName, f[3].FontName);
    EXPECT_EQ(g[3].PosY, -128);
    EXPECT_EQ(g[3].SizeX, INT_MIN);
    EXPECT_EQ(g[3].FontCharset, 0);
    EXPECT_EQ(g[66].FontSign, QStringLiteral("Ж"));
    EXPECT_EQ(g[67].FontSign, QStringLiteral("C"));
    EXPECT_EQ(g[68].FontSign, QStringLiteral("D"));
    EXPECT_EQ(g[131].FontSign, QStringLiteral("Ł"));              // the file's sign, not the one held before
    EXPECT_EQ(ifntBytes(g).left(67 * 132), file.left(67 * 132));  // saved again byte for byte
}

TEST(IfntFile, ForeignSignSlotsAndOddBytesAreReadSafely) {
    ImportSettings f = polishDefaults();
    QByteArray file = ifntBytes(f);
    auto* raw = reinterpret_cast<std::uint8_t*>(file.data());
    const std::uint8_t pointer[4] = {0xC4, 0xF1, 0xA3, 0x02};  // what another writer may leave there
    std::memcpy(raw + 70 * 132 + 128, pointer, 4);
    std::memcpy(raw + 130 * 132 + 128, pointer, 4);
    const std::uint8_t surrogate[4] = {0x00, 0xD8, 0xFF, 0xFF};
    std::memcpy(raw + 71 * 132 + 128, surrogate, 4);
    raw[72 * 132 + 24] = 255;  // face name longer than its field
    raw[73 * 132 + 0] = 2;     // booleans other than 0 and 1
    raw[73 * 132 + 14] = 7;

    ImportSettings g = polishDefaults();
    g[70].FontSign = QStringLiteral("x");
    applyIfntBytes(g, bytesOf(file), kTypePolish);
    // Codes 70 and 71 fall back to the default sign of their own code, "F" and "G", and 130 to its
    // Polish letter, instead of taking the odd slot or the sign held before.
    EXPECT_EQ(g[70].FontSign, QStringLiteral("F"));
    EXPECT_EQ(g[130].FontSign, QStringLiteral("Ę"));
    EXPECT_EQ(g[71].FontSign, QStringLiteral("G"));
    // An overlong name length is cut to kFaceNameMax, and any nonzero boolean byte reads as true.
    EXPECT_EQ(g[72].FontName.size(), kFaceNameMax);
    EXPECT_TRUE(g[73].Use);
    EXPECT_TRUE(g[73].Negative);
}

TEST(IfntFile, ShortFileReplacesOnlyItsLeadingBytes) {
    ImportSettings src = polishDefaults();
    for (sfont& s : src) {
        s.PosX = 9;
        s.FontSize = 40;
        s.FontSign = QStringLiteral("s");
    }
    const QByteArray whole = ifntBytes(src);

    ImportSettings g = polishDefaults();
    g[2].FontSign = QStringLiteral("keep me");
    // The part ends 21 bytes into record 2: past its PosX at byte 12 and the low byte of FontSize
    // at 20, but before its sign slot at 128.
    const std::vector<std::uint8_t> part(whole.begin(), whole.begin() + 2 * 132 + 21);  // FontSize only in part
    applyIfntBytes(g, part, kTypePolish);
    EXPECT_EQ(g[0].PosX, 9);
    EXPECT_EQ(g[1].FontSign, QStringLiteral("s"));
    EXPECT_EQ(g[2].PosX, 9);
    EXPECT_EQ(g[2].FontSize, 40);  // its low byte came from the file, the rest was zero already
    EXPECT_EQ(g[2].FontSign, QStringLiteral("keep me"));
    // Record 3 lies past the data and keeps its default -1.
    EXPECT_EQ(g[3].PosX, -1);

    ImportSettings h = polishDefaults();
    const QByteArray before = ifntBytes(h);
    // An empty input changes nothing.
    applyIfntBytes(h, {}, kTypePolish);
    EXPECT_EQ(ifntBytes(h), before);

    std::vector<std::uint8_t> longer(whole.begin(), whole.end());
    longer.resize(longer.size() + 500, 0xAB);  // bytes past the 256 records are cut
    applyIfntBytes(h, longer, kTypePolish);
    // All 256 records still load from the longer input.
    EXPECT_EQ(h[255].FontSize, 40);
}
