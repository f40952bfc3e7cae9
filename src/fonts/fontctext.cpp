#include "fonts/fontctext.h"

#include "fonts/fontbank.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace vorn {

namespace {

constexpr std::string_view kMakerLine = "//www.tesmira.example import fonts from VORN Manager";

constexpr std::string_view kTypedefs = "typedef uint32_t  u32;\ntypedef uint16_t u16;\ntypedef uint8_t  u8;\n";
constexpr std::string_view kTypedefs64 =
    "typedef uint64_t u64;\ntypedef uint32_t u32;\ntypedef uint16_t u16;\ntypedef uint8_t  u8;\n";

// What differs between the four sizes, indexed like kFontSizes.
struct CTextSize {
    std::string_view typedefs;
    // The constant the N parentheses of "s" open around. It is unsigned and as wide as a
    // row wherever int might not be, so no row value overflows int while the marks are
    // folded (a 64-bit row, or bit 31 of a 32-bit row, would otherwise come out wrong).
    std::string_view seed;
    std::string_view name;
    std::string_view rowType;
};
constexpr CTextSize kCTextSizes[4] = {
    {kTypedefs, "0", "Font8x8", "uint8_t"},
    {kTypedefs, "0u", "Font16x16", "uint16_t"},
    {kTypedefs, "0ul", "Font32x32", "uint32_t"},
    {kTypedefs64, "0ull", "Font64x64", "uint64_t"},
};

void appendNumber(std::string& out, int v) {
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// The character of glyph code c in its comment line. The text is read as Latin-1, so a
// printable code stands for itself (160..255 are the Latin-1 letters and signs). Control
// characters and the backslash are written as a C character constant instead: raw, they
// would split the line or, at its end, splice the next line into the comment.
void appendGlyphChar(std::string& out, int c) {
    if (c == '\\') {
        out += "'\\\\'";
        return;
    }
    if (c >= 32 && (c < 127 || c >= 160)) {
        out += static_cast<char>(c);
        return;
    }
    static constexpr std::string_view named[14] = {"\\0", "",    "",    "",    "",    "",    "",
                                                   "\\a", "\\b", "\\t", "\\n", "\\v", "\\f", "\\r"};
    out += '\'';
    if (c < 14 && !named[c].empty()) {
        out += named[c];
    } else {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(c));
        out += buf;
    }
    out += '\'';
}

// "<prefix>Font16x16_2": the names of one bank's constants and arrays.
void appendName(std::string& out, std::string_view prefix, const CTextSize& t, int bank) {
    out += prefix;
    out += t.name;
    out += '_';
    appendNumber(out, bank);
}

void appendConstant(std::string& out, std::string_view what, const CTextSize& t, int bank, int value) {
    out += "const uint8_t ";
    appendName(out, what, t, bank);
    out += " = ";
    appendNumber(out, value);
    out += ";\n";
}

// Widths of codes from..end, ten to a line, each line ending in a comment that counts the
// widths before it.
void appendWidths(std::string& out, const std::uint8_t* width, int from, int end) {
    std::string cur = "\t";
    int k = 0;
    for (int i = from; i <= end; ++i) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%2d", width[i]);
        cur += buf;
        if (i != end) cur += ',';
        if ((i - from + 1) % 10 == 0) {
            out += cur;
            out += "\t// ";
            appendNumber(out, 10 * k++);
            out += '\n';
            cur = "\t";
        }
    }
    out += cur;
    out += " };\t// ";
    appendNumber(out, 10 * k);
    out += '\n';
}

template <class Font>
QString bankText(const Font& f, int bankNumber, int from, int end) {
    constexpr int N = FontTraits<Font>::N;
    const CTextSize& t = kCTextSizes[FontTraits<Font>::sizeIndex];
    from = std::clamp(from, 0, 255);
    end = std::clamp(end, from, 255);
    const int count = end - from + 1;
    // A bank holds N rows a glyph; a larger height read from a file is written as N.
    const int height = std::min<int>(f.sizeY, N);

    std::string out;
    out.reserve(static_cast<std::size_t>(count) * (40 + static_cast<std::size_t>(height) * (2 * N + 5)) + 1024);
    out += kMakerLine;
    out += "\n#include <stdint.h>\n";
    out += t.typedefs;
    out += "#define s ";
    out.append(N, '(');
    out += t.seed;
    out += "\n#define X )*2+1\n#define _ )*2\n\n";
    appendConstant(out, "Start", t, bankNumber, from);
    appendConstant(out, "EndFont", t, bankNumber, end);
    appendConstant(out, "Height", t, bankNumber, height);
    out += "\nconst uint8_t ";
    appendName(out, "Widths", t, bankNumber);
    out += '[';
    appendNumber(out, count);
    out += "] = {\n";
    appendWidths(out, f.width, from, end);

    out += "\nconst ";
    out += t.rowType;
    out += ' ';
    appendName(out, "", t, bankNumber);
    out += '[';
    appendNumber(out, count);
    out += "][";
    appendNumber(out, height);
    out += "] = {{\n";
    char row[2 * N + 5];
    row[0] = '\t';
    row[1] = 's';
    row[2 * N + 2] = ' ';
    row[2 * N + 3] = ',';
    row[2 * N + 4] = '\n';
    for (int i = from; i <= end; ++i) {
        out += "\t// Pos: ";
        appendNumber(out, i);
        if (i != 26) {
            out += " ASCII: ";
            appendGlyphChar(out, i);
        }
        out += '\n';
        for (int y = 0; y < height; ++y) {
            const std::uint64_t value = glyphRow(f, i, y);
            for (int x = 0; x < N; ++x) {
                row[2 + 2 * x] = ' ';
                row[3 + 2 * x] = (value & Maska64(N - 1 - x)) ? 'X' : '_';
            }
            out.append(row, sizeof row);
        }
        out += i == end ? "}};\n" : "},{\n";
    }
    out += '\n';
    out += kMakerLine;
    out += '\n';
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

// Index into kFontSizes of a size with that bank, or -1.
int sizeIndexOf(int size, int bank) {
    for (int i = 0; i < 4; ++i)
        if (kFontSizes[i].n == size) return bank >= 0 && bank < kFontSizes[i].banks ? i : -1;
    return -1;
}

}  // namespace

std::uint64_t Maska64(int bit) { return bit >= 0 && bit < 64 ? std::uint64_t{1} << bit : 0; }

FontExportTarget decodeExpFntTag(int tag) {
    FontExportTarget t;
    if (tag < 100)
        t = {8, tag - 1};
    else if (tag >= 161 && tag <= 169)
        t = {16, tag - 161};
    else if (tag >= 321 && tag <= 329)
        t = {32, tag - 321};
    else if (tag >= 641 && tag <= 649)
        t = {64, tag - 641};
    if (sizeIndexOf(t.FontSize, t.FontSelect) < 0) t = {};
    return t;
}

QString ToTextFont(const sfont8& f, int bankNumber, int from, int end) { return bankText(f, bankNumber, from, end); }
QString ToTextFont(const sfont16& f, int bankNumber, int from, int end) { return bankText(f, bankNumber, from, end); }
QString ToTextFont(const sfont32& f, int bankNumber, int from, int end) { return bankText(f, bankNumber, from, end); }
QString ToTextFont(const sfont64& f, int bankNumber, int from, int end) { return bankText(f, bankNumber, from, end); }

FontGenerator::FontGenerator() : copies_(std::make_unique<FontGeneratorCopies>()) {}
FontGenerator::~FontGenerator() = default;

void FontGenerator::rgPrzedzialClick(int item) {
    switch (item) {
    case 1: FontFrom = 0, FontEnd = 127; break;
    case 2: FontFrom = 32, FontEnd = 127; break;
    default: FontFrom = 0, FontEnd = 255; break;
    }
}

QString FontGenerator::FontToText(const FlashState& s) {
    FontGeneratorCopies& c = *copies_;
    copyActiveFontsTo(s, c.Fonty);
    int bank = FontSelect;
    int index = sizeIndexOf(FontSize, bank);
    if (index < 0) index = bank = 0;
    const int number = bank + 1;
    switch (index) {
    case 1: c.Font16 = c.Fonty.font16[bank]; return ToTextFont(c.Font16, number, FontFrom, FontEnd);
    case 2: c.Font32 = c.Fonty.font32[bank]; return ToTextFont(c.Font32, number, FontFrom, FontEnd);
    case 3: c.Font64 = c.Fonty.font64[bank]; return ToTextFont(c.Font64, number, FontFrom, FontEnd);
    default: c.Font8 = c.Fonty.font8[bank]; return ToTextFont(c.Font8, number, FontFrom, FontEnd);
    }
}

}  // namespace vorn
