/*
 * Turns one glyph's import settings into a pixel-sized, unantialiased Qt font and draws text with
 * it into a square two-colour picture. ConvertFont resolves the point size, SizeY and SizeX into a
 * pixel height, an ascent and a horizontal scale. render then draws with that LedFont on a reused
 * grey scratch picture and thresholds every pixel into the 24-bit result.
 */
#include "fonts/glyphrender.h"

#include "image/bitmap.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vorn {

namespace {

constexpr int kDefaultHeight = 16;  // a zero height asks for the default: 12 points at 96 dpi

// Points to pixels at 96 dpi, halves rounded away from zero.
std::int64_t pointsToPixels(std::int32_t points) {
    const std::int64_t p = std::int64_t(points) * 96;
    // Adding 36, half of 72, before the whole division rounds the result: 13 points give 1248, and
    // (1248 + 36) / 72 = 17 pixels.
    return p >= 0 ? (p + 36) / 72 : -((-p + 36) / 72);
}

// Keeps every pixel size and width between 1 and kMaxTextPixels, whatever 32-bit value a setting
// holds.
int clampPixels(std::int64_t v) { return int(std::clamp<std::int64_t>(v, 1, kMaxTextPixels)); }

}  // namespace

LedFont ConvertFont(const sfont& f) {
    LedFont led;
    QFont& font = led.font;
    font.setFamily(faceNameText(f.FontName));
    font.setStyleStrategy(QFont::NoAntialias);
    font.setBold(f.FontStyle & kStyleBold);
    font.setItalic(f.FontStyle & kStyleItalic);
    font.setUnderline(f.FontStyle & kStyleUnderline);
    font.setStrikeOut(f.FontStyle & kStyleStrikeOut);

    // Example: 13 points and SizeY 0 give -17, a 17-pixel character height; a SizeY above 17 makes
    // the sum positive and selects the cell-height branch.
    const std::int64_t height = -pointsToPixels(f.FontSize) + f.SizeY;
    if (height < 0) {
        font.setPixelSize(clampPixels(-height));
    } else if (height > 0) {  // a cell height: ascent plus descent
        // Measuring at a large reference size and scaling gives the pixel size whose ascent plus
        // descent is about the asked height: if they sum to 320 at 256, a height of 20 gives 16.
        constexpr int ref = 256;
        font.setPixelSize(ref);
        const QFontMetricsF fm(font);
        const qreal cell = fm.ascent() + fm.descent();
        font.setPixelSize(clampPixels(cell > 0 ? std::llround(qreal(height) * ref / cell) : height));
    } else {
        font.setPixelSize(kDefaultHeight);
    }

    led.ascent = QFontMetrics(font).ascent();
    if (f.SizeX != 0) {
        const qreal average = QFontMetricsF(font).averageCharWidth();
        const int wanted = clampPixels(std::llabs(std::int64_t(f.SizeX)));
        // The width is matched by scaling the painter, not by a font width: 8 wanted pixels over
        // an average of 6.4 gives scaleX 1.25, and a zero average leaves 1.0.
        if (average > 0) led.scaleX = wanted / average;
    }
    return led;
}

QImage GlyphRenderer::render(const LedFont& f, const QString& text, int x, int y, bool negative, int size) {
    if (size < 1) return {};
    // The scratch picture is kept between calls and reallocated only when the size changes.
    if (scratch_.width() != size || scratch_.height() != size) scratch_ = QImage(size, size, QImage::Format_RGB32);
    scratch_.fill(Qt::white);
    if (!text.isEmpty()) {
        QPainter p(&scratch_);
        p.setFont(f.font);
        p.setPen(Qt::black);
        // drawText puts the baseline at its point, so adding the ascent puts the top of the text
        // at y; translating before scaling keeps x unscaled.
        p.translate(x, y + f.ascent);
        if (f.scaleX != 1.0) p.scale(f.scaleX, 1.0);
        p.drawText(QPointF(0, 0), text);
    }
    // Cut to two colours as a one-bit picture would: whatever the font engine produced,
    // a pixel is ink when it is nearer black than white.
    QImage out(size, size, kBitmapFormat);
    const uchar ink = negative ? 0xFF : 0x00;
    const uchar paper = static_cast<uchar>(~ink);
    for (int row = 0; row < size; ++row) {
        const auto* src = reinterpret_cast<const QRgb*>(scratch_.constScanLine(row));
        uchar* dst = out.scanLine(row);
        for (int col = 0; col < size; ++col) {
            // All three bytes get the same value, so the channel order of the output format does
            // not matter.
            const uchar v = qGray(src[col]) < 128 ? ink : paper;
            dst[3 * col] = dst[3 * col + 1] = dst[3 * col + 2] = v;
        }
    }
    return out;
}

}  // namespace vorn
