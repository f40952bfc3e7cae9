/*
 * Keeps the per-glyph import settings and their ".ifnt" form. RefreshLang and presetImport reset
 * all 256 records, adjust and storeChosenFont change one, and GetPL and drawnText pick the text a
 * glyph is drawn with. toRecord and fromRecord map one sfont to and from its fixed 132-byte
 * record. ifntBytes writes the records in code order, and applyIfntBytes lays file bytes over the
 * current records.
 */
#include "fonts/importsettings.h"

#include "editors/textfont.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>
#include <utility>

namespace vorn {

namespace {

constexpr std::uint32_t kSignTag = 0xFFFF0000u;  // high half never found in a pointer a file may hold

// The code becomes one UTF-16 unit, so codes 0..255 give their Latin-1 characters.
QString characterOf(int code) { return QString(QChar(char16_t(code))); }

QString defaultSign(int code, int type) {
    if (type == kTypePolish && isPolishCode(code)) return QString(QChar(plc[code - kPolishFirst]));
    return characterOf(code);
}

// Wrapping +-1 on a 32-bit setting (no overflow trap, as the controls apply no bounds).
std::int32_t step(std::int32_t v, int by) {
    // Adding as unsigned wraps instead of overflowing: step(INT32_MAX, 1) gives INT32_MIN.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) + static_cast<std::uint32_t>(by));
}

}  // namespace

QString GetPL(const ImportSettings& fonty, int c) {
    // Codes 128..145 ignore their stored sign here; every other code draws FontSign.
    if (isPolishCode(c)) return QString(QChar(plc[c - kPolishFirst]));
    return fonty[static_cast<std::size_t>(c)].FontSign;
}

QString drawnText(const ImportSettings& fonty, int nr, int type) {
    return type == kTypePolish ? GetPL(fonty, nr) : fonty[static_cast<std::size_t>(nr)].FontSign;
}

QByteArray faceNameBytes(const QString& face) {
    QStringEncoder enc("windows-1250");
    // When the code page is not available, the face is stored as Latin-1.
    QByteArray out = enc.isValid() ? enc.encode(face) : face.toLatin1();
    out.replace('\x1A', '?');  // the encoder's mark for a character the code page lacks
    // windows-1250 has one byte per character, so cutting bytes cuts whole characters.
    out.truncate(kFaceNameMax);
    return out;
}

QString faceNameText(const QByteArray& bytes) {
    QStringDecoder dec("windows-1250");
    return dec.isValid() ? dec.decode(bytes) : QString::fromLatin1(bytes);
}

void RefreshLang(ImportSettings& fonty, int type) {
    const QByteArray verdana = QByteArrayLiteral("verdana");
    for (int i = 0; i < kGlyphCodes; ++i) {
        sfont& f = fonty[static_cast<std::size_t>(i)];
        f.Use = true;
        // These are the same values as the 16x16 preset.
        f.SizeX = 8;
        f.SizeY = 0;
        f.PosX = -1;
        f.PosY = -4;
        f.Negative = false;
        f.FontName = verdana;
        f.FontSize = 13;
        f.Rotate = 0;
        f.FontCharset = kEastEuropeCharset;
        f.FontStyle = 0;
        f.FontSign = defaultSign(i, type);
    }
}

void presetImport(ImportSettings& fonty, int sizeIndex) {
    // An index outside 0..3 takes the nearest preset.
    const ImportPreset& p = kImportPresets[std::clamp(sizeIndex, 0, 3)];
    const QByteArray verdana = QByteArrayLiteral("verdana");
    for (int i = 0; i < kGlyphCodes; ++i) {
        sfont& f = fonty[static_cast<std::size_t>(i)];
        f.Use = true;
        f.SizeY = 0;
        f.Negative = false;
        f.FontName = verdana;
        f.Rotate = 0;
        f.FontCharset = kEastEuropeCharset;
        f.FontStyle = 0;
        // Signs here are always the plain character; Polish letters still come through GetPL at
        // draw time.
        f.FontSign = characterOf(i);
        f.SizeX = p.SizeX;
        f.PosX = p.PosX;
        f.PosY = p.PosY;
        f.FontSize = p.FontSize;
    }
}

void adjust(sfont& f, Adjust a) {
    switch (a) {
    case Adjust::FontUp: f.FontSize = step(f.FontSize, 1); break;
    case Adjust::FontDown: f.FontSize = step(f.FontSize, -1); break;
    case Adjust::Wider: f.SizeX = step(f.SizeX, 1); break;
    case Adjust::Narrower: f.SizeX = step(f.SizeX, -1); break;
    // PosY grows downwards, so up is minus one; the signed-byte cast wraps -128 to 127.
    case Adjust::StepUp: f.PosY = static_cast<std::int8_t>(f.PosY - 1); break;
    case Adjust::StepDown: f.PosY = static_cast<std::int8_t>(f.PosY + 1); break;
    case Adjust::StepLeft: f.PosX = static_cast<std::int8_t>(f.PosX - 1); break;
    case Adjust::StepRight: f.PosX = static_cast<std::int8_t>(f.PosX + 1); break;
    case Adjust::Negative: f.Negative = !f.Negative; break;
    }
}

QFont chooserFont(const sfont& f) {
    QFont font(faceNameText(f.FontName));
    // A size of zero or less keeps the face's default point size.
    if (f.FontSize > 0) font.setPointSize(f.FontSize);
    font.setBold(f.FontStyle & kStyleBold);
    font.setItalic(f.FontStyle & kStyleItalic);
    font.setUnderline(f.FontStyle & kStyleUnderline);
    font.setStrikeOut(f.FontStyle & kStyleStrikeOut);
    return font;
}

void storeChosenFont(sfont& f, const QFont& chosen, std::uint8_t charset) {
    f.FontSize = fontPointSize(chosen);
    f.FontName = faceNameBytes(chosen.family());
    f.FontStyle = static_cast<std::uint8_t>((chosen.bold() ? kStyleBold : 0) | (chosen.italic() ? kStyleItalic : 0) |
                                            (chosen.underline() ? kStyleUnderline : 0) |
                                            (chosen.strikeOut() ? kStyleStrikeOut : 0));
    f.FontCharset = charset;
}

sfontRecord toRecord(const sfont& f) {
    // Value-initialising zeroes the padding and the unused name bytes, so the bytes written to a
    // file depend only on the fields.
    sfontRecord r{};
    r.Use = f.Use ? 1 : 0;
    r.SizeX = f.SizeX;
    r.SizeY = f.SizeY;
    r.PosX = f.PosX;
    r.PosY = f.PosY;
    r.Negative = f.Negative ? 1 : 0;
    r.Rotate = f.Rotate;
    r.FontSize = f.FontSize;
    const auto n = static_cast<std::size_t>(std::min<qsizetype>(f.FontName.size(), kFaceNameMax));
    // The first byte holds the length: "verdana" stores 7, then its seven characters.
    r.FontName[0] = static_cast<std::uint8_t>(n);
    std::memcpy(r.FontName + 1, f.FontName.constData(), n);
    r.FontStyle = f.FontStyle;
    r.FontCharset = f.FontCharset;
    // 'A' is stored as 0xFFFF0041; an empty sign, several characters or a surrogate leave the slot
    // zero.
    if (f.FontSign.size() == 1 && !f.FontSign[0].isSurrogate()) r.FontSign = kSignTag | f.FontSign[0].unicode();
    return r;
}

sfont fromRecord(const sfontRecord& r, const QString& defaultSign) {
    sfont f;
    f.Use = r.Use != 0;
    f.SizeX = r.SizeX;
    f.SizeY = r.SizeY;
    f.PosX = r.PosX;
    f.PosY = r.PosY;
    f.Negative = r.Negative != 0;
    f.Rotate = r.Rotate;
    f.FontSize = r.FontSize;
    // A file's length byte can reach 255, but only 100 characters follow it.
    const int n = std::min<int>(r.FontName[0], kFaceNameMax);
    f.FontName = QByteArray(reinterpret_cast<const char*>(r.FontName + 1), n);
    f.FontStyle = r.FontStyle;
    f.FontCharset = r.FontCharset;
    const QChar unit(char16_t(r.FontSign & 0xFFFFu));
    // Both tests must pass: a zero slot, another high half or a surrogate unit means no sign.
    const bool holdsSign = (r.FontSign & 0xFFFF0000u) == kSignTag && !unit.isSurrogate();
    f.FontSign = holdsSign ? QString(unit) : defaultSign;
    return f;
}

QByteArray ifntBytes(const ImportSettings& fonty) {
    // Left uninitialised because the loop writes all 256 records, 33792 bytes.
    QByteArray out(static_cast<qsizetype>(kIfntFileBytes), Qt::Uninitialized);
    for (std::size_t i = 0; i < fonty.size(); ++i) {
        const sfontRecord r = toRecord(fonty[i]);
        std::memcpy(out.data() + i * kIfntRecordBytes, &r, kIfntRecordBytes);
    }
    return out;
}

void applyIfntBytes(ImportSettings& fonty, std::span<const std::uint8_t> bytes, int type) {
    const std::size_t total = std::min(bytes.size(), kIfntFileBytes);
    for (std::size_t i = 0; i * kIfntRecordBytes < total; ++i) {
        // Example: a 200-byte file fills record 0 whole and the first 68 bytes of record 1, ending
        // inside its face name, and the loop stops there; an empty span changes nothing.
        const std::size_t covered = std::min(kIfntRecordBytes, total - i * kIfntRecordBytes);
        // Starting from the current record's bytes lets a partly covered record keep the fields
        // the file does not reach.
        sfontRecord r = toRecord(fonty[i]);
        std::memcpy(&r, bytes.data() + i * kIfntRecordBytes, covered);
        sfont next = fromRecord(r, defaultSign(int(i), type));
        // Needed because toRecord leaves the slot zero for a multi-character sign, which
        // fromRecord would otherwise replace with the default.
        if (covered < kIfntRecordBytes) next.FontSign = fonty[i].FontSign;  // the slot was not read whole
        fonty[i] = std::move(next);
    }
}

}  // namespace vorn
