// A GIF animation read for the animation import: its frames kept as palette indices inside the
// logical screen, the composition picture every frame is drawn onto in turn, and the frame
// thumbnails of the strip.
//
// Frames are drawn, never disposed: a frame's pixels land at its position on the composition,
// its transparent pixels (and pixels whose index lies beyond its colour table) leave what earlier
// draws put there. So what a frame picture shows depends on the draws before it, exactly as the
// import dialog's strip, preview and OK use it.
#pragma once

#include "image/progress.h"
#include "image/result.h"
#include "import/blockstore.h"
#include "import/importbudget.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace vorn {

constexpr int kGifMaxFrames = 512;  // the thumbnail table's size; later frames are not loaded
constexpr int kThumbMaxWidth = 160;
constexpr int kThumbMaxHeight = 80;

// Thumbnail size of a logical screen, in single precision with halves to the even neighbour:
// wider than 160 scales to 160 wide, then higher than 80 scales to 80 high (320 x 240 gives
// 107 x 80). `shrunk` tells whether a step applied. A side never drops below 1 pixel.
QSize thumbnailSize(QSize screen, bool* shrunk = nullptr);

// What drawing frames puts over the composition, kept so that work stopped half-way can put it
// back (GifAnimation::keepUnder, putBack).
class DrawUndo {
public:
    bool empty() const { return rects_.empty(); }
    std::size_t bytes() const { return bytes_; }

private:
    friend class GifAnimation;
    std::vector<QRect> rects_;
    std::unique_ptr<std::uint8_t[]> pixels_;  // the rects' pixels, 3 bytes each, rows back to back
    std::size_t bytes_ = 0;
};

// What a GIF read holds that never changes once it is read: its frames (palette indices inside the
// logical screen, with their colours) and the thumbnails of the strip. Read-only, so it is shared
// by the animation and whoever shows the thumbnails, on any thread.
class GifFrames {
public:
    int frameCount() const { return int(frames_.size()); }
    QSize screenSize() const { return screen_; }
    QSize thumbSize() const { return thumbSize_; }
    // Whether thumbnails are reduced (GIF_GetStretchFrame) or plain copies (GIF_GetFrame).
    bool thumbsShrunk() const { return thumbsShrunk_; }
    // Thumbnail of frame i (frames 0..i composed), thumbSize() large; a null picture outside.
    QImage thumbnail(int i) const;
    // The pixel bytes that drawing frames first..last writes (outside frames count nothing).
    std::int64_t drawBytes(int first, int last) const;
    // Bytes of the frames and thumbnails (the store reserves up to one block more).
    std::size_t keptBytes() const;

private:
    friend class GifAnimation;
    friend class GifReader;
    struct Frame {
        QRect rect;                             // on the logical screen, clipped; may be empty
        const std::uint32_t* colour = nullptr;  // 256 entries B | G << 8 | R << 16, or kSkip; shared
                                                // by frames of the same colours, in store_
        const std::uint8_t* pixels = nullptr;   // rect.width() x rect.height() indices, in store_
    };
    static constexpr std::uint32_t kSkip = 0xFF000000u;  // transparent or beyond the colour table
    using Colours = std::array<std::uint32_t, 256>;

    // A thumbnail as kept: the one before with the pixels of `area` replaced, 3 bytes each, rows
    // back to back, in store_. An area of the whole thumbnail needs no thumbnail before it; the
    // first one is whole.
    struct ThumbPart {
        QRect area;
        const std::uint8_t* pixels = nullptr;
    };

    BlockStore store_;
    std::vector<Frame> frames_;
    std::vector<ThumbPart> thumbs_;
    std::size_t colourTables_ = 0;
    QSize screen_;
    QSize thumbSize_;
    bool thumbsShrunk_ = false;
};

// A GIF animation: its frames (shared, read-only) and the composition picture they are drawn onto,
// which is this animation's alone. Whoever holds the animation may draw; pictures lent from the
// composition are read-only, and exclusive() tells when none is left, so that the animation can be
// handed to another thread with nothing else reading what it draws.
class GifAnimation {
public:
    const GifFrames& frames() const { return *frames_; }
    std::shared_ptr<const GifFrames> sharedFrames() const { return frames_; }
    int frameCount() const { return frames_->frameCount(); }
    QSize screenSize() const { return composition_.size(); }
    QSize thumbSize() const { return frames_->thumbSize(); }
    bool thumbsShrunk() const { return frames_->thumbsShrunk(); }
    QImage thumbnail(int i) const { return frames_->thumbnail(i); }
    // The logical-screen picture (24-bit) as the last draw left it, lent read-only: it shows
    // every later draw.
    QImage composition() const { return compositionArea(composition_.rect()); }
    // Bytes of the frames, thumbnails and composition.
    std::size_t keptBytes() const;
    // What the import counts against its budget before any frame: the composition, and as much
    // again for what a step saves of it to undo its draws when it is stopped.
    static std::int64_t screenBytes(QSize screen);
    // No picture lent from the composition is left: nothing but this animation reaches its pixels.
    bool exclusive() const { return pixels_.use_count() == 1; }

    // Draws frame `Frame` onto the composition; an index outside 0..frameCount()-1 draws nothing.
    void drawFrame(int Frame);
    std::int64_t drawBytes(int first, int last) const { return frames_->drawBytes(first, last); }
    // The pixels that drawing frames first..last in turn will cover, at most the whole screen;
    // nothing when there is no memory for them.
    std::optional<DrawUndo> keepUnder(int first, int last) const;
    // Puts back what keepUnder kept (the draws since then are undone).
    void putBack(const DrawUndo& undo);

    // The frame pictures: each draws first, then hands out a 24-bit picture of its own. Outside
    // the frame range they draw nothing and leave bmp as it is.
    void GIF_GetFullFrame(int Frame, QImage& bmp);     // frame Frame, then the whole composition
    void GIF_GetSumaFrame(int Frame, QImage& bmp);     // frames 0..Frame in turn, then the composition
    void GIF_GetFrame(int Frame, QImage& bmp);         // as GIF_GetFullFrame (thumbnails that fit)
    void GIF_GetStretchFrame(int Frame, QImage& bmp);  // frame Frame, composition reduced to thumbSize()

    // A frame picture cut to `area` of the logical screen (the crop at its offsets), a picture
    // of its own, as the preview and OK (full frame) and the strip selection (frames 0..Frame)
    // take it. The part of `area` outside the screen is left out; outside the frame range the
    // result is null.
    QImage fullFrameArea(int Frame, QRect area);
    QImage sumaFrameArea(int Frame, QRect area);

    // `area` (clipped to the screen) of the composition, lent read-only without a copy: its rows
    // are the composition's, so it shows every later draw (writing to it makes a copy of its own),
    // and it keeps the composition's memory alive. Null when the area misses the screen.
    QImage compositionArea(QRect area) const;

private:
    friend class GifReader;

    GifAnimation() = default;
    // A fresh composition of `screen`, uninitialised; false when there is no memory for it.
    bool allocateScreen(QSize screen);
    std::uint8_t* row(int y) { return pixels_.get() + y * composition_.bytesPerLine(); }

    std::shared_ptr<const GifFrames> frames_;
    // The composition's memory, shared with the pictures lent from it. Draws write it directly,
    // so composition_ (a picture over it) is never copied on write.
    std::shared_ptr<std::uint8_t[]> pixels_;
    QImage composition_;
};

// The logical screen's size a GIF file states in its header, read without reading further.
Result<QSize> gifScreenSize(const QString& path);

// A GIF read. A refused one gives a reason to follow "Cannot read file ...: ".
struct GifLoad {
    std::unique_ptr<GifAnimation> gif;
    QString notice;  // frames were left out that the user should hear of (else empty)
};

// LoadGIF: reads a GIF record by record, draws every frame onto a fresh composition (filled with
// the background colour, black without one) and makes its thumbnail. Everything kept (the screen
// pictures, each frame's pixels on the screen and its thumbnail) and each frame's data while it is
// decoded stay within `budget`; whether the next frame fits is known from its header, before its
// data is read. Refused: a file that cannot be read or decoded before two whole frames, a logical
// screen of zero pixels or too large for the budget, a GIF of no frame or one frame. Kept with a
// notice: the first 512 frames of a longer GIF, the whole frames before damage, the frames that
// fit the budget. Mended silently: frames clipped to the logical screen (zero-sized or outside
// ones draw nothing), indices beyond the colour table leave the pixel as it was, a frame without
// any colour table is read as grey levels. `progress` hears how far the load has come: the bytes
// read of the file, plus the screen's bytes filled and then reduced (or copied) for the first
// thumbnail, of the sum of both; it is told after every block, every frame and every few
// megabytes of the screen; when it says stop, the GIF is refused. A file is read in large blocks.
//
// `held`: what the import holds already beside this GIF (a GIF shown), counted against the budget
// too; a refusal or notice it causes says so. `heldInTheWay`, when given, tells whether frames were
// left out, or the GIF refused, only because of those held bytes: alone it would have loaded more.
Result<GifLoad> LoadGIF(const QString& path, std::int64_t budget = kImportBudget, const Progress& progress = {},
                        std::int64_t held = 0, bool* heldInTheWay = nullptr);
Result<GifLoad> LoadGIF(std::span<const std::uint8_t> bytes, std::int64_t budget = kImportBudget,
                        const Progress& progress = {}, std::int64_t held = 0, bool* heldInTheWay = nullptr);

}  // namespace vorn
