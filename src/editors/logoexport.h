// Exports of one logo slot: the C source text of a colour logo and a 24-bit BMP picture.
#pragma once

#include "image/flashstate.h"
#include "image/result.h"

#include <QByteArray>
#include <QStringList>

namespace vorn {

// The C text of logo slot `index` of the colour image: for red, green and blue in turn a
// comment line, a declaration sized [rows][byte columns] of the slot, one line of bytes
// per row and "};". A width that is not a multiple of 8 loses its partial byte column.
// Sizes outside the plane (only from a file) are clamped to 1..16 byte columns and
// 1..64 rows. Empty when the colour image has no slot `index`.
QStringList LogoColor2CLines(const sflashColor& img, int index);

// Logo slot `nr` of the active image as a 24-bit BMP file of sizeX x sizeY pixels in
// screen colours. Fails when the slot has no pixels, the mode is outside 0..2 or the
// picture cannot be encoded.
Result<QByteArray> logoBitmapFile(const FlashState& s, int nr);

}  // namespace vorn
