// Small GIFs for tests, written in memory with giflib, and byte surgery for the damaged kinds
// giflib will not write (no colour table, indices beyond the table, odd screen sizes).
#pragma once

#include "image/records.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace vorn::test {

using Bytes = std::vector<std::uint8_t>;

struct GifFrameSpec {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // width x height indices, rows top to bottom
    std::vector<TColor> colours;       // a local colour table, or none
    int transparent = -1;              // a control block with this transparent index, or none
    bool interlace = false;
};

struct GifSpec {
    int width = 0, height = 0;
    std::vector<TColor> colours;  // the global colour table, or none
    int background = 0;
    std::vector<GifFrameSpec> frames;
};

// A frame of one index everywhere.
inline GifFrameSpec solidFrame(int left, int top, int width, int height, std::uint8_t index) {
    GifFrameSpec f;
    f.left = left;
    f.top = top;
    f.width = width;
    f.height = height;
    f.pixels.assign(std::size_t(width) * std::size_t(height), index);
    return f;
}

namespace detail {

inline int writeBytes(GifFileType* gif, const GifByteType* data, int n) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

// A giflib colour map of the colours, padded with black to a power of two.
inline ColorMapObject* mapOf(const std::vector<TColor>& colours) {
    if (colours.empty()) return nullptr;
    int n = 2;
    while (n < int(colours.size())) n *= 2;
    std::vector<GifColorType> c(std::size_t(n), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < colours.size(); ++i)
        c[i] = {GifByteType(colours[i]), GifByteType(colours[i] >> 8), GifByteType(colours[i] >> 16)};
    return GifMakeMapObject(n, c.data());
}

inline void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(what);
}

}  // namespace detail

// Writes a GIF image by image; rows come from a callback row(y, out) filling `width` indices.
class GifWriter {
public:
    GifWriter(int width, int height, const std::vector<TColor>& colours, int background = 0) {
        int err = 0;
        gif_ = EGifOpen(&out_, detail::writeBytes, &err);
        detail::check(gif_ != nullptr, "EGifOpen");
        EGifSetGifVersion(gif_, true);
        ColorMapObject* global = detail::mapOf(colours);
        const int ok = EGifPutScreenDesc(gif_, width, height, 8, background, global);
        GifFreeMapObject(global);
        detail::check(ok == GIF_OK, "screen");
    }
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;
    ~GifWriter() {
        if (gif_) EGifCloseFile(gif_, nullptr);
    }

    template <class Row>
    void image(int left, int top, int width, int height, Row row, const std::vector<TColor>& colours = {},
               int transparent = -1, bool interlace = false) {
        if (transparent >= 0) {
            GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, transparent};
            GifByteType ext[4];
            EGifGCBToExtension(&gcb, ext);
            detail::check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK, "control block");
        }
        ColorMapObject* local = detail::mapOf(colours);
        if (!local && gif_->Image.ColorMap) {
            // giflib drops, without freeing, its copy of the previous image's local table.
            GifFreeMapObject(gif_->Image.ColorMap);
            gif_->Image.ColorMap = nullptr;
        }
        const int ok = EGifPutImageDesc(gif_, left, top, width, height, interlace, local);
        GifFreeMapObject(local);
        detail::check(ok == GIF_OK, "image");
        line_.resize(std::size_t(std::max(width, 1)));
        auto put = [&](int y) {
            row(y, line_.data());
            detail::check(EGifPutLine(gif_, line_.data(), width) == GIF_OK, "line");
        };
        if (width == 0 || height == 0) {
            detail::check(EGifPutLine(gif_, line_.data(), 0) == GIF_OK, "empty image");  // the data's end
        } else if (interlace) {
            static constexpr int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
            for (int p = 0; p < 4; ++p)
                for (int y = start[p]; y < height; y += step[p]) put(y);
        } else {
            for (int y = 0; y < height; ++y) put(y);
        }
    }

    Bytes finish() {
        int err = 0;
        const int ok = EGifCloseFile(gif_, &err);
        gif_ = nullptr;
        detail::check(ok == GIF_OK, "close");
        return std::move(out_);
    }

private:
    Bytes out_;
    GifFileType* gif_ = nullptr;
    std::vector<GifPixelType> line_;
};

inline Bytes makeGif(const GifSpec& spec) {
    GifWriter w(spec.width, spec.height, spec.colours, spec.background);
    for (const GifFrameSpec& f : spec.frames)
        w.image(
            f.left, f.top, f.width, f.height,
            [&](int y, GifPixelType* out) {
                std::copy_n(f.pixels.begin() + std::ptrdiff_t(y) * f.width, f.width, out);
            },
            f.colours, f.transparent, f.interlace);
    return w.finish();
}

// Byte 10 of a GIF: global table flag (bit 7) and size (bits 0..2, 2^(n+1) entries).
inline int globalTableBytes(const Bytes& gif) { return (gif[10] & 0x80) ? 3 * (2 << (gif[10] & 7)) : 0; }

// Leaves only the first 2^(bits) entries of the global table; the images keep their code size.
inline Bytes shrinkGlobalTable(Bytes gif, int bits) {
    const int before = globalTableBytes(gif);
    gif[10] = std::uint8_t((gif[10] & ~7) | (bits - 1));
    gif.erase(gif.begin() + 13 + 3 * (1 << bits), gif.begin() + 13 + before);
    return gif;
}

inline Bytes dropGlobalTable(Bytes gif) {
    const int before = globalTableBytes(gif);
    gif[10] = std::uint8_t(gif[10] & 0x7F);
    gif.erase(gif.begin() + 13, gif.begin() + 13 + before);
    return gif;
}

inline Bytes withScreen(Bytes gif, int width, int height) {
    gif[6] = std::uint8_t(width);
    gif[7] = std::uint8_t(width >> 8);
    gif[8] = std::uint8_t(height);
    gif[9] = std::uint8_t(height >> 8);
    return gif;
}

}  // namespace vorn::test
