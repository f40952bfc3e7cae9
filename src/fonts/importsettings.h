// Settings of the system-font import, one record per glyph code: the defaults of each
// font type, the presets of the four cell sizes, the one-step adjustments, and the
// ".ifnt" file that keeps all 256 records.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

namespace vorn {

// Bits of sfont::FontStyle.
enum : std::uint8_t { kStyleBold = 1, kStyleItalic = 2, kStyleUnderline = 4, kStyleStrikeOut = 8 };

constexpr int kFaceNameMax = 100;  // one-byte characters of a face name
constexpr std::uint8_t kEastEuropeCharset = 238;
constexpr int kGlyphCodes = 256;

// Settings of one glyph code, as the dialog works on them.
struct sfont {
    bool Use = true;
    std::int32_t SizeX = 0;  // added to the rendering font's average character width
    std::int32_t SizeY = 0;  // added to its (negative) character height
    std::int8_t PosX = 0;    // top-left of the drawn text in the glyph picture
    std::int8_t PosY = 0;
    bool Negative = false;
    std::int32_t Rotate = 0;    // tenths of a degree; carried, never drawn
    std::int32_t FontSize = 0;  // points
    QByteArray FontName;        // windows-1250 bytes, at most kFaceNameMax
    std::uint8_t FontStyle = 0;
    std::uint8_t FontCharset = 0;
    QString FontSign;  // the text drawn; may hold several characters
};
using ImportSettings = std::array<sfont, kGlyphCodes>;

// Items of the "Font type" radio group; only Polish draws anything differently.
enum FontType : int {
    kTypeStandard,
    kTypePolish,
    kTypeDevanagari,
    kTypeRussian,
    kTypeArabic,
    kTypeChinese,
    kTypeJapanese
};

// Polish letters drawn for the codes 128..145 under the Polish font type.
constexpr int kPolishFirst = 128, kPolishLast = 145;
inline constexpr char16_t plc[kPolishLast - kPolishFirst + 1] = {
    u'\u0104', u'\u0106', u'\u0118', u'\u0141', u'\u00D3', u'\u0143', u'\u015A', u'\u0179', u'\u017B',
    u'\u0105', u'\u0107', u'\u0119', u'\u0142', u'\u00F3', u'\u0144', u'\u015B', u'\u017A', u'\u017C',
};
inline bool isPolishCode(int c) { return c >= kPolishFirst && c <= kPolishLast; }

// The text of glyph c under the Polish type: its Polish letter for 128..145, else its sign.
QString GetPL(const ImportSettings& fonty, int c);
// The text RipFont draws for glyph nr under font type `type`.
QString drawnText(const ImportSettings& fonty, int nr, int type);

// Face names: text to the one-byte form (unknown characters become '?', cut to 100) and back.
QByteArray faceNameBytes(const QString& face);
QString faceNameText(const QByteArray& bytes);

// Every record reset for the font type (signs: the character of the code, Polish
// letters for 128..145 under the Polish type).
void RefreshLang(ImportSettings& fonty, int type);

// Settings each cell size presets on its first import; 16x16 takes the font-type defaults.
struct ImportPreset {
    std::int32_t SizeX;
    std::int8_t PosX, PosY;
    std::int32_t FontSize;
};
inline constexpr ImportPreset kImportPresets[4] = {
    {7, -1, -1, 7},     // 8x8
    {8, -1, -4, 13},    // 16x16
    {26, -1, -6, 28},   // 32x32
    {40, -1, -12, 48},  // 64x64
};
// Presets all 256 records for size index 0..3; every sign becomes the character of its code.
void presetImport(ImportSettings& fonty, int sizeIndex);

// One step of an adjustment button. Sizes and widths wrap as 32-bit integers, offsets as
// signed bytes; no bounds are applied.
enum class Adjust { FontUp, FontDown, Wider, Narrower, StepUp, StepDown, StepLeft, StepRight, Negative };
void adjust(sfont& f, Adjust a);

// The font a chooser starts from for these settings, and the choice stored back (size,
// face cut to 100 one-byte characters, style, character set).
QFont chooserFont(const sfont& f);
void storeChosenFont(sfont& f, const QFont& chosen, std::uint8_t charset);

// ---- ".ifnt" file: 256 records of 132 bytes, code 0 first, no header ----------------

// One record as the file stores it. The last four bytes are the sign's slot: it holds
// the sign when that is one UTF-16 code unit, as 0xFFFF in the high half and the unit
// in the low half, else zero. Files from elsewhere carry other values there, which are
// never taken as a sign.
struct sfontRecord {
    std::uint8_t Use;
    std::uint8_t pad1[3];
    std::int32_t SizeX;
    std::int32_t SizeY;
    std::int8_t PosX;
    std::int8_t PosY;
    std::uint8_t Negative;
    std::uint8_t pad15;
    std::int32_t Rotate;
    std::int32_t FontSize;
    std::uint8_t FontName[1 + kFaceNameMax];  // length byte, then the characters
    std::uint8_t FontStyle;
    std::uint8_t FontCharset;
    std::uint8_t pad127;
    std::uint32_t FontSign;
};
static_assert(sizeof(sfontRecord) == 132);
static_assert(offsetof(sfontRecord, SizeX) == 4 && offsetof(sfontRecord, SizeY) == 8);
static_assert(offsetof(sfontRecord, PosX) == 12 && offsetof(sfontRecord, Negative) == 14);
static_assert(offsetof(sfontRecord, Rotate) == 16 && offsetof(sfontRecord, FontSize) == 20);
static_assert(offsetof(sfontRecord, FontName) == 24 && offsetof(sfontRecord, FontStyle) == 125);
static_assert(offsetof(sfontRecord, FontCharset) == 126 && offsetof(sfontRecord, FontSign) == 128);
static_assert(std::has_unique_object_representations_v<sfontRecord>);

constexpr std::size_t kIfntRecordBytes = sizeof(sfontRecord);
constexpr std::size_t kIfntFileBytes = kIfntRecordBytes * kGlyphCodes;  // 33792

sfontRecord toRecord(const sfont& f);
// `defaultSign` is taken when the record's sign slot holds no sign.
sfont fromRecord(const sfontRecord& r, const QString& defaultSign);

// The whole file.
QByteArray ifntBytes(const ImportSettings& fonty);
// Lays a file's bytes over the records from the first byte, at most 33792: a shorter
// file replaces only the leading bytes (a record it covers in part keeps the rest of its
// fields and its sign). A record whose slot holds no sign gets the default sign of its
// code under the font type.
void applyIfntBytes(ImportSettings& fonty, std::span<const std::uint8_t> bytes, int type);

}  // namespace vorn
