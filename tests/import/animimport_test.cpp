/*
 * Tests for importing a range of GIF frames into an animation slot of a FlashState, and for
 * AnimRange, which holds the first and last chosen frame (start and koniec) that the import
 * dialog's bars move. GIFs are built in memory with makeGif and loaded with LoadGIF. Results are
 * read back bit by bit from the slot's planes through withActiveImage, whichever colour mode is
 * active. The later tests cover the steps run off the window's thread. showFrames draws frames and
 * converts the crop for display, StageAnimation builds a slot that CommitAnimation writes, and a
 * stop or a throw at any progress report must leave the GIF's composition as it was.
 */
#include "import/animimport.h"

#include "image/imagetraits.h"
#include "import/convert.h"
#include "import/sourceview.h"
#include "support/newimages.h"
#include "gifmaker.h"
#include "pictures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <random>

using namespace vorn;
using namespace vorn::test;

namespace {

// The eight LED colours; index = red | green << 1 | blue << 2.
const std::vector<TColor> kLed{0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
constexpr std::uint8_t iBlack = 0, iRed = 1, iGreen = 2, iYellow = 3, iBlue = 4, iWhite = 7;

// Builds GIF bytes from the spec, loads them and hands back the animation the load produced.
std::unique_ptr<GifAnimation> loaded(const GifSpec& spec) {
    const Bytes bytes = makeGif(spec);
    Result<GifLoad> r = LoadGIF(std::span<const std::uint8_t>(bytes));
    EXPECT_TRUE(r) << r.error().toStdString();
    return std::move(r->gif);
}

// Five full-screen frames: red, green, blue, yellow, white.
std::unique_ptr<GifAnimation> fiveColours(int w = 64, int h = 32) {
    GifSpec spec{w, h, kLed, iBlack, {}};
    for (std::uint8_t c : {iRed, iGreen, iBlue, iYellow, iWhite}) spec.frames.push_back(solidFrame(0, 0, w, h, c));
    return loaded(spec);
}

bool bitOf(const u8* plane, int frame, int x, int y) {
    // Within a frame, byte (x / 8) * 32 + y holds eight pixels of row y, with the leftmost in the
    // top bit. For example, (13, 7) is byte 1 * 32 + 7 = 39, bit 7 - 5 = 2.
    return (plane[frame * kFramePlaneBytes + (x / 8) * 32 + y] >> (7 - x % 8)) & 1;
}

// Which planes pixel (x, y) of `frame` lights in the active mode's slot `nr`, as a bit mask.
int litPlanes(FlashState& s, int nr, int frame, int x, int y) {
    int lit = 0;
    withActiveImage(s, [&](auto& img) {
        const auto planes = planesOf(img.anim[nr]);
        // Bit p of the result is set when plane p lights the pixel, so 7 means all three planes.
        for (std::size_t p = 0; p < planes.size(); ++p) lit |= int(bitOf(planes[p], frame, x, y)) << p;
    });
    return lit;
}

struct SlotHeader {
    int sizeX, sizeY, frames, rate;
};
SlotHeader headerOf(FlashState& s, int nr) {
    SlotHeader h{};
    withActiveImage(s, [&](auto& img) {
        const auto& a = img.anim[nr];
        h = {a.sizeX, a.sizeY, a.frames, a.rate};
    });
    return h;
}

// Brightness and dithering are fixed here, so tests that use these settings differ only in crop
// and size.
AnimImportSettings settings(QRect crop, QSize size) {
    AnimImportSettings st;
    st.crop = crop;
    st.size = size;
    st.bright = 100;
    st.dither = false;
    return st;
}

}  // namespace

TEST(AnimRange, TheBarsFollowEachOther) {
    const AnimRange opening;
    // A default range holds one frame.
    EXPECT_EQ(opening.count(), 1);
    EXPECT_EQ(opening.startMaximum(), 1);
    EXPECT_EQ(opening.endMaximum(), 1);
    EXPECT_EQ(dimText(QSize(64, 32), opening.count()), QStringLiteral("64 x 32 pixels, 1 frames"));

    AnimRange r = AnimRange::whole(10);
    EXPECT_EQ(r.start, 1);
    EXPECT_EQ(r.koniec, 10);
    // whole(10) runs from 1 to 10; start can move to at most 9 and the end to 10.
    EXPECT_EQ(r.startMaximum(), 9);
    EXPECT_EQ(r.endMaximum(), 10);
    EXPECT_EQ(dimText(QSize(107, 80), r.count()), QStringLiteral("107 x 80 pixels, 10 frames"));

    r.moveEnd(5);
    // With the end at 5, moving start to 7 pushes the end up to 7.
    r.moveStart(7);  // the last frame follows the first
    EXPECT_EQ(r.start, 7);
    EXPECT_EQ(r.koniec, 7);
    r = AnimRange::whole(10);
    r.moveStart(4);
    r.moveEnd(2);  // the first frame follows the last
    EXPECT_EQ(r.start, 2);
    EXPECT_EQ(r.koniec, 2);
    // 10 is past start's maximum of 9, so start is clamped to 9; moveEnd(0) is clamped to 1 and
    // pulls start down with it.
    r.moveStart(10);  // positions stay within the bars
    EXPECT_EQ(r.start, 9);
    r.moveEnd(0);
    EXPECT_EQ(r.koniec, 1);
    EXPECT_EQ(r.start, 1);
}

TEST(AnimRange, StripAndPreviewShowTheChosenFrames) {
    AnimRange r = AnimRange::whole(10);
    r.moveStart(3);
    r.moveEnd(6);
    ASSERT_EQ(r.count(), 4);
    // Column c of the strip shows frame start + c.
    for (int c = 0; c < 4; ++c) EXPECT_EQ(r.frameOfColumn(c), 3 + c);
    int klatka = r.firstPreviewFrame();
    std::vector<int> shown;
    // Preview frames are 0-based and shown here 1-based; after 6 the preview wraps back to the
    // range's first frame, 3.
    for (int i = 0; i < 6; ++i, klatka = r.nextPreviewFrame(klatka)) shown.push_back(klatka + 1);
    EXPECT_EQ(shown, (std::vector<int>{3, 4, 5, 6, 3, 4}));
    // A single frame cannot be played; two can.
    EXPECT_FALSE(canPlay(1));
    EXPECT_TRUE(canPlay(2));
}

TEST(AnimImportOk, AcceptsTwoToFiftyFrames) {
    const QString tooSmall = QStringLiteral("Imported frames of animation is too small. Minimum is 2 frames.");
    const QString tooLarge = QStringLiteral("Imported frames of animation is too large. Maximum is 50 frames.");
    // Counts are koniec - start + 1: 5..5 gives 1 and is too small, 1..2 gives 2, 11..60 gives 50,
    // and 1..51 gives 51, which is too large.
    EXPECT_EQ(okCheck(AnimRange{60, 5, 5}).error(), tooSmall);
    EXPECT_EQ(okCheck(AnimRange{60, 1, 2}).error(), QString());
    EXPECT_EQ(okCheck(AnimRange{60, 11, 60}).error(), QString());
    EXPECT_EQ(okCheck(AnimRange{60, 1, 51}).error(), tooLarge);
}

TEST(AnimImport, RangeTwoToFourWritesTheWholeSlotInEveryMode) {
    struct Case {
        ColorMode mode;
        int green, blue, yellow;  // planes lit by each imported colour
    };
    // Each case lists the plane mask that green, blue and yellow light in that mode.
    for (const Case& c : {Case{kModeMono, 1, 0, 1}, Case{kModeDual, 2, 0, 3}, Case{kModeColor, 2, 4, 3}}) {
        SCOPED_TRACE(storedMode(c.mode));
        auto s = newImages(c.mode);
        auto gif = fiveColours();
        // all is the mask of every plane in the mode: 1, 3 or 7.
        const int nr = 3, all = c.mode == kModeMono ? 1 : c.mode == kModeDual ? 3 : 7;
        withActiveImage(*s, [&](auto& img) {
            // The rate is set before the import to check that the import keeps it.
            img.anim[nr].rate = 17;
            std::memset(planesOf(img.anim[nr])[0], 0x5A, kAnimPlaneBytes);  // an older animation
        });
        std::vector<std::uint8_t> neighbour;
        withActiveImage(*s, [&](auto& img) {
            // The next slot's bytes are saved to show that the import writes only slot nr.
            const auto b = recordBytes(img.anim[nr + 1]);
            neighbour.assign(b.begin(), b.end());
        });

        // Frames 2 to 4 of the five are green, blue and yellow.
        AnimRange range = AnimRange::whole(5);
        range.moveStart(2);
        range.moveEnd(4);
        ASSERT_TRUE(ImportAnimation(*gif, range, settings(QRect(0, 0, 64, 32), QSize(40, 20)), *s, nr));

        const SlotHeader h = headerOf(*s, nr);
        EXPECT_EQ(h.sizeX, 40);
        EXPECT_EQ(h.sizeY, 20);
        EXPECT_EQ(h.frames, 3);
        EXPECT_EQ(h.rate, 17);
        const int expected[3] = {c.green, c.blue, c.yellow};
        for (int f = 0; f < kAnimFrames; ++f)
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 64; ++x) {
                    // Frames from 3 on must be cleared of the old pattern, and pixels outside the
                    // 40 x 20 image light every plane. For example, frame 1 at (5, 5) must light
                    // the blue mask.
                    const int want = f >= 3 ? 0 : (x >= 40 || y >= 20) ? all : expected[f];
                    ASSERT_EQ(litPlanes(*s, nr, f, x, y), want) << "frame " << f << " at " << x << "," << y;
                }
        withActiveImage(*s, [&](auto& img) {
            const auto b = recordBytes(img.anim[nr + 1]);
            EXPECT_TRUE(std::equal(b.begin(), b.end(), neighbour.begin()));
        });
    }
}

TEST(AnimImport, EveryFrameIsTheCropAreaAtItsOffsets) {
    GifSpec spec{64, 32, kLed, iBlack, {}};
    GifFrameSpec f0 = solidFrame(0, 0, 64, 32, iBlack), f1 = f0;
    f0.pixels[7 * 64 + 13] = iRed;
    f0.pixels[7 * 64 + 14] = iGreen;
    f1.pixels[8 * 64 + 13] = iBlue;
    f1.pixels[26 * 64 + 52] = iWhite;  // the crop's last pixel
    spec.frames = {f0, f1};
    auto gif = loaded(spec);
    auto s = newImages(kModeColor);
    ASSERT_TRUE(ImportAnimation(*gif, AnimRange::whole(2), settings(QRect(13, 7, 40, 20), QSize(40, 20)), *s, 0));
    // The crop starts at (13, 7), so red at (13, 7) lands at (0, 0) and green at (14, 7) at (1,
    // 0).
    EXPECT_EQ(litPlanes(*s, 0, 0, 0, 0), 1);
    EXPECT_EQ(litPlanes(*s, 0, 0, 1, 0), 2);
    EXPECT_EQ(litPlanes(*s, 0, 0, 0, 1), 0);
    EXPECT_EQ(litPlanes(*s, 0, 1, 0, 0), 0);
    // Blue at (13, 8) lands at (0, 1), and white at (52, 26) at (39, 19), the last pixel of the 40
    // x 20 crop.
    EXPECT_EQ(litPlanes(*s, 0, 1, 0, 1), 4);
    EXPECT_EQ(litPlanes(*s, 0, 1, 39, 19), 7);
    EXPECT_EQ(litPlanes(*s, 0, 1, 38, 19), 0);
}

TEST(AnimImport, FramesLandOnTheCompositionAsEarlierDrawsLeftIt) {
    // Red everywhere, then green on the left half, then blue on the right half.
    GifSpec spec{16, 8, kLed, iBlack, {}};
    spec.frames = {solidFrame(0, 0, 16, 8, iRed), solidFrame(0, 0, 8, 8, iGreen), solidFrame(8, 0, 8, 8, iBlue)};
    auto gif = loaded(spec);
    QImage source;
    gif->GIF_GetFullFrame(0, source);  // what a load shows: the screen red again
    auto s = newImages(kModeColor);
    AnimRange range = AnimRange::whole(3);
    range.moveStart(2);
    // The range starts at frame 2 (green), so the import must draw frame 1 under it even though
    // the composition shows frame 0.
    ASSERT_TRUE(ImportAnimation(*gif, range, settings(QRect(0, 0, 16, 8), QSize(16, 8)), *s, 0));
    EXPECT_EQ(litPlanes(*s, 0, 0, 0, 0), 2);  // green over red
    EXPECT_EQ(litPlanes(*s, 0, 0, 15, 7), 1);
    EXPECT_EQ(litPlanes(*s, 0, 1, 0, 0), 2);
    // The right half keeps red in slot frame 0 and turns blue in slot frame 1, while green stays
    // on the left.
    EXPECT_EQ(litPlanes(*s, 0, 1, 15, 7), 4);  // blue next to the green
}

TEST(AnimImport, RefusalsLeaveTheImageAsItWas) {
    auto gif = fiveColours();
    const AnimImportSettings ok = settings(QRect(0, 0, 64, 32), QSize(64, 32));
    struct Case {
        const char* name;
        ColorMode mode;
        int nr;
        AnimRange range;
        AnimImportSettings st;
    };
    // Each case breaks one condition: an unknown mode, a slot the mode refuses, a single frame, an
    // end past the GIF's five frames, a size of 7 x 20 or 64 x 33, or a crop that starts off the
    // screen.
    const std::vector<Case> cases{
        {"mode 3", ColorMode{3}, 0, AnimRange::whole(5), ok},
        {"slot -1", kModeColor, -1, AnimRange::whole(5), ok},
        {"colour slot 10", kModeColor, 10, AnimRange::whole(5), ok},
        {"one frame", kModeMono, 0, AnimRange{5, 3, 3}, ok},
        {"beyond the GIF", kModeMono, 0, AnimRange{6, 2, 6}, ok},
        {"too narrow", kModeDual, 0, AnimRange::whole(5), settings(QRect(0, 0, 64, 32), QSize(7, 20))},
        {"too high", kModeDual, 0, AnimRange::whole(5), settings(QRect(0, 0, 64, 32), QSize(64, 33))},
        {"crop off the screen", kModeDual, 0, AnimRange::whole(5), settings(QRect(64, 0, 10, 10), QSize(8, 8))},
    };
    auto s = newImages(kModeColor);
    // The whole state is copied so that all three mode structures can be compared byte for byte
    // after every refusal.
    const auto before = std::make_unique<FlashState>(*s);
    for (const Case& c : cases) {
        // The mode is switched by writing VornColor directly, while the images stay as they were.
        s->VornColor = storedMode(c.mode);
        EXPECT_FALSE(ImportAnimation(*gif, c.range, c.st, *s, c.nr)) << c.name;
        EXPECT_EQ(std::memcmp(&s->flashMono, &before->flashMono, sizeof(sflashMono)), 0) << c.name;
        EXPECT_EQ(std::memcmp(&s->flashDual, &before->flashDual, sizeof(sflashDual)), 0) << c.name;
        EXPECT_EQ(std::memcmp(&s->flashcolor, &before->flashcolor, sizeof(sflashColor)), 0) << c.name;
    }
}

// ---- the steps the dialog runs off the window's thread ---------------------------------------

namespace {

// 40 x 24 with every pixel its own colour after each frame: noise frames of several sizes.
std::unique_ptr<GifAnimation> noisy(int frames) {
    // A fixed seed makes two calls build identical GIFs, so one can be checked against the other.
    std::mt19937 rng(17);
    std::vector<TColor> colours(256);
    for (TColor& c : colours) c = TColor(rng()) & 0xFFFFFF;
    GifSpec spec{40, 24, colours, 3, {}};
    for (int i = 0; i < frames; ++i) {
        // Frame rectangles move and change size with i; for example, frame 1 is 17 x 13 at (5, 3).
        GifFrameSpec f = solidFrame((i * 5) % 30, (i * 3) % 14, 10 + (i * 7) % 30, 10 + (i * 3) % 14, 0);
        for (std::uint8_t& px : f.pixels) px = std::uint8_t(rng());
        // Every third frame, starting with frame 1, marks index 40 as transparent.
        f.transparent = i % 3 == 1 ? 40 : -1;
        spec.frames.push_back(f);
    }
    return loaded(spec);
}

FrameViewSettings viewSettings(QRect crop, QSize view) {
    FrameViewSettings s;
    // The conversion size of 24 x 12 is fixed, while the view size varies by case.
    s.convert = settings(crop, QSize(24, 12));
    s.convert.bright = 140;
    s.convert.dither = true;
    s.mode = kModeColor;
    s.mask = {0x0000FF, 0x00FF00, true, true, false};
    s.view = view;
    return s;
}

}  // namespace

// The frames drawn, the crop area lent and converted and the view made give what drawing, copying
// the area and converting the copy give, for the strip (frames 0..i) and the preview (one frame).
TEST(AnimFrameSteps, AFrameShownIsTheCopyingPathsPicture) {
    // gif goes through showFrames, while ref takes the direct path of drawing, copying the crop
    // and converting it.
    auto gif = noisy(6), ref = noisy(6);
    const QRect crop(3, 2, 33, 19);
    struct Case {
        int first, last;
        QSize view;
    } cases[] = {{0, 4, QSize(16, 9)}, {2, 2, QSize(99, 57)}, {5, 5, QSize(33, 19)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first * 10 + c.last);
        const FrameViewSettings s = viewSettings(crop, c.view);
        for (int watched : {0, 1}) {
            const Progress progress = watched ? Progress([](std::int64_t, std::int64_t) { return true; }) : Progress();
            const Result<FrameView> shown = showFrames(*gif, c.first, c.last, s, progress);
            ASSERT_TRUE(shown) << shown.error().toStdString();
            for (int i = c.first; i <= c.last; ++i) ref->drawFrame(i);
            const QImage copy = ref->composition().copy(crop);
            EXPECT_EQ(shown->source, copy);
            EXPECT_EQ(shown->dest, ConvertImportToDest(copy, QSize(24, 12), 140, true, kModeColor, s.mask));
            EXPECT_EQ(shown->view, scaledView(copy, c.view));
            // An undo comes back only when a progress was given.
            EXPECT_EQ(bool(shown->undo), bool(watched));
        }
    }
}

// A progress that throws std::bad_alloc at its report k (0-based), as running out of memory there
// would.
Progress throwingAt(std::size_t k) {
    // Copies of a progress count together.
    return [k, calls = std::make_shared<std::size_t>(0)](std::int64_t, std::int64_t) {
        // Throws on call k, counting from 0, and returns true before that.
        if ((*calls)++ == k) throw std::bad_alloc();
        return true;
    };
}

// Stopped at any of its reports, or made to throw there (no memory), a step puts the composition
// back as it was and shows nothing; one that ended hands back what puts it back.
TEST(AnimFrameSteps, AStoppedStepLeavesTheCompositionAsItWas) {
    auto gif = noisy(8);
    gif->drawFrame(1);  // the load left frames 0..7 drawn, which the step draws again
    const FrameViewSettings s = viewSettings(QRect(0, 0, 40, 24), QSize(20, 12));
    const QImage before = gif->composition().copy();
    std::size_t reports = 0;
    // Counts the reports of a full run so that every report can be tried as the stop point below.
    const Result<FrameView> whole = showFrames(*gif, 0, 7, s, [&](std::int64_t, std::int64_t) {
        ++reports;
        return true;
    });
    ASSERT_TRUE(whole && whole->undo);
    ASSERT_GE(reports, 8u);  // at least once a frame
    ASSERT_NE(gif->composition(), before);
    // Applying the undo from the finished run puts the composition back as it was.
    gif->putBack(*whole->undo);
    EXPECT_EQ(gif->composition(), before);
    for (std::size_t k = 0; k < reports; ++k) {
        std::size_t calls = 0;
        const Result<FrameView> stopped = showFrames(*gif, 0, 7, s,
                                                     [&](std::int64_t, std::int64_t) { return ++calls <= k; });
        EXPECT_FALSE(stopped) << k;
        EXPECT_EQ(calls, k + 1) << k;
        EXPECT_EQ(gif->composition(), before) << k;
        // bad_alloc must get out of showFrames, and the composition must still be put back.
        EXPECT_THROW((void)showFrames(*gif, 0, 7, s, throwingAt(k)), std::bad_alloc) << k;
        EXPECT_EQ(gif->composition(), before) << k;
    }
}

// OK in two halves: the staged slot committed is what ImportAnimation writes, and a stop or a throw
// at any report while staging leaves the composition as it was (the slot is not touched before the
// commit).
TEST(AnimFrameSteps, StagingStopsWithTheCompositionAsItWasAndCommitsWhatAnImportWrites) {
    // Eight frames with frames 2 to 7 chosen give six frames, so there are at least six reports.
    const AnimRange range{8, 2, 7};
    const AnimImportSettings st = settings(QRect(4, 3, 30, 18), QSize(30, 18));
    auto expected = newImages(kModeDual);
    auto gif = noisy(8), ref = noisy(8);

    // Both GIFs start with frame 0 drawn, as a load leaves them, so staging and the direct import
    // begin from the same composition.
    gif->drawFrame(0);
    ref->drawFrame(0);  // as a load leaves them
    // ImportAnimation on ref gives the slot 2 bytes that the staged commit must reproduce.
    ASSERT_TRUE(ImportAnimation(*ref, range, st, *expected, 2));
    const QImage before = gif->composition().copy();
    std::size_t reports = 0;
    Result<StagedAnimation> staged = StageAnimation(*gif, range, st, kModeDual, expected->VornMask,
                                                    [&](std::int64_t, std::int64_t) {
                                                        ++reports;
                                                        return true;
                                                    });
    ASSERT_TRUE(staged) << staged.error().toStdString();
    ASSERT_NE(gif->composition(), before);
    EXPECT_EQ(staged->mode(), kModeDual);
    ASSERT_TRUE(staged->undo);
    ASSERT_GE(reports, 6u);
    auto s = newImages(kModeDual);
    // The import keeps the slot's rate, so the fresh state needs the same rate for the byte
    // comparison to hold.
    s->flashDual.anim[2].rate = expected->flashDual.anim[2].rate;
    ASSERT_TRUE(CommitAnimation(*staged, *s, 2));
    EXPECT_EQ(std::memcmp(&s->flashDual, &expected->flashDual, sizeof(sflashDual)), 0);
    gif->putBack(*staged->undo);
    EXPECT_EQ(gif->composition(), before);

    for (std::size_t k = 0; k < reports; ++k) {
        std::size_t calls = 0;
        const Result<StagedAnimation> stopped = StageAnimation(
            *gif, range, st, kModeDual, expected->VornMask, [&](std::int64_t, std::int64_t) { return ++calls <= k; });
        EXPECT_FALSE(stopped) << k;
        EXPECT_EQ(calls, k + 1) << k;
        EXPECT_EQ(gif->composition(), before) << k;
        EXPECT_THROW((void)StageAnimation(*gif, range, st, kModeDual, expected->VornMask, throwingAt(k)),
                     std::bad_alloc)
            << k;
        EXPECT_EQ(gif->composition(), before) << k;
    }

    // A staged slot goes only into the mode it was made for, and into a slot of that mode.
    const auto untouched = std::make_unique<FlashState>(*s);
    // The staged slot was made for dual mode, so a commit in colour mode is refused.
    s->setColorMode(kModeColor);
    EXPECT_FALSE(CommitAnimation(*staged, *s, 2));
    s->setColorMode(kModeDual);
    // Slot 15 is refused in dual mode.
    EXPECT_FALSE(CommitAnimation(*staged, *s, 15));
    // Both refused commits leave the dual and colour structures byte for byte as they were.
    EXPECT_EQ(std::memcmp(&s->flashDual, &untouched->flashDual, sizeof(sflashDual)), 0);
    EXPECT_EQ(std::memcmp(&s->flashcolor, &untouched->flashcolor, sizeof(sflashColor)), 0);
}
