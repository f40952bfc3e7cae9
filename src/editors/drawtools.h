// Pixel-exact drawing on the editors' 24-bit working pictures, and the zoomed view.
// Lines leave out their end pixel and rectangles their right and bottom edges, so a
// drag draws exactly the pixels the editor's users expect.
#pragma once

#include "image/records.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

namespace vorn {

constexpr TColor kGridColour = 0xAAAAAA;

// A 1-pixel line from (x0, y0) up to but excluding (x1, y1).
void lineTo(QImage& img, int x0, int y0, int x1, int y1, TColor pen);

// Outline of the rectangle with exclusive right and bottom edges: columns l..r-1, rows
// t..b-1. An empty rectangle draws nothing.
void rectangleOutline(QImage& img, int l, int t, int r, int b, TColor pen);

// The rectangle tool's corners: a drag to the left or upward takes in the start
// column (row) as well, a drag to the right or downward stops before the end.
struct Corners {
    int x1, y1, x2, y2;
};
Corners normaliseCorners(QPoint start, QPoint end);

// Every pixel of the colour under (x, y) connected to it (4-connected) takes `fill`.
// A point outside the picture fills nothing.
void floodFillSurface(QImage& img, int x, int y, TColor fill);

// The font without anti-aliasing, so text takes exactly one colour.
QFont Font2Mono(const QFont& f);
// Width and height of the text's box.
QSize textExtent(const QFont& f, const QString& text);
// Text with its box's top-left at (x, y), drawn without anti-aliasing on a clear background.
void textOut(QImage& img, int x, int y, const QString& text, const QFont& f, TColor colour);

// Copies the top-left w x h area of src over dst, as far as both pictures reach.
void copyArea(QImage& dst, const QImage& src, int w, int h);
void fillPicture(QImage& img, TColor colour);

// One cyclic one-pixel shift of the top-left w x h area, pixel by pixel (a pixel read
// outside the picture gives 0xFFFFFFFF, which writes as white).
enum class ShiftDir { Left, Right, Up, Down };
void shiftPicture(QImage& img, ShiftDir dir, int w, int h);

// Zoom of a w x h picture in a panel: view pixels per picture pixel, at least 1.
int bestZoom(QSize panel, int w, int h);
// View position to picture pixel (division truncating toward zero).
inline QPoint mapPointer(int X, int Y, int zoom) { return {X / zoom, Y / zoom}; }
// The view picture of a w x h picture at `zoom`: (zoom * w + 1) x (zoom * h + 1), RGB32.
QImage makeViewBitmap(int w, int h, int zoom);
// Redraws the view: the top-left w x h area of src enlarged to fill all but the last
// column and row of the view (a pixel beyond src shows black), then the grid.
void renderView(QImage& view, const QImage& src, int w, int h, int zoom);
// Redraws the insides of the blocks of `cells` (picture pixels) in a view of exactly
// (zoom * w + 1) x (zoom * h + 1) as renderView draws them, and nothing else: after a change
// of those pixels alone the view is then as if drawn whole.
void renderViewCells(QImage& view, const QImage& src, int w, int h, int zoom, QRect cells);
// Grey lines at every multiple of zoom, w + 1 columns and h + 1 rows.
void drawGrid(QImage& view, int w, int h, int zoom);

}  // namespace vorn
