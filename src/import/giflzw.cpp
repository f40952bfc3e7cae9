#include "import/giflzw.h"

#include <cstring>

namespace vorn {
namespace {

constexpr int kMaxCodes = 4096;  // 12-bit codes
constexpr int kMaxWidth = 12;

// Copies the n bytes of an earlier string (src + n <= dst) in 16-byte moves, so up to 15 bytes
// past dst + n are scribbled on and as many past src + n are read: all of them lie below
// dst + n + 15, inside the slack. Each move loads before it stores, and the bytes that matter
// lie below dst, so a short string next to its copy is still copied right.
inline void copyEarlier(std::uint8_t* dst, const std::uint8_t* src, std::size_t n) {
    std::uint8_t chunk[16];
    for (std::size_t i = 0; i < n; i += 16) {
        std::memcpy(chunk, src + i, 16);
        std::memcpy(dst + i, chunk, 16);
    }
}

}  // namespace

bool decodeGifLzw(std::span<const std::uint8_t> data, int codeSize, std::uint8_t* out, std::size_t count) {
    if (codeSize < 1 || codeSize > 8 || count > UINT32_MAX) return false;
    // Every string of the table is a stretch of the output already written: it starts where the
    // string of its prefix code was written and is one longer.
    std::uint32_t start[kMaxCodes];
    std::uint16_t length[kMaxCodes];

    const int clear = 1 << codeSize, end = clear + 1;
    int width = codeSize + 1, next = clear + 2;
    int prev = -1;
    std::size_t prevStart = 0, prevLength = 0;

    const std::uint8_t* in = data.data();
    const std::uint8_t* const inEnd = in + data.size();
    std::uint64_t bits = 0;
    int held = 0;

    std::size_t o = 0;
    while (o < count) {
        while (held < width) {
            if (in == inEnd) return false;
            bits |= std::uint64_t(*in++) << held;
            held += 8;
        }
        const int code = int(bits & ((1u << width) - 1));
        bits >>= width;
        held -= width;

        if (code == clear) {
            width = codeSize + 1;
            next = clear + 2;
            prev = -1;
            continue;
        }
        if (code == end) return false;

        const std::size_t at = o;
        std::size_t len;
        if (code < clear) {
            out[o++] = std::uint8_t(code);
            len = 1;
        } else if (prev < 0) {  // NOLINT(bugprone-branch-clone): refuses like the last branch, for its own reason
            return false;       // after a clear only a single pixel can come
        } else if (code < next) {
            len = length[code];
            const std::size_t n = len < count - o ? len : count - o;
            copyEarlier(out + o, out + start[code], n);
            o += n;
        } else if (code == next) {
            // The string being defined: the previous one and its own first pixel.
            len = prevLength + 1;
            const std::size_t n = prevLength < count - o ? prevLength : count - o;
            copyEarlier(out + o, out + prevStart, n);
            o += n;
            if (o < count) out[o++] = out[prevStart];
        } else {
            return false;
        }

        if (prev >= 0 && next < kMaxCodes) {
            start[next] = std::uint32_t(prevStart);
            length[next] = std::uint16_t(prevLength + 1);
            ++next;
        }
        // The width grows once the next free code needs another bit; a full table keeps 12 bits
        // and adds nothing until a clear code.
        if (next == (1 << width) && width < kMaxWidth) ++width;
        prev = code;
        prevStart = at;
        prevLength = len;
    }
    return true;
}

}  // namespace vorn
