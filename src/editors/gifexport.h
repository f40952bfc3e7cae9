// An animation slot as an animated GIF: a logical screen of the picture size, one
// full-screen image per frame in order, a global map of the eight LED colours and no
// extension blocks, so no frame delay, transparency or loop count.
#pragma once

#include "image/flashstate.h"
#include "image/result.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

namespace vorn {

// Frames 0 .. frameCount - 1 (clamped to 1..50) of animation slot `nr` of the active
// image, each rendered in screen colours and placed top-left on a black picture of
// `screen` size (a frame larger than the screen is cut). Empty for an unknown slot or mode.
std::vector<QImage> animationFrames(const FlashState& s, int nr, int frameCount, QSize screen);

// The GIF file of `frames` on a `screen`-sized logical screen. Every channel that is
// not zero counts as full, so the frames should hold LED colours. Fails when giflib refuses.
Result<QByteArray> encodeGif(const std::vector<QImage>& frames, QSize screen);

// Writes frames 0 .. frameCount - 1 of animation slot `nr` to `filename` through a save
// file, so a failure leaves an old file whole.
Result<void> SaveGifAnimation(const FlashState& s, int nr, int frameCount, QSize screen, const QString& filename);

}  // namespace vorn
