/*
 * Draws into the editors' pictures pixel by pixel through setPixel and getPixel, and builds the
 * enlarged, gridded view of a picture shown while editing. The drawing functions keep exclusive
 * end points, normaliseCorners turns a drag into such a rectangle, and floodFillSurface fills by
 * horizontal spans. The view functions work together: bestZoom picks the zoom and makeViewBitmap
 * sizes the view from it. renderView then draws the view whole, and renderViewCells redraws only
 * the changed blocks of a view of exactly that size.
 */
#include "editors/drawtools.h"

#include "image/bitmap.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vorn {

void lineTo(QImage& img, int x0, int y0, int x1, int y1, TColor pen) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // Bresenham stepping that stops on reaching the end point before plotting it. For (0, 0) to
    // (3, 1) it sets (0, 0), (1, 0) and (2, 1), and equal end points draw nothing.
    for (int err = dx + dy; x0 != x1 || y0 != y1;) {
        setPixel(img, x0, y0, pen);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void rectangleOutline(QImage& img, int l, int t, int r, int b, TColor pen) {
    if (r <= l || b <= t) return;
    for (int x = l; x < r; ++x) {
        setPixel(img, x, t, pen);
        setPixel(img, x, b - 1, pen);
    }
    for (int y = t; y < b; ++y) {
        setPixel(img, l, y, pen);
        setPixel(img, r - 1, y, pen);
    }
}

Corners normaliseCorners(QPoint start, QPoint end) {
    Corners c{start.x(), start.y(), end.x(), end.y()};
    // For start (5, 2) and end (3, 4) the corners are (3, 2) and (6, 4): the leftward drag takes
    // in column 5, and the downward drag stops before row 4.
    if (start.x() > end.x()) {
        c.x1 = end.x();
        c.x2 = start.x() + 1;
    }
    if (start.y() > end.y()) {
        c.y1 = end.y();
        c.y2 = start.y() + 1;
    }
    return c;
}

void floodFillSurface(QImage& img, int x, int y, TColor fill) {
    if (!img.valid(x, y)) return;
    fill &= 0xFFFFFF;
    const TColor surface = getPixel(img, x, y);
    // Filling with the surface colour would leave every filled pixel still matching surface, and
    // the loop would push those pixels again without end.
    if (surface == fill) return;
    const int w = img.width(), h = img.height();
    std::vector<QPoint> stack{{x, y}};
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        int lx = p.x(), rx = p.x();
        const int py = p.y();
        // A seed may have been filled by another span since it was pushed.
        if (getPixel(img, lx, py) != surface) continue;
        while (lx > 0 && getPixel(img, lx - 1, py) == surface) --lx;
        while (rx + 1 < w && getPixel(img, rx + 1, py) == surface) ++rx;
        for (int i = lx; i <= rx; ++i) setPixel(img, i, py, fill);
        for (int ny : {py - 1, py + 1}) {
            if (ny < 0 || ny >= h) continue;
            bool inRun = false;
            for (int i = lx; i <= rx; ++i) {
                const bool s = getPixel(img, i, ny) == surface;
                // Only the first pixel of each run of surface colour above or below the span is
                // pushed; popping it later widens it back to the whole run.
                if (s && !inRun) stack.push_back({i, ny});
                inRun = s;
            }
        }
    }
}

QFont Font2Mono(const QFont& f) {
    QFont mono(f);
    mono.setStyleStrategy(QFont::NoAntialias);
    return mono;
}

QSize textExtent(const QFont& f, const QString& text) {
    const QImage device(1, 1, kBitmapFormat);  // measure at the pictures' resolution
    const QFontMetrics fm(f, &device);
    return {fm.horizontalAdvance(text), fm.height()};
}

void textOut(QImage& img, int x, int y, const QString& text, const QFont& f, TColor colour) {
    if (img.isNull()) return;
    QPainter p(&img);
    p.setFont(Font2Mono(f));
    p.setPen(QColor::fromRgb(toQRgb(colour)));
    // drawText takes the baseline, so adding the ascent moves the given top edge down to it.
    p.drawText(QPoint(x, y + p.fontMetrics().ascent()), text);
}

void copyArea(QImage& dst, const QImage& src, int w, int h) {
    w = std::min({w, dst.width(), src.width()});
    h = std::min({h, dst.height(), src.height()});
    if (w <= 0 || h <= 0) return;
    if (dst.format() == kBitmapFormat && src.format() == kBitmapFormat) {
        // Both pictures hold three bytes per pixel on this path, so each row prefix is copied in
        // one call.
        for (int y = 0; y < h; ++y) std::memcpy(dst.scanLine(y), src.constScanLine(y), std::size_t(w) * 3);
        return;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) setPixel(dst, x, y, getPixel(src, x, y));
}

void fillPicture(QImage& img, TColor colour) {
    if (!img.isNull()) img.fill(QColor::fromRgb(toQRgb(colour)));  // fill(uint) would swap red and blue
}

void shiftPicture(QImage& img, ShiftDir dir, int w, int h) {
    if (w <= 0 || h <= 0) return;
    std::vector<TColor> saved;
    switch (dir) {
    case ShiftDir::Left:
        // The edge column is saved first because the row shifts write over it, and ascending x
        // reads each x + 1 before it is overwritten. With w = 1 each row is written back
        // unchanged.
        for (int y = 0; y < h; ++y) saved.push_back(getPixel(img, 0, y));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x <= w - 2; ++x) setPixel(img, x, y, getPixel(img, x + 1, y));
            setPixel(img, w - 1, y, saved[y]);
        }
        break;
    case ShiftDir::Right:
        for (int y = 0; y < h; ++y) saved.push_back(getPixel(img, w - 1, y));
        for (int y = 0; y < h; ++y) {
            for (int x = w - 1; x >= 1; --x) setPixel(img, x, y, getPixel(img, x - 1, y));
            setPixel(img, 0, y, saved[y]);
        }
        break;
    case ShiftDir::Up:
        for (int x = 0; x < w; ++x) saved.push_back(getPixel(img, x, 0));
        for (int y = 0; y <= h - 2; ++y)
            for (int x = 0; x < w; ++x) setPixel(img, x, y, getPixel(img, x, y + 1));
        for (int x = 0; x < w; ++x) setPixel(img, x, h - 1, saved[x]);
        break;
    case ShiftDir::Down:
        for (int x = 0; x < w; ++x) saved.push_back(getPixel(img, x, h - 1));
        for (int y = h - 1; y >= 1; --y)
            for (int x = 0; x < w; ++x) setPixel(img, x, y, getPixel(img, x, y - 1));
        for (int x = 0; x < w; ++x) setPixel(img, x, 0, saved[x]);
        break;
    }
}

int bestZoom(QSize panel, int w, int h) {
    if (w <= 0 || h <= 0) return 1;
    // A panel smaller than the picture would give 0, and the pointer mapping divides by it.
    return std::max(1, std::min(panel.width() / w, panel.height() / h));
}

QImage makeViewBitmap(int w, int h, int zoom) {
    // The extra column and row hold the closing grid line, and max keeps the picture non-null when
    // a size is zero.
    QImage view(std::max(1, zoom * w + 1), std::max(1, zoom * h + 1), QImage::Format_RGB32);
    view.fill(Qt::black);
    return view;
}

void renderView(QImage& view, const QImage& src, int w, int h, int zoom) {
    const int vw = view.width(), vh = view.height();
    if (vw <= 0 || vh <= 0 || zoom <= 0 || view.format() != QImage::Format_RGB32) return;
    const QRgb grey = toQRgb(kGridColour);
    constexpr int kGrid = -1, kBlack = -2;
    // Source column of each view column; the enlarging copy fills vw - 1 columns.
    std::vector<int> col(std::size_t(vw), kBlack);
    for (int dx = 0; dx < vw; ++dx) {
        // For w = 4 and zoom 3 the view is 13 wide: columns 0, 3, 6, 9 and 12 are grid, columns 1
        // and 2 map to source 0, and columns 4 and 5 map to source 1, since 5 * 4 / 12 = 1.
        if (dx % zoom == 0 && dx / zoom <= w)
            col[dx] = kGrid;
        else if (dx < vw - 1 && w > 0)
            col[dx] = dx * w / (vw - 1);
    }
    int lastSource = -1;
    const QRgb* lastLine = nullptr;
    for (int dy = 0; dy < vh; ++dy) {
        auto* line = reinterpret_cast<QRgb*>(view.scanLine(dy));
        if (dy % zoom == 0 && dy / zoom <= h) {
            std::fill(line, line + vw, grey);
            continue;
        }
        // Rows are mapped like the columns, and -1 paints black the last view row when it is not a
        // grid row, or every row of an empty picture.
        const int sy = dy < vh - 1 && h > 0 ? dy * h / (vh - 1) : -1;
        // Grid rows skip this bookkeeping, so lastLine still points at the previous pixel row of
        // the same block.
        if (sy >= 0 && sy == lastSource) {  // the rows of one block are alike
            std::memcpy(line, lastLine, std::size_t(vw) * sizeof(QRgb));
            continue;
        }
        const bool inside = sy >= 0 && sy < src.height();
        const uchar* s = inside ? src.constScanLine(sy) : nullptr;
        const bool bgr = src.format() == kBitmapFormat;
        for (int dx = 0; dx < vw; ++dx) {
            const int c = col[dx];
            if (c == kGrid) {
                line[dx] = grey;
            } else if (c < 0 || !inside || c >= src.width()) {
                line[dx] = qRgb(0, 0, 0);
            } else if (bgr) {
                const uchar* p = s + 3 * c;
                line[dx] = qRgb(p[2], p[1], p[0]);
            } else {
                line[dx] = toQRgb(getPixel(src, c, sy));
            }
        }
        lastSource = sy;
        lastLine = line;
    }
}

void renderViewCells(QImage& view, const QImage& src, int w, int h, int zoom, QRect cells) {
    cells &= QRect(0, 0, w, h);
    // A zoom of 1 leaves no inside pixels, and any other view size would place the blocks
    // somewhere other than where renderView draws them.
    if (cells.isEmpty() || zoom < 2 || view.format() != QImage::Format_RGB32 ||
        view.size() != QSize(zoom * w + 1, zoom * h + 1))
        return;
    // One row of the blocks is drawn and copied to the block's other rows; the grid columns
    // it passes are grey on all of them.
    const int left = cells.left() * zoom + 1, width = cells.width() * zoom - 1;
    for (int cy = cells.top(); cy <= cells.bottom(); ++cy) {
        auto* first = reinterpret_cast<QRgb*>(view.scanLine(cy * zoom + 1));
        for (int cx = cells.left(); cx <= cells.right(); ++cx) {
            const QRgb c = src.valid(cx, cy) ? toQRgb(getPixel(src, cx, cy)) : qRgb(0, 0, 0);
            // Fills columns cx * zoom + 1 up to (cx + 1) * zoom - 1: for zoom 3 and cx 1, that is
            // columns 4 and 5.
            std::fill(first + cx * zoom + 1, first + (cx + 1) * zoom, c);
        }
        // Rows cy * zoom + 2 to cy * zoom + zoom - 1 take the first inside row from left onward,
        // including its grey grid columns.
        for (int k = 2; k < zoom; ++k)
            std::memcpy(reinterpret_cast<QRgb*>(view.scanLine(cy * zoom + k)) + left, first + left,
                        std::size_t(width) * sizeof(QRgb));
    }
}

void drawGrid(QImage& view, int w, int h, int zoom) {
    if (view.format() != QImage::Format_RGB32 || zoom <= 0) return;
    const QRgb grey = toQRgb(kGridColour);
    // Vertical lines are plotted pixel by pixel and horizontal rows are filled at once; both stop
    // at the view's edge.
    for (int i = 0; i <= w && i * zoom < view.width(); ++i)
        for (int y = 0; y < view.height(); ++y) view.setPixel(i * zoom, y, grey);
    for (int j = 0; j <= h && j * zoom < view.height(); ++j) {
        auto* line = reinterpret_cast<QRgb*>(view.scanLine(j * zoom));
        std::fill(line, line + view.width(), grey);
    }
}

}  // namespace vorn
