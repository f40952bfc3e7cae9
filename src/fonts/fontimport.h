// State of the system-font import for the whole run: the 256 glyph settings, the glyph
// pictures rendered from them and the flags of the current showing; and the store of the
// pictures into a bank.
#pragma once

#include "fonts/glyphrender.h"
#include "fonts/importsettings.h"
#include "image/flashstate.h"
#include "image/progress.h"
#include "image/result.h"

#include <QFont>
#include <QImage>

#include <array>
#include <cstdint>
#include <optional>

namespace vorn {

using GlyphPictures = std::array<QImage, kGlyphCodes>;

// The pictures of all glyphs of `settings` under font type `lang`, size x size, each as RipFont
// renders it; nothing when `progress` says stop. It reads nothing but its arguments, so it may
// run on another thread than the dialog.
std::optional<GlyphPictures> renderGlyphs(const ImportSettings& settings, int lang, int size,
                                          const Progress& progress = {});

class FontImportModel {
public:
    // Settings reset for the Polish type, every glyph rendered at 16 x 16.
    FontImportModel();

    ImportSettings Fonty;
    GlyphPictures FontBmps;     // FontSize x FontSize, black and white only
    int FontSize = 16;          // cell size of the current showing
    int Selected = 0;           // selected glyph code
    bool ImportFont = false;    // a font was chosen in this showing
    bool ToImportFont = false;  // the showing ended with OK
    int Lang = kTypePolish;     // item of "Font type"
    // The font chooser keeps what it last showed; the all-glyphs choice starts from it.
    QFont FontDialogFont;
    std::uint8_t FontDialogCharset = kEastEuropeCharset;

    QString GetPL(int c) const { return vorn::GetPL(Fonty, c); }
    LedFont ConvertFont(int nr) const { return vorn::ConvertFont(Fonty[std::size_t(nr)]); }
    void RipFont(int nr, int size);
    void RipAll(int size);
    // Resets every setting for the current type; the pictures are left as they are.
    void RefreshLang() { vorn::RefreshLang(Fonty, Lang); }

    // One step for the selected glyph, re-rendered at the current cell size.
    void adjustOne(Adjust a);
    // The sign edit: a non-empty text becomes the selected glyph's sign; false for an empty one.
    bool setSign(const QString& text);
    // A confirmed font choice for the selected glyph, re-rendered.
    void setFontOne(const QFont& chosen, std::uint8_t charset);
    // One step, or a confirmed font choice, for all glyphs: the settings they give. Rendering
    // them all may take long; take() then makes them the model's.
    ImportSettings adjustedAll(Adjust a) const;
    ImportSettings withFontAll(const QFont& chosen, std::uint8_t charset) const;
    // Settings and their pictures, rendered at size x size, become the model's.
    void take(ImportSettings settings, GlyphPictures pictures, int size);

private:
    GlyphRenderer renderer_;
};

// Replaces all N rows of all 256 glyphs of bank `bank` of size index 0..3 in the active
// image with the pictures (a black pixel is a lit LED) and sets every glyph's width by the
// glyph editor's rule. Refused, nothing changed, for an invalid mode, size or bank.
Result<void> storeGlyphPictures(FlashState& s, int sizeIndex, int bank, const GlyphPictures& pictures);

}  // namespace vorn
