#include "import/gifanimation.h"

#include "import/convert.h"
#include "import/sourceview.h"
#include "support/filebytes.h"
#include "gifmaker.h"
#include "pictures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace vorn;
using namespace vorn::test;

namespace {

constexpr TColor kBlue = 0xFF0000;
// Indices of the test palette.
constexpr std::uint8_t iBlack = 0, iRed = 1, iGreen = 2, iBlue = 3;
const std::vector<TColor> kPalette{kBlack, kRed, kGreen, kBlue};
constexpr tVornMask kDual{0x0000FF, 0x00FF00, true, true, false};

Result<GifLoad> load(const Bytes& gif) { return LoadGIF(std::span<const std::uint8_t>(gif)); }

// Every pixel of a picture as text rows, one letter per colour, for readable expectations.
std::vector<std::string> letters(const QImage& img) {
    std::vector<std::string> rows;
    for (int y = 0; y < img.height(); ++y) {
        std::string row;
        for (int x = 0; x < img.width(); ++x) {
            const TColor c = getPixel(img, x, y);
            row += c == kBlack ? '.' : c == kRed ? 'r' : c == kGreen ? 'g' : c == kBlue ? 'b' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// Screen 6 x 3 on green: a red frame with two transparent pixels, a blue 2 x 2 frame at (3, 1)
// with one transparent pixel, then a frame wholly transparent but for one black pixel.
GifSpec layeredSpec() {
    GifSpec spec{6, 3, kPalette, iGreen, {}};
    GifFrameSpec f0 = solidFrame(0, 0, 6, 3, iRed);
    f0.pixels[0] = f0.pixels[7] = iBlack;
    f0.transparent = iBlack;
    GifFrameSpec f1 = solidFrame(3, 1, 2, 2, iBlue);
    f1.pixels[1] = iGreen;
    f1.transparent = iGreen;
    GifFrameSpec f2 = solidFrame(0, 0, 6, 3, iRed);
    f2.pixels[5] = iBlack;
    f2.transparent = iRed;
    spec.frames = {f0, f1, f2};
    return spec;
}

}  // namespace

TEST(GifThumbnail, SizeRuleInSinglePrecisionWithHalvesToEven) {
    struct Case {
        QSize screen, thumb;
        bool shrunk;
    };
    for (const Case& c :
         {Case{{100, 60}, {100, 60}, false}, Case{{160, 80}, {160, 80}, false}, Case{{320, 240}, {107, 80}, true},
          Case{{200, 100}, {160, 80}, true}, Case{{100, 300}, {27, 80}, true}, Case{{320, 161}, {160, 80}, true},
          Case{{640, 420}, {122, 80}, true}, Case{{1, 10000}, {1, 80}, true}, Case{{10000, 1}, {160, 1}, true}}) {
        bool shrunk = !c.shrunk;
        EXPECT_EQ(thumbnailSize(c.screen, &shrunk), c.thumb) << c.screen.width() << "x" << c.screen.height();
        EXPECT_EQ(shrunk, c.shrunk);
    }
}

TEST(GifLoad, FramesComposeOnTheScreenWithTransparencyAndNoDisposal) {
    Result<GifLoad> r = load(makeGif(layeredSpec()));
    ASSERT_TRUE(r) << r.error().toStdString();
    EXPECT_TRUE(r.error().isEmpty());
    EXPECT_TRUE(r->notice.isEmpty());
    GifAnimation& gif = *r->gif;
    EXPECT_EQ(gif.frameCount(), 3);
    EXPECT_EQ(gif.screenSize(), QSize(6, 3));
    EXPECT_EQ(gif.thumbSize(), QSize(6, 3));
    EXPECT_FALSE(gif.thumbsShrunk());

    // Thumbnail i shows frames 0..i drawn in order over the background.
    EXPECT_EQ(letters(gif.thumbnail(0)), (std::vector<std::string>{"grrrrr", "rgrrrr", "rrrrrr"}));
    EXPECT_EQ(letters(gif.thumbnail(1)), (std::vector<std::string>{"grrrrr", "rgrbrr", "rrrbbr"}));
    EXPECT_EQ(letters(gif.thumbnail(2)), (std::vector<std::string>{"grrrr.", "rgrbrr", "rrrbbr"}));
    EXPECT_TRUE(gif.thumbnail(3).isNull());

    // Frame 0 again over what the load left: its transparent pixels keep frames 1 and 2.
    QImage full;
    gif.GIF_GetFullFrame(0, full);
    EXPECT_EQ(letters(full), (std::vector<std::string>{"grrrrr", "rgrrrr", "rrrrrr"}));
    gif.GIF_GetSumaFrame(1, full);
    EXPECT_EQ(letters(full), (std::vector<std::string>{"grrrrr", "rgrbrr", "rrrbbr"}));
    gif.GIF_GetFrame(2, full);
    EXPECT_EQ(letters(full), (std::vector<std::string>{"grrrr.", "rgrbrr", "rrrbbr"}));

    // Outside the frame range nothing is drawn and the picture stays.
    QImage kept = full;
    gif.GIF_GetFullFrame(3, kept);
    gif.GIF_GetSumaFrame(-1, kept);
    EXPECT_EQ(kept, full);

    // Areas of frame pictures, as the preview and the strip take them.
    EXPECT_EQ(letters(gif.fullFrameArea(1, QRect(2, 1, 3, 2))), (std::vector<std::string>{"rbr", "rbb"}));
    EXPECT_EQ(letters(gif.sumaFrameArea(1, QRect(4, 0, 5, 5))), (std::vector<std::string>{"rr", "rr", "br"}));
}

TEST(GifLoad, ShrunkThumbnailsAreTheResampledComposition) {
    // 200 x 12 gives 160 x 10 thumbnails; frame 1 covers the left half with blue.
    GifSpec spec{200, 12, kPalette, iBlack, {}};
    GifFrameSpec f0 = solidFrame(0, 0, 200, 12, iRed);
    for (int x = 0; x < 200; x += 3) f0.pixels[std::size_t(x)] = iGreen;
    spec.frames = {f0, solidFrame(0, 0, 100, 12, iBlue)};
    Result<GifLoad> r = load(makeGif(spec));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->gif->thumbSize(), QSize(160, 10));
    EXPECT_TRUE(r->gif->thumbsShrunk());

    QImage expected0 = makeBitmap(200, 12);
    expected0.fill(QColor(Qt::red));
    for (int x = 0; x < 200; x += 3) setPixel(expected0, x, 0, kGreen);
    QImage thumb = makeBitmap(160, 10);
    RGB2PICX(expected0, thumb, 100, false, 0xFFFFFF, false);
    EXPECT_EQ(r->gif->thumbnail(0), thumb);

    QImage stretched;
    r->gif->GIF_GetStretchFrame(1, stretched);
    QImage expected1 = expected0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 100; ++x) setPixel(expected1, x, y, kBlue);
    RGB2PICX(expected1, thumb, 100, false, 0xFFFFFF, false);
    EXPECT_EQ(stretched, thumb);
    EXPECT_EQ(r->gif->thumbnail(1), thumb);
}

// Thumbnails are kept as the parts frames change: each must still be the composition of frames
// 0..i worked out whole, over frames of any size and place, with transparent pixels, over the
// edges (where boxes repeat the last column or row) and empty.
TEST(GifThumbnail, PartialFramesGiveTheThumbnailsOfTheWholeComposition) {
    struct Shape {
        const char* name;
        int width, height;
        int frameSide;  // frames are up to this wide and high
    };
    const Shape shapes[] = {
        {"screen recording", 640, 420, 90},
        {"wide strip", 200, 12, 40},
        {"tall", 100, 300, 50},
        {"one-pixel-high thumbnails", 1000, 3, 300},
        {"fits and is copied", 150, 70, 30},
        {"barely shrunk", 161, 81, 161},
    };
    std::mt19937 rng(2024);
    auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<TColor> colours(16);
    for (TColor& c : colours) c = TColor(rng()) & 0xFFFFFF;
    for (const Shape& shape : shapes) {
        GifSpec spec{shape.width, shape.height, colours, any(0, 15), {}};
        for (int i = 0; i < 80; ++i) {
            const int kind = any(0, 9);
            GifFrameSpec f;
            if (kind == 0) {  // the whole screen
                f = solidFrame(0, 0, shape.width, shape.height, 0);
            } else if (kind == 1) {  // empty
                f = solidFrame(any(0, shape.width), any(0, shape.height), 0, any(0, 4), 0);
            } else {  // anywhere, over the right or bottom edge too
                f = solidFrame(any(0, shape.width - 1), any(0, shape.height - 1), any(1, shape.frameSide),
                               any(1, shape.frameSide), 0);
            }
            f.transparent = any(0, 2) == 0 ? -1 : any(0, 15);
            for (std::uint8_t& px : f.pixels) px = std::uint8_t(any(0, 15));
            spec.frames.push_back(f);
        }
        const Result<GifLoad> r = load(makeGif(spec));
        ASSERT_TRUE(r) << shape.name << ": " << r.error().toStdString();
        ASSERT_EQ(r->gif->frameCount(), 80) << shape.name;

        QImage screen = uniform(shape.width, shape.height, colours[std::size_t(spec.background)]);
        for (int i = 0; i < 80; ++i) {
            const GifFrameSpec& f = spec.frames[std::size_t(i)];
            for (int y = 0; y < f.height; ++y)
                for (int x = 0; x < f.width; ++x) {
                    const std::uint8_t px = f.pixels[std::size_t(y * f.width + x)];
                    if (px != f.transparent) setPixel(screen, f.left + x, f.top + y, colours[px]);
                }
            QImage expected = screen;
            if (r->gif->thumbsShrunk()) {
                expected = makeBitmap(r->gif->thumbSize().width(), r->gif->thumbSize().height());
                RGB2PICX(screen, expected, 100, false, 0xFFFFFF, false);
            }
            ASSERT_EQ(r->gif->thumbnail(i), expected) << shape.name << ", frame " << i;
        }
    }
}

TEST(GifLoad, LocalTablesInterlaceAndControlBlocksApplyToTheirOwnFrame) {
    // 9 rows so that all four interlace passes carry rows.
    GifSpec spec{4, 9, kPalette, iBlack, {}};
    GifFrameSpec plain = solidFrame(0, 0, 4, 9, iBlack);
    for (int y = 0; y < 9; ++y) plain.pixels[std::size_t(y * 4 + y % 4)] = iRed;
    GifFrameSpec interlaced = plain;
    interlaced.interlace = true;
    interlaced.colours = {kBlack, kBlue, kGreen, kRed};  // its own table: red's index shows blue
    interlaced.transparent = iBlack;
    GifFrameSpec noControl = solidFrame(0, 0, 1, 1, iBlack);  // the control block did not carry over
    spec.frames = {plain, interlaced, noControl};
    Result<GifLoad> r = load(makeGif(spec));
    ASSERT_TRUE(r);
    const std::vector<std::string> first = letters(r->gif->thumbnail(0));
    EXPECT_EQ(first[0], "r...");
    EXPECT_EQ(first[5], ".r..");
    EXPECT_EQ(first[8], "r...");
    std::vector<std::string> second = first;
    for (auto& row : second)
        for (char& c : row) c = c == 'r' ? 'b' : c;
    EXPECT_EQ(letters(r->gif->thumbnail(1)), second);
    EXPECT_EQ(letters(r->gif->thumbnail(2))[0], "....");
}

TEST(GifLoad, DecodesEveryIndexOfImagesOfAnySizeAndCodeWidth) {
    // Noise fills the code table again and again; runs give long strings and codes that name
    // the string being defined. Frame 0 covers the screen, so thumbnail 0 shows its indices.
    std::mt19937 rng(2024);
    for (int bits : {1, 2, 3, 5, 8})
        for (bool noise : {true, false})
            for (bool interlace : {false, true}) {
                const int w = 1 + int(rng() % 160), h = 1 + int(rng() % 80), n = 1 << bits;
                std::vector<TColor> colours;
                for (int k = 0; k < n; ++k) colours.push_back(TColor(rng()) & 0xFFFFFF);
                GifSpec spec{w, h, colours, 0, {}};
                GifFrameSpec f = solidFrame(0, 0, w, h, 0);
                f.interlace = interlace;
                std::uint8_t run = 0;
                for (auto& p : f.pixels)
                    p = noise ? std::uint8_t(rng() % n) : (rng() % 50 ? run : (run = std::uint8_t(rng() % n)));
                spec.frames = {f, solidFrame(0, 0, 1, 1, 0)};
                const Result<GifLoad> r = load(makeGif(spec));
                ASSERT_TRUE(r) << bits << " bits, " << w << " x " << h << ": " << r.error().toStdString();
                std::vector<TColor> expected;
                for (std::uint8_t p : f.pixels) expected.push_back(colours[p]);
                ASSERT_EQ(pixelsOf(r->gif->thumbnail(0)), expected) << bits << " bits, " << w << " x " << h;
            }
}

TEST(GifLoad, ReadsFromAFileAsFromMemory) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("anim.gif"));
    const Bytes bytes = makeGif(layeredSpec());
    ASSERT_TRUE(writeAll(path, bytes));
    Result<GifLoad> fromFile = LoadGIF(path);
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->gif->thumbnail(2), load(bytes)->gif->thumbnail(2));

    Result<GifLoad> missing = LoadGIF(dir.filePath(QStringLiteral("none.gif")));
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.error().isEmpty());
}

TEST(GifLoad, TellsHowFarItHasComeAndStopsBetweenBlocksWhenAsked) {
    const Bytes bytes = makeGif(layeredSpec());
    // The file's bytes, then the 6 x 3 screen's filled and reduced for the first thumbnail.
    const auto size = std::int64_t(bytes.size()), whole = size + 2 * 3 * 6 * 3;
    std::vector<std::int64_t> done;
    bool totals = true;
    auto r = LoadGIF(std::span<const std::uint8_t>(bytes), kImportBudget, [&](std::int64_t d, std::int64_t total) {
        totals = totals && total == whole;
        done.push_back(d);
        return true;
    });
    ASSERT_TRUE(r);
    Result<GifLoad> plain = load(bytes);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r->gif->thumbnail(i), plain->gif->thumbnail(i)) << i;
    EXPECT_EQ(r->gif->composition(), plain->gif->composition());
    EXPECT_TRUE(totals);
    EXPECT_GE(done.size(), 3u);  // at least once a frame
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
    EXPECT_EQ(done.back(), whole);

    // Stopped at each report in turn: refused, and not a block read after it.
    for (std::size_t k = 0; k < done.size(); ++k) {
        std::size_t calls = 0;
        const Result<GifLoad> stopped = LoadGIF(std::span<const std::uint8_t>(bytes), kImportBudget,
                                                [&](std::int64_t, std::int64_t) { return ++calls <= k; });
        EXPECT_FALSE(stopped) << k;
        EXPECT_EQ(stopped.error(), QStringLiteral("the load was cancelled")) << k;
        EXPECT_EQ(calls, k + 1) << k;
    }
}

// A screen of several megabytes is filled in stripes and reduced for the first thumbnail in bands,
// with a report after each, and every frame reports: the bar moves all along a large screen's load.
TEST(GifLoad, ReportsWhileTheScreenIsFilledAndReducedAndForEveryFrame) {
    constexpr int kSide = 2400;  // 17 MB of screen: five stripes of 4 MB, a reduction of as many bands
    GifSpec spec{kSide, kSide, kPalette, iGreen, {}};
    for (int i = 0; i < 6; ++i) spec.frames.push_back(solidFrame(100 * i, 7 * i, 3, 2, std::uint8_t(i % 4)));
    const Bytes bytes = makeGif(spec);
    const std::int64_t screen = 3 * std::int64_t(kSide) * kSide, size = std::int64_t(bytes.size());
    struct Report {
        std::int64_t done, total;
    };
    std::vector<Report> reports;
    const Result<GifLoad> r = LoadGIF(std::span<const std::uint8_t>(bytes), kImportBudget,
                                      [&](std::int64_t d, std::int64_t t) {
                                          reports.push_back({d, t});
                                          return true;
                                      });
    ASSERT_TRUE(r) << r.error().toStdString();
    ASSERT_FALSE(reports.empty());
    for (const Report& p : reports) EXPECT_EQ(p.total, size + 2 * screen);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end(),
                               [](const Report& a, const Report& b) { return a.done < b.done; }));
    // Where the reports fall: while the screen is filled (up to the header's bytes and one
    // screen), while it is reduced (up to two screens), and after that once a record at least.
    const auto count = [&](std::int64_t from, std::int64_t to) {
        return std::count_if(reports.begin(), reports.end(),
                             [&](const Report& p) { return p.done > from && p.done <= to; });
    };
    const std::int64_t header = 13 + 3 * 4;
    EXPECT_GE(count(header, header + screen), 5);
    EXPECT_GE(count(header + screen, header + 2 * screen - 1), 3);
    EXPECT_GE(count(2 * screen, size + 2 * screen), 6);
    EXPECT_EQ(reports.back().done, size + 2 * screen);
    // A stop while the screen is filled refuses the GIF there.
    int calls = 0;
    const Result<GifLoad> stopped = LoadGIF(std::span<const std::uint8_t>(bytes), kImportBudget,
                                            [&](std::int64_t, std::int64_t) { return ++calls < 2; });
    EXPECT_EQ(stopped.error(), QStringLiteral("the load was cancelled"));
    EXPECT_EQ(calls, 2);
}

// The file is read in blocks of 64 KB: a GIF several blocks long, whose records and sub-blocks
// straddle the blocks' ends, loads as from memory, and so does every cut of it.
TEST(GifLoad, AFileReadInBlocksGivesWhatMemoryGives) {
    std::mt19937 rng(99);
    std::vector<TColor> colours(256);
    for (TColor& c : colours) c = TColor(rng()) & 0xFFFFFF;
    GifSpec spec{300, 200, colours, 5, {}};
    for (int i = 0; i < 9; ++i) {
        GifFrameSpec f = solidFrame(i * 7, i * 3, 250, 190, 0);
        for (std::uint8_t& px : f.pixels) px = std::uint8_t(rng());  // noise: about 50 KB a frame
        f.transparent = i % 2 ? 17 : -1;
        f.interlace = i == 4;
        spec.frames.push_back(f);
    }
    const Bytes bytes = makeGif(spec);
    ASSERT_GT(bytes.size(), std::size_t(6) << 16);
    QTemporaryDir dir;
    for (std::size_t length : {bytes.size(), std::size_t(3) << 16, (std::size_t(3) << 16) + 1, bytes.size() - 5}) {
        SCOPED_TRACE(length);
        const Bytes part(bytes.begin(), bytes.begin() + std::ptrdiff_t(length));
        const QString path = dir.filePath(QStringLiteral("blocks.gif"));
        ASSERT_TRUE(writeAll(path, part));
        const Result<GifLoad> fromFile = LoadGIF(path), fromMemory = load(part);
        ASSERT_EQ(bool(fromFile), bool(fromMemory));
        ASSERT_TRUE(fromFile) << fromFile.error().toStdString();
        EXPECT_EQ(fromFile->notice, fromMemory->notice);
        ASSERT_EQ(fromFile->gif->frameCount(), fromMemory->gif->frameCount());
        for (int i = 0; i < fromFile->gif->frameCount(); ++i)
            EXPECT_EQ(fromFile->gif->thumbnail(i), fromMemory->gif->thumbnail(i)) << i;
        EXPECT_EQ(fromFile->gif->composition(), fromMemory->gif->composition());
    }
}

TEST(GifLoad, TheScreenSizeIsReadFromTheHeaderAlone) {
    QTemporaryDir dir;
    const Bytes good = withScreen(makeGif(layeredSpec()), 9440, 300);
    struct Case {
        const char* name;
        Bytes bytes;
        QSize screen;  // empty: refused
    } cases[] = {
        {"a GIF", good, {9440, 300}},
        {"only its header", Bytes(good.begin(), good.begin() + 10), {9440, 300}},
        {"a header cut short", Bytes(good.begin(), good.begin() + 9), {}},
        {"not a GIF", Bytes{'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(writeAll(path, c.bytes));
        const Result<QSize> screen = gifScreenSize(path);
        EXPECT_EQ(screen ? *screen : QSize(), c.screen) << c.name;
    }
    EXPECT_FALSE(gifScreenSize(dir.filePath(QStringLiteral("none.gif"))));
}

// ---- the composition lent, and draws undone ------------------------------------------------

// A picture of every pixel's own colour after frames of noise, over a screen 25 wide (its rows
// padded: 25 x 3 bytes is no multiple of 4) or 24 (not padded).
std::unique_ptr<GifAnimation> noisyScreen(int width = 25, int frames = 3) {
    std::mt19937 rng(5);
    std::vector<TColor> colours(256);
    for (TColor& c : colours) c = TColor(rng()) & 0xFFFFFF;
    GifSpec spec{width, 17, colours, 0, {}};
    for (int i = 0; i < frames; ++i) {
        GifFrameSpec f = solidFrame(i * 4, i * 2, 20 - 3 * i, 15 - i, 0);
        for (std::uint8_t& px : f.pixels) px = std::uint8_t(rng());
        f.transparent = i == 2 ? 9 : -1;
        spec.frames.push_back(f);
    }
    Result<GifLoad> r = load(makeGif(spec));
    EXPECT_TRUE(r) << r.error().toStdString();
    return r ? std::move(r->gif) : nullptr;
}

// A lent area reads as a copy of the same area reads: compared, copied, written to (which copies
// it first), converted, reduced and enlarged, wherever it starts (odd offsets in the rows
// included, and the screen's last row, which a copy reads a whole row's worth from).
TEST(GifComposition, ALentAreaReadsAsACopyOfIt) {
    for (const int width : {25, 24}) {
        const auto gif = noisyScreen(width);
        ASSERT_TRUE(gif);
        const QImage whole = gif->composition().copy();
        for (const QRect area :
             {QRect(0, 0, width, 17), QRect(3, 1, 19, 13), QRect(1, 5, width - 1, 12), QRect(width - 1, 16, 1, 1)}) {
            SCOPED_TRACE(width * 10000 + area.x() * 100 + area.y());
            const QImage lent = gif->compositionArea(area), copy = whole.copy(area);
            ASSERT_EQ(lent.size(), area.size());
            EXPECT_EQ(lent, copy);
            EXPECT_EQ(lent.copy(), copy);
            EXPECT_EQ(pixelsOf(lent), pixelsOf(copy));
            QImage written = lent;
            setPixel(written, 0, 0, kRed);
            EXPECT_EQ(gif->compositionArea(area), copy);  // the write went to a copy of its own
            for (const QSize to : {QSize(8, 8), QSize(64, 32)}) {
                EXPECT_EQ(ConvertImportToDest(lent, to, 130, true, kModeColor, kDual),
                          ConvertImportToDest(copy, to, 130, true, kModeColor, kDual));
                EXPECT_EQ(scaledView(lent, to), scaledView(copy, to));
            }
        }
        // Outside the screen: the part on it, or nothing.
        EXPECT_EQ(gif->compositionArea(QRect(20, 10, 30, 30)).size(), QSize(width - 20, 7));
        EXPECT_TRUE(gif->compositionArea(QRect(width, 0, 4, 4)).isNull());
    }
}

// A lent area shows every later draw, and keeps what it reads alive after the animation is gone.
TEST(GifComposition, ALentAreaFollowsTheDrawsAndOutlivesTheAnimation) {
    auto gif = noisyScreen();
    ASSERT_TRUE(gif);
    const QRect area(2, 2, 20, 12);
    const QImage lent = gif->compositionArea(area);
    const QImage snapshot = gif->fullFrameArea(0, area);  // a copy of its own, frame 0 drawn
    EXPECT_EQ(lent, snapshot);
    gif->drawFrame(1);
    EXPECT_NE(lent, snapshot);
    EXPECT_EQ(lent, gif->composition().copy(area));
    const QImage kept = lent.copy();
    gif.reset();
    EXPECT_EQ(lent, kept);
}

// Draws undone give back the composition to the byte, over overlapping frames and frames at the
// edges, and what is kept is the frames' region, not the sum of their sizes.
TEST(GifComposition, WhatTheDrawsCoverIsPutBackExactly) {
    GifSpec spec{40, 20, kPalette, iBlack, {}};
    spec.frames = {solidFrame(0, 0, 40, 20, iRed), solidFrame(10, 5, 20, 10, iGreen),  // 200 pixels
                   solidFrame(15, 8, 20, 10, iBlue),    // overlaps it: 200 more, 15 x 7 of them shared
                   solidFrame(35, 15, 10, 10, iGreen),  // over the corner: 25 on the screen
                   solidFrame(0, 0, 0, 4, iBlue)};      // empty
    Result<GifLoad> r = load(makeGif(spec));
    ASSERT_TRUE(r);
    GifAnimation& gif = *r->gif;
    gif.drawFrame(0);
    gif.drawFrame(3);
    const QImage before = gif.composition().copy();
    std::optional<DrawUndo> undo = gif.keepUnder(1, 4);
    ASSERT_TRUE(undo);
    EXPECT_EQ(undo->bytes(), std::size_t(3 * (200 + 200 - 105 + 25)));
    for (int i = 4; i >= 1; --i) gif.drawFrame(i);
    ASSERT_NE(gif.composition(), before);
    gif.putBack(*undo);
    EXPECT_EQ(gif.composition(), before);
    EXPECT_EQ(gif.drawBytes(1, 4), std::int64_t(3 * (200 + 200 + 25)));
    // Nothing to draw, nothing kept.
    EXPECT_TRUE(gif.keepUnder(4, 4)->empty());
    EXPECT_TRUE(gif.keepUnder(3, 1)->empty());
}

// ---- bad input ----------------------------------------------------------------------------

TEST(GifLoadBadInput, RefusalsGiveAReasonAndNoAnimation) {
    const Bytes good = makeGif(layeredSpec());
    GifSpec two = layeredSpec();
    two.frames.resize(2);
    const Bytes twoFrames = makeGif(two);
    GifSpec one = layeredSpec();
    one.frames.resize(1);
    GifSpec none = layeredSpec();
    none.frames.clear();
    const Bytes oneFrame = makeGif(one);
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;  // a part of the error text
    };
    const std::vector<Case> cases{
        {"empty file", {}, "cannot be decoded"},
        {"not a GIF", Bytes{'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "not a GIF file"},
        {"header cut", Bytes(good.begin(), good.begin() + 9), "cannot be decoded"},
        {"no frame", makeGif(none), "holds no frame"},
        {"one frame", oneFrame, "single frame"},
        {"one frame without trailer", Bytes(oneFrame.begin(), oneFrame.end() - 1), "single frame"},
        {"zero-sized screen", withScreen(good, 0, 3), "0 x 3 pixels"},
        {"huge screen", withScreen(good, 65535, 65535),
         "the GIF's logical screen of 65535 x 65535 pixels would need 24576 MB, more than the 512 MB an import may "
         "use"},
        {"damage in the second frame", Bytes(twoFrames.begin(), twoFrames.end() - 3), "damaged after frame 1"},
    };
    for (const Case& c : cases) {
        const Result<GifLoad> r = load(c.bytes);
        EXPECT_FALSE(r) << c.name;
        EXPECT_TRUE(r.error().contains(QLatin1String(c.reason))) << c.name << ": " << r.error().toStdString();
        EXPECT_THROW(r.value(), std::bad_optional_access) << c.name;  // no animation, no notice
    }
}

TEST(GifLoadBadInput, DamageAfterTwoWholeFramesKeepsThemWithANotice) {
    GifSpec spec = layeredSpec();
    spec.frames.push_back(solidFrame(0, 0, 6, 3, iBlue));
    const Bytes good = makeGif(spec);
    const Result<GifLoad> r = load(Bytes(good.begin(), good.end() - 6));  // into the last frame's data
    ASSERT_TRUE(r) << r.error().toStdString();
    EXPECT_EQ(r->gif->frameCount(), 3);
    EXPECT_TRUE(r->notice.contains(QLatin1String("Only the first 3 frames"))) << r->notice.toStdString();

    // Garbage where a record should start is damage too; a missing trailer is not.
    Bytes garbage(good.begin(), good.end() - 1);
    garbage.insert(garbage.end(), {0x99, 0});
    EXPECT_FALSE(load(garbage)->notice.isEmpty());
    const Result<GifLoad> noTrailer = load(Bytes(good.begin(), good.end() - 1));
    ASSERT_TRUE(noTrailer);
    EXPECT_EQ(noTrailer->gif->frameCount(), 4);
    EXPECT_TRUE(noTrailer->notice.isEmpty());
}

TEST(GifLoadBadInput, DamageIsToldInWordsWithFramesCountedFromOne) {
    GifSpec spec = layeredSpec();
    spec.frames.resize(2);
    const Bytes two = makeGif(spec);
    // A third image descriptor and then the end: its data, code size first, never comes.
    Bytes cut(two.begin(), two.end() - 1);
    cut.insert(cut.end(), {0x2C, 0, 0, 0, 0, 6, 0, 3, 0, 0});
    const Result<GifLoad> r = load(cut);
    ASSERT_TRUE(r) << r.error().toStdString();
    EXPECT_EQ(
        r->notice.toStdString(),
        "Only the first 2 frames of the GIF were loaded: the GIF is damaged after frame 2 (its data ends early).");

    const std::size_t firstData = 13 + std::size_t(globalTableBytes(two)) + 8 + 10;  // control block, descriptor
    const Result<GifLoad> first = load(Bytes(two.begin(), two.begin() + std::ptrdiff_t(firstData) + 3));
    EXPECT_FALSE(first);
    EXPECT_EQ(first.error().toStdString(), "the GIF's first frame is damaged (its data ends early)");
}

// A GIF of `frames` frames covering a 1000 x 1000 screen, each one colour, or noise that barely
// compresses.
Bytes bigFrames(int frames, bool noise = false) {
    std::vector<TColor> colours(256);
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = TColor(i * 0x010307u);
    GifWriter w(1000, 1000, colours);
    std::mt19937 random(7);
    for (int i = 0; i < frames; ++i)
        w.image(0, 0, 1000, 1000, [&](int, GifPixelType* out) {
            for (int x = 0; x < 1000; ++x) out[x] = GifPixelType(noise ? random() : unsigned(i));
        });
    return w.finish();
}

TEST(GifLoadBadInput, TheBudgetKeepsTheFramesThatFitOrRefusesTheGif) {
    // The screen and the dialog's copy of it take 6 MB, each frame 1 MB with its thumbnail.
    const Bytes five = bigFrames(5);
    struct Case {
        const char* name;
        Bytes bytes;
        std::int64_t budget;
        int frames;        // 0: refused
        const char* text;  // the notice, or the error when refused
    };
    const std::vector<Case> cases{
        {"every frame fits", five, 12 << 20, 5, ""},
        {"four fit", five, 10 << 20, 4,
         "Only the first 4 frames of the GIF were loaded: frame 5 would bring the import to 11 MB, more than the "
         "10 MB it may use."},
        {"one fits", five, 7 << 20, 0, "frame 2 would bring the import to 8 MB, more than the 7 MB it may use"},
        {"the screen does not fit", five, 5 << 20, 0,
         "the GIF's logical screen of 1000 x 1000 pixels would need 6 MB, more than the 5 MB an import may use"},
        {"the data of a frame does not fit", bigFrames(1, true), 8 << 20, 0,
         "frame 1 would bring the import to 9 MB, more than the 8 MB it may use"},
    };
    for (const Case& c : cases) {
        const Result<GifLoad> r = LoadGIF(std::span<const std::uint8_t>(c.bytes), c.budget);
        EXPECT_EQ(r ? r->gif->frameCount() : 0, c.frames) << c.name;
        EXPECT_EQ((r ? r->notice : r.error()).toStdString(), c.text) << c.name;
        if (r) {
            EXPECT_LE(std::int64_t(r->gif->keptBytes()) + r->gif->composition().sizeInBytes(), c.budget) << c.name;
        }
    }
}

TEST(GifLoadBadInput, MoreThan512FramesKeepTheFirst512) {
    GifSpec spec{2, 2, kPalette, iBlack, {}};
    for (int i = 0; i < 515; ++i) spec.frames.push_back(solidFrame(i % 2, 0, 1, 1, std::uint8_t(1 + i % 3)));
    const Result<GifLoad> r = load(makeGif(spec));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->gif->frameCount(), kGifMaxFrames);
    EXPECT_TRUE(r->notice.contains(QLatin1String("more than 512 frames"))) << r->notice.toStdString();
    // Frame 511 (index 2 of the palette, at x 1) is the last drawn.
    EXPECT_EQ(letters(r->gif->thumbnail(511)), (std::vector<std::string>{"rg", ".."}));
}

TEST(GifLoadBadInput, FramesOutsideTheScreenAndZeroSizedFramesAreClippedOrEmpty) {
    GifSpec spec{4, 3, kPalette, iBlack, {}};
    spec.frames = {solidFrame(2, 1, 5, 5, iRed),     // hangs over the right and bottom edges
                   solidFrame(0, 0, 0, 4, iBlue),    // no width
                   solidFrame(9, 9, 3, 3, iBlue),    // wholly outside
                   solidFrame(0, 0, 1, 1, iGreen)};  // still read after them
    const Result<GifLoad> r = load(makeGif(spec));
    ASSERT_TRUE(r) << r.error().toStdString();
    EXPECT_TRUE(r->notice.isEmpty());
    EXPECT_EQ(r->gif->frameCount(), 4);
    const std::vector<std::string> clipped{"....", "..rr", "..rr"};
    EXPECT_EQ(letters(r->gif->thumbnail(0)), clipped);
    EXPECT_EQ(letters(r->gif->thumbnail(1)), clipped);
    EXPECT_EQ(letters(r->gif->thumbnail(2)), clipped);
    EXPECT_EQ(letters(r->gif->thumbnail(3)), (std::vector<std::string>{"g...", "..rr", "..rr"}));

    // A screen smaller than the frames written: the parts outside are cut off.
    const Result<GifLoad> small = load(withScreen(makeGif(spec), 3, 2));
    ASSERT_TRUE(small);
    EXPECT_EQ(letters(small->gif->thumbnail(3)), (std::vector<std::string>{"g..", "..r"}));
}

TEST(GifLoadBadInput, MissingTablesReadAsGreyAndIndicesBeyondTheTableKeepThePixel) {
    GifSpec spec{4, 1, kPalette, iBlack, {}};
    GifFrameSpec ramp = solidFrame(0, 0, 4, 1, 0);
    ramp.pixels = {0, 1, 2, 3};
    spec.frames = {ramp, solidFrame(0, 0, 1, 1, iRed)};
    const Result<GifLoad> noTable = load(dropGlobalTable(makeGif(spec)));
    ASSERT_TRUE(noTable) << noTable.error().toStdString();
    EXPECT_EQ(pixelsOf(noTable->gif->thumbnail(0)), (std::vector<TColor>{0, grey(85), grey(170), grey(255)}));

    // A 256-colour table cut to its first 2 entries while the images still use 8-bit codes.
    std::vector<TColor> big(256, kBlue);
    big[0] = kBlack;
    big[1] = kRed;
    big[200] = kGreen;
    GifSpec wide{3, 1, big, 0, {}};
    GifFrameSpec first = solidFrame(0, 0, 3, 1, 1);
    GifFrameSpec second = solidFrame(0, 0, 3, 1, 0);
    second.pixels = {200, 0, 255};
    wide.frames = {first, second};
    const Result<GifLoad> cut = load(shrinkGlobalTable(makeGif(wide), 1));
    ASSERT_TRUE(cut) << cut.error().toStdString();
    EXPECT_EQ(pixelsOf(cut->gif->thumbnail(1)), (std::vector<TColor>{kRed, kBlack, kRed}));
}
