// Conversion of an imported picture into the LED colours of a colour mode: area-averaging
// resampling (RGB2PICX) and the per-mode pipelines with or without dithering.
//
// The arithmetic is x87 extended: products and quotients carry a 64-bit significand, a value
// is rounded to double only where it is stored in a double, and every rounding to an integer
// goes to the nearest, ties to even. Plain double arithmetic changes results.
#pragma once

#include "image/flashstate.h"
#include "image/progress.h"
#include "image/records.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <vector>

namespace vorn {

// The boxes of one axis: box g starts at origins[g] (Round(g x source / dest)) and is `size`
// source pixels long (the count of running step sums that stay below 1.0). Positions past the
// source's end repeat its last pixel.
struct ResampleAxis {
    int size = 0;
    std::vector<int> origins;
};
ResampleAxis planAxis(int sourceLen, int destLen);

// Resamples bmps into bmpd at bmpd's current size: box average, brightness Bright percent
// (capped at 255), channel mask Mask (0x00BBGGRR), then if Gradacja each channel to 255 when
// above 128 else 0, then if BlackWhite all channels to 255 when 61 r + 174 g + 21 b >= 32768
// else 0. Every pixel of bmpd is written (bmpd becomes 24-bit); an empty picture on either
// side writes nothing. bmps may be any format and any size, one pixel high included; 24-bit
// and 32-bit (A)RGB sources are read in place, the colour under an alpha taken as it is.
// Used alone (Bright 100, no threshold, mask 0xFFFFFF) to shrink thumbnails.
void RGB2PICX(const QImage& bmps, QImage& bmpd, int Bright, bool Gradacja, TColor Mask, bool BlackWhite);

// RGB2PICX between two fixed sizes, the boxes planned once: the thumbnails of a GIF's frames
// are one screen size shrunk to one thumbnail size again and again, mostly where a frame changed.
class Resampling {
public:
    Resampling(QSize source, QSize dest);
    // The destination pixels whose boxes read a pixel of `changed` (source coordinates): all a
    // change there can change. Null when none.
    QRect reading(QRect changed) const;
    // RGB2PICX of bmps into the pixels of `area` of bmpd, each exactly as the whole would write
    // it; bmpd's other pixels stay. Pictures of other sizes than planned are left alone.
    void run(const QImage& bmps, QImage& bmpd, QRect area, int Bright, bool Gradacja, TColor Mask,
             bool BlackWhite) const;
    // The same in bands of destination rows that each read a few megabytes of bmps, telling
    // `progress` the rows done of area's after each; false when it says stop (bmpd then holds
    // the bands done).
    bool run(const QImage& bmps, QImage& bmpd, QRect area, int Bright, bool Gradacja, TColor Mask, bool BlackWhite,
             const Progress& progress) const;

private:
    QSize source_, dest_;
    ResampleAxis ax_, ay_;
};

// The conversion of an import: resamples `source` to dest's current size and reduces it to the
// LED colours of `mode`, thresholded or dithered. Every pixel of dest is rewritten (dest
// becomes 24-bit); a value outside the modes leaves dest as it is. The dual
// mode lights the channels of VornMask (Mask_C1 | Mask_C2 thresholded, the Red/Green/Blue flags
// dithered).
void ConvertImportToDest(const QImage& source, QImage& dest, int Bright, bool dither, ColorMode mode,
                         const tVornMask& VornMask);
// The same, telling `progress` how far the resampling of the source has come; false, with dest
// as it was, when it says stop.
bool ConvertImportToDest(const QImage& source, QImage& dest, int Bright, bool dither, ColorMode mode,
                         const tVornMask& VornMask, const Progress& progress);
// The same into a new 24-bit picture of `size` (black for a value outside the modes).
QImage ConvertImportToDest(const QImage& source, QSize size, int Bright, bool dither, ColorMode mode,
                           const tVornMask& VornMask);

}  // namespace vorn
