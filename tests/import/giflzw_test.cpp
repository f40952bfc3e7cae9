#include "import/giflzw.h"

#include "import/gifanimation.h"
#include "pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace vorn;
using namespace vorn::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Codes packed least significant bit first, as GIF image data holds them.
class BitWriter {
public:
    void put(int code, int width) {
        acc_ |= std::uint32_t(code) << held_;
        held_ += width;
        for (; held_ >= 8; held_ -= 8, acc_ >>= 8) bytes_.push_back(std::uint8_t(acc_));
    }
    Bytes finish() {
        if (held_ > 0) bytes_.push_back(std::uint8_t(acc_));
        return std::move(bytes_);
    }

private:
    Bytes bytes_;
    std::uint32_t acc_ = 0;
    int held_ = 0;
};

struct Encoded {
    Bytes data;
    int codesOnFullTable = 0;  // codes sent while the table could take no more strings
    bool cleared = false;      // a clear code came after the first one
    Bytes lastString;          // the string of code 4095, the last one the table takes
    int lastCodeSent = 0;      // how often code 4095 was sent
};

struct Deferring {
    int clearAfterFull = 0;       // > 0: one clear code after that many codes on a full table
    std::size_t breakBefore = 0;  // > 0: the string under way is sent before this pixel, though
                                  // the table holds a longer one (any encoder may do so)
};

// GIF's LZW as the encoders that defer the clear write it: giflib clears before its table
// fills, these let it fill, add nothing more and go on sending 12-bit codes of the strings it
// holds, until a clear (if any) starts the table afresh. codeSize 2..8.
Encoded encodeDeferringClear(const Bytes& pixels, int codeSize, Deferring how = {}) {
    constexpr int kTableSize = 4096;
    const int clear = 1 << codeSize, end = clear + 1;
    std::map<std::pair<int, int>, int> table;  // (code of a string, next pixel) -> code of the longer string
    int next = 0;
    // The decoder learns each string one code later than the encoder, from the first pixel of
    // the code after it, and reads every code with the bits of its own next free code.
    int decoderNext = 0;
    bool afterClear = true;
    auto width = [&] { return std::min(12, int(std::bit_width(unsigned(decoderNext)))); };
    auto restart = [&] {
        table.clear();
        next = decoderNext = clear + 2;
        afterClear = true;
    };

    BitWriter out;
    Encoded e;
    auto send = [&](int code) {
        if (code == kTableSize - 1) ++e.lastCodeSent;
        out.put(code, width());
        if (!afterClear && decoderNext < kTableSize) ++decoderNext;
        afterClear = false;
    };
    restart();
    out.put(clear, width());
    int string = pixels[0];
    std::size_t start = 0;  // where the string under way began
    for (std::size_t i = 1; i < pixels.size(); ++i) {
        const int p = pixels[i];
        if (const auto it = table.find({string, p}); it != table.end() && i != how.breakBefore) {
            string = it->second;
            continue;
        }
        send(string);
        if (next < kTableSize) {
            if (next == kTableSize - 1)
                e.lastString.assign(pixels.begin() + std::ptrdiff_t(start), pixels.begin() + std::ptrdiff_t(i + 1));
            table[{string, p}] = next++;
        } else if (++e.codesOnFullTable == how.clearAfterFull) {
            out.put(clear, width());
            restart();
            e.cleared = true;
        }
        string = p;
        start = i;
    }
    send(string);
    out.put(end, width());
    e.data = out.finish();
    return e;
}

// The pixels with the string of code 4095, as the pixels before how.breakBefore make it,
// written from there on: breaking its string there, the encoder sends code 4095.
Bytes withLastStringAtBreak(Bytes pixels, int codeSize, Deferring how) {
    const auto at = pixels.begin() + std::ptrdiff_t(how.breakBefore);
    const Bytes last = encodeDeferringClear(Bytes(pixels.begin(), at), codeSize, {how.clearAfterFull, 0}).lastString;
    std::copy(last.begin(), last.end(), at);
    return pixels;
}

// Indices 0..colours-1, each drawn at random: strings stay short, so the table fills fast.
Bytes noiseIndices(std::size_t count, int colours, std::uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes px(count);
    for (std::uint8_t& p : px) p = std::uint8_t(rng() % unsigned(colours));
    return px;
}

// A GIF89a of full-screen frames on one global table of 256 colours, written byte by byte.
Bytes gifOf(int w, int h, const std::vector<TColor>& colours, const std::vector<Bytes>& frames) {
    Bytes g = {'G', 'I', 'F', '8', '9', 'a'};
    auto le16 = [&g](int v) {
        g.push_back(std::uint8_t(v));
        g.push_back(std::uint8_t(v >> 8));
    };
    le16(w);
    le16(h);
    g.insert(g.end(), {0xF7, 0, 0});  // a global table of 2^8 entries; background 0; no aspect
    for (TColor c : colours) g.insert(g.end(), {std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16)});
    for (const Bytes& data : frames) {
        g.push_back(0x2C);
        le16(0);
        le16(0);
        le16(w);
        le16(h);
        g.insert(g.end(), {0, 8});  // no local table, not interlaced; code size 8
        for (std::size_t at = 0; at < data.size(); at += 255) {
            const std::size_t n = std::min<std::size_t>(255, data.size() - at);
            g.push_back(std::uint8_t(n));
            g.insert(g.end(), data.begin() + std::ptrdiff_t(at), data.begin() + std::ptrdiff_t(at + n));
        }
        g.push_back(0);
    }
    g.push_back(0x3B);
    return g;
}

// How many pixels differ, and where the first does; empty when none.
std::string differences(const Bytes& got, const Bytes& expected) {
    std::size_t n = 0, first = 0;
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (i >= got.size() || got[i] != expected[i]) {
            if (n == 0) first = i;
            ++n;
        }
    return n == 0 ? std::string() : std::to_string(n) + " pixels differ, the first at " + std::to_string(first);
}

}  // namespace

TEST(GifLzw, FullTableKeepsTwelveBitCodesUntilAClear) {
    struct Case {
        const char* name;
        int codeSize;
        Bytes pixels;
        Deferring how;
    };
    Bytes runs = noiseIndices(40000, 4, 7);
    // Runs after the clear, so strings are copied from far back and grow past 16 bytes.
    for (std::size_t i = 32000; i < runs.size(); ++i) runs[i] = std::uint8_t((i / 37) % 3);
    const Case cases[] = {
        {"256 colours, no clear", 8, noiseIndices(9216, 256, 1), {0, 6000}},
        {"256 colours, a clear on the full table", 8, noiseIndices(12000, 256, 2), {2000, 5000}},
        {"32 colours, a clear at once, full again", 5, noiseIndices(40000, 32, 3), {1, 30000}},
        {"4 colours, runs after a clear", 2, runs, {3000, 28000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes pixels = withLastStringAtBreak(c.pixels, c.codeSize, c.how);
        const Encoded e = encodeDeferringClear(pixels, c.codeSize, c.how);
        // What the fixture must do: fill the table, send its last code, clear when asked.
        ASSERT_GE(e.codesOnFullTable, std::max(c.how.clearAfterFull, 200));
        ASSERT_EQ(e.cleared, c.how.clearAfterFull > 0);
        ASSERT_GT(e.lastCodeSent, 0);
        Bytes out(pixels.size() + kGifLzwSlack);
        ASSERT_TRUE(decodeGifLzw(e.data, c.codeSize, out.data(), pixels.size()));
        out.resize(pixels.size());
        EXPECT_EQ(differences(out, pixels), "");
    }
}

// Two frames of 96 x 96 noise over 256 colours: each fills the LZW table before half of its
// pixels and goes on with 12-bit codes, the table's last code among them; the second clears
// once on the full table and ends in runs.
TEST(GifLzw, LoadReadsFramesWhoseEncoderDefersTheClear) {
    constexpr int kSide = 96;
    std::vector<TColor> colours;
    for (int i = 0; i < 256; ++i) colours.push_back(rgb(i, 255 - i, (i * 97) & 0xFF));
    const Deferring how0{0, 7000}, how1{1000, 4500};
    const Bytes frame0 = withLastStringAtBreak(noiseIndices(kSide * kSide, 256, 11), 8, how0);
    Bytes frame1 = withLastStringAtBreak(noiseIndices(kSide * kSide, 256, 12), 8, how1);
    for (std::size_t i = 6000; i < frame1.size(); ++i) frame1[i] = std::uint8_t(200 + (i / 5) % 9);
    const Encoded e0 = encodeDeferringClear(frame0, 8, how0);
    const Encoded e1 = encodeDeferringClear(frame1, 8, how1);
    ASSERT_GT(e0.codesOnFullTable, 4000);
    ASSERT_GT(e0.lastCodeSent, 0);
    ASSERT_GT(e1.lastCodeSent, 0);
    ASSERT_TRUE(e1.cleared);

    const Bytes gif = gifOf(kSide, kSide, colours, {e0.data, e1.data});
    Result<GifLoad> r = LoadGIF(std::span<const std::uint8_t>(gif));
    ASSERT_TRUE(r) << r.error().toStdString();
    EXPECT_TRUE(r->notice.isEmpty()) << r->notice.toStdString();
    GifAnimation& anim = *r->gif;
    ASSERT_EQ(anim.frameCount(), 2);
    const Bytes* frames[] = {&frame0, &frame1};
    for (int f = 0; f < 2; ++f) {
        // Every frame covers the screen, so the composition after it is the frame itself.
        const QImage shown = anim.fullFrameArea(f, QRect(0, 0, kSide, kSide));
        ASSERT_EQ(shown.size(), QSize(kSide, kSide));
        Bytes indices;
        for (TColor c : pixelsOf(shown)) {
            indices.push_back(std::uint8_t(c & 0xFF));
            ASSERT_EQ(c, colours[c & 0xFF]) << "frame " << f;
        }
        EXPECT_EQ(differences(indices, *frames[f]), "") << "frame " << f;
    }
}
