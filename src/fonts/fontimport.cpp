/*
 * Renders the import's 256 glyph settings into black-and-white pictures and packs those pictures
 * into a font bank of the active image. renderGlyphs and FontImportModel both render through
 * GlyphRenderer after turning a setting into a LedFont. The model keeps the settings in Fonty and
 * their pictures in FontBmps, and re-renders only the selected glyph after each edit of it. The
 * all-glyph variants return new settings that the caller renders and hands back through take().
 * storeGlyphPictures picks the size by index and rewrites every row and width of one bank.
 */
#include "fonts/fontimport.h"

#include "fonts/fontbank.h"
#include "image/bitmap.h"

#include <optional>
#include <tuple>

namespace vorn {

namespace {

// The settings that decide a rendering font; runs of glyphs share one.
auto fontKey(const sfont& f) { return std::tie(f.FontName, f.FontSize, f.SizeX, f.SizeY, f.FontStyle); }

// Builds each row by scanning the first N columns of the picture's first N rows: a pixel that
// getPixel reads as 0x000000 sets the bit of column x, counted down from bit N-1. For example,
// with N = 8, black pixels at x = 0 and x = 7 give row 0x81. The width is taken only after all N
// rows are set, because glyphWidth ORs over every row.
template <class Font>
void storeInto(Font& bank, const GlyphPictures& pictures) {
    constexpr int N = FontTraits<Font>::N;
    for (int g = 0; g < kGlyphCodes; ++g) {
        const QImage& pic = pictures[std::size_t(g)];
        for (int y = 0; y < N; ++y) {
            std::uint64_t row = 0;
            for (int x = 0; x < N; ++x)
                if (getPixel(pic, x, y) == 0x000000) row |= std::uint64_t{1} << (N - 1 - x);
            setGlyphRow(bank, g, y, row);
        }
        bank.width[g] = static_cast<std::uint8_t>(glyphWidth(bank, g));
    }
}

template <class Font>
Result<void> storeSized(FlashState& s, int bank, const GlyphPictures& pictures) {
    // Null when the colour mode selects no image; this is checked before the bank number, so
    // either refusal leaves the image untouched.
    Font* banks = activeBanks<Font>(s);
    if (!banks) return fail(QStringLiteral("the colour mode selects no image"));
    if (bank < 0 || bank >= FontTraits<Font>::banks)
        return fail(QStringLiteral("there is no font bank %1").arg(bank + 1));
    storeInto(banks[bank], pictures);
    return {};
}

}  // namespace

std::optional<GlyphPictures> renderGlyphs(const ImportSettings& settings, int lang, int size,
                                          const Progress& progress) {
    GlyphPictures pictures;
    GlyphRenderer renderer;
    std::optional<LedFont> led;
    for (int nr = 0; nr < kGlyphCodes; ++nr) {
        // Checked before each glyph, so a stop request returns nothing and the pictures rendered
        // so far are dropped.
        if (!goOn(progress, nr, kGlyphCodes)) return std::nullopt;
        const sfont& f = settings[std::size_t(nr)];
        // A new LedFont is made only for the first glyph, or when name, size, cell size or style
        // differ from the previous glyph's. Testing !led first keeps settings[nr - 1] from being
        // read at nr = 0.
        if (!led || fontKey(f) != fontKey(settings[std::size_t(nr - 1)])) led = ConvertFont(f);
        pictures[std::size_t(nr)] = renderer.render(*led, drawnText(settings, nr, lang), f.PosX, f.PosY, f.Negative,
                                                    size);
    }
    return pictures;
}

FontImportModel::FontImportModel() {
    RefreshLang();
    FontDialogFont = chooserFont(Fonty[0]);
    RipAll(16);
}

void FontImportModel::RipFont(int nr, int size) {
    const sfont& f = Fonty[std::size_t(nr)];
    FontBmps[std::size_t(nr)] = renderer_.render(ConvertFont(nr), drawnText(Fonty, nr, Lang), f.PosX, f.PosY,
                                                 f.Negative, size);
}

void FontImportModel::RipAll(int size) { FontBmps = *renderGlyphs(Fonty, Lang, size); }

void FontImportModel::adjustOne(Adjust a) {
    adjust(Fonty[std::size_t(Selected)], a);
    RipFont(Selected, FontSize);
}

ImportSettings FontImportModel::adjustedAll(Adjust a) const {
    ImportSettings settings = Fonty;
    for (sfont& f : settings) adjust(f, a);
    return settings;
}

bool FontImportModel::setSign(const QString& text) {
    if (text.isEmpty()) return false;
    Fonty[std::size_t(Selected)].FontSign = text;
    RipFont(Selected, FontSize);
    return true;
}

void FontImportModel::setFontOne(const QFont& chosen, std::uint8_t charset) {
    storeChosenFont(Fonty[std::size_t(Selected)], chosen, charset);
    RipFont(Selected, FontSize);
}

ImportSettings FontImportModel::withFontAll(const QFont& chosen, std::uint8_t charset) const {
    ImportSettings settings = Fonty;
    for (sfont& f : settings) storeChosenFont(f, chosen, charset);
    return settings;
}

void FontImportModel::take(ImportSettings settings, GlyphPictures pictures, int size) {
    Fonty = std::move(settings);
    FontBmps = std::move(pictures);
    FontSize = size;
}

Result<void> storeGlyphPictures(FlashState& s, int sizeIndex, int bank, const GlyphPictures& pictures) {
    switch (sizeIndex) {
    case 0: return storeSized<sfont8>(s, bank, pictures);
    case 1: return storeSized<sfont16>(s, bank, pictures);
    case 2: return storeSized<sfont32>(s, bank, pictures);
    case 3: return storeSized<sfont64>(s, bank, pictures);
    default: return fail(QStringLiteral("there is no font size %1").arg(sizeIndex));
    }
}

}  // namespace vorn
