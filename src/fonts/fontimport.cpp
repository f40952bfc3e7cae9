#include "fonts/fontimport.h"

#include "fonts/fontbank.h"
#include "image/bitmap.h"

#include <optional>
#include <tuple>

namespace vorn {

namespace {

// The settings that decide a rendering font; runs of glyphs share one.
auto fontKey(const sfont& f) { return std::tie(f.FontName, f.FontSize, f.SizeX, f.SizeY, f.FontStyle); }

template <class Font>
void storeInto(Font& bank, const std::array<QImage, kGlyphCodes>& pictures) {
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
bool storeSized(FlashState& s, int bank, const std::array<QImage, kGlyphCodes>& pictures) {
    Font* banks = activeBanks<Font>(s);
    if (!banks || bank < 0 || bank >= FontTraits<Font>::banks) return false;
    storeInto(banks[bank], pictures);
    return true;
}

}  // namespace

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

void FontImportModel::RipAll(int size) {
    std::optional<LedFont> led;
    for (int nr = 0; nr < kGlyphCodes; ++nr) {
        const sfont& f = Fonty[std::size_t(nr)];
        if (!led || fontKey(f) != fontKey(Fonty[std::size_t(nr - 1)])) led = ConvertFont(nr);
        FontBmps[std::size_t(nr)] = renderer_.render(*led, drawnText(Fonty, nr, Lang), f.PosX, f.PosY, f.Negative,
                                                     size);
    }
}

void FontImportModel::adjustOne(Adjust a) {
    adjust(Fonty[std::size_t(Selected)], a);
    RipFont(Selected, FontSize);
}

void FontImportModel::adjustAll(Adjust a) {
    for (sfont& f : Fonty) adjust(f, a);
    RipAll(FontSize);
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

void FontImportModel::setFontAll(const QFont& chosen, std::uint8_t charset) {
    for (sfont& f : Fonty) storeChosenFont(f, chosen, charset);
    RipAll(FontSize);
}

bool storeGlyphPictures(FlashState& s, int sizeIndex, int bank, const std::array<QImage, kGlyphCodes>& pictures) {
    switch (sizeIndex) {
    case 0: return storeSized<sfont8>(s, bank, pictures);
    case 1: return storeSized<sfont16>(s, bank, pictures);
    case 2: return storeSized<sfont32>(s, bank, pictures);
    case 3: return storeSized<sfont64>(s, bank, pictures);
    default: return false;
    }
}

}  // namespace vorn
