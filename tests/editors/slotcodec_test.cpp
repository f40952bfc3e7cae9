#include "editors/slotcodec.h"
#include "image/bitmap.h"
#include "image/newimage.h"

#include "support/newimages.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vorn;

namespace {

bool bitOf(const std::uint8_t* plane, int x, int y) { return (plane[(x / 8) * 64 + y] >> (7 - x % 8)) & 1; }

}  // namespace

TEST(SlotCodec, MonoLogoRoundTripLightsEverythingOutsideThePicture) {
    auto s = test::newImages(kModeMono);
    slogo& slot = s->flashMono.logo[5];
    slot.sizeX = 12;
    slot.sizeY = 10;
    slot.data[0 * 64 + 3] = 0b10100000;  // (0,3) and (2,3)
    slot.data[1 * 64 + 9] = 0b00010000;  // (11,9)
    QImage bmp;
    LogoMakeBitmap(*s, bmp, 5);
    ASSERT_EQ(bmp.size(), QSize(12, 10));
    EXPECT_EQ(getPixel(bmp, 0, 3), 0xFFFFFFu);
    EXPECT_EQ(getPixel(bmp, 1, 3), 0u);
    EXPECT_EQ(getPixel(bmp, 11, 9), 0xFFFFFFu);

    const slogo before = slot;
    LogoMakeRAW(*s, bmp, 5);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) {
            const bool expected = (x >= 12 || y >= 10) ? true : bitOf(before.data, x, y);
            ASSERT_EQ(bitOf(slot.data, x, y), expected) << x << "," << y;
        }
    EXPECT_EQ(slot.sizeX, 12);
    EXPECT_EQ(slot.sizeY, 10);
}

TEST(SlotCodec, PackingRulesPerMode) {
    struct Case { ColorMode mode; TColor pixel; int planes; bool lit[3]; TColor rendered; };
    const Case cases[] = {
        {kModeMono, 0x000000, 1, {false}, 0x000000},
        {kModeMono, 0x000001, 1, {true}, 0xFFFFFF},
        {kModeDual, 0x0000FF, 2, {true, false}, 0x0000FF},
        {kModeDual, 0x00FF00, 2, {false, true}, 0x00FF00},
        {kModeDual, 0x00FFFF, 2, {true, true}, 0x00FFFF},
        {kModeDual, 0xFF0000, 2, {false, false}, 0x000000},
        {kModeColor, 0x010101, 3, {true, true, true}, 0xFFFFFF},
        {kModeColor, 0xFF00FF, 3, {true, false, true}, 0xFF00FF},
    };
    for (const Case& c : cases) {
        auto s = test::newImages(c.mode);
        QImage bmp = makeBitmap(128, 64);
        setPixel(bmp, 9, 4, c.pixel);
        LogoMakeRAW(*s, bmp, 1);
        const std::uint8_t* planes[3] = {};
        if (c.mode == kModeMono) planes[0] = s->flashMono.logo[1].data;
        if (c.mode == kModeDual) { planes[0] = s->flashDual.logo[1].dataC1; planes[1] = s->flashDual.logo[1].dataC2; }
        if (c.mode == kModeColor) {
            planes[0] = s->flashcolor.logo[1].dataR; planes[1] = s->flashcolor.logo[1].dataG; planes[2] = s->flashcolor.logo[1].dataB;
        }
        for (int i = 0; i < c.planes; ++i) {
            EXPECT_EQ(bitOf(planes[i], 9, 4), c.lit[i]) << "mode " << storedMode(c.mode) << " pixel " << c.pixel << " plane " << i;
            EXPECT_FALSE(bitOf(planes[i], 8, 4));
        }
        QImage back;
        LogoMakeBitmap(*s, back, 1);
        EXPECT_EQ(getPixel(back, 9, 4), c.rendered) << "mode " << storedMode(c.mode);
    }
}

TEST(SlotCodec, FramePackTouchesOnlyItsFrame) {
    auto s = test::newImages(kModeColor);
    sanimcolor& slot = s->flashcolor.anim[2];
    slot.sizeX = 20;
    slot.frames = 7;
    const sanimcolor before = slot;
    QImage bmp = makeBitmap(64, 32);
    bmp.fill(Qt::red);
    AnimMakeRAW(*s, bmp, 2, 3);
    EXPECT_EQ(std::memcmp(&slot, &before, 4), 0);
    for (int f = 0; f < 50; ++f) {
        const bool changed = f == 3;
        EXPECT_EQ(std::memcmp(slot.dataR + f * 256, before.dataR + f * 256, 256) != 0, changed) << f;
        EXPECT_EQ(std::memcmp(slot.dataG + f * 256, before.dataG + f * 256, 256), 0) << f;
    }
    QImage back;
    AnimMakeBitmap(*s, back, 2, 3);
    EXPECT_EQ(back.size(), QSize(20, 32));
    EXPECT_EQ(getPixel(back, 19, 31), 0x0000FFu);
}

TEST(SlotCodec, InvalidModeSlotOrOversizedRecordsAreSafe) {
    auto s = test::newImages(kModeMono);
    s->VornColor = 5;
    QImage bmp = makeBitmap(3, 4);
    LogoMakeBitmap(*s, bmp, 0);
    EXPECT_EQ(bmp.size(), QSize(3, 4));
    LogoMakeRAW(*s, makeBitmap(1, 1), 0);
    EXPECT_EQ(s->flashMono.logo[0].data[0], 0);

    s->setColorMode(kModeMono);
    LogoMakeBitmap(*s, bmp, 64);  // no such slot
    AnimMakeBitmap(*s, bmp, 0, 50);
    EXPECT_EQ(bmp.size(), QSize(3, 4));

    s->flashMono.logo[63].sizeX = 255;
    s->flashMono.logo[63].sizeY = 200;
    LogoMakeBitmap(*s, bmp, 63);
    EXPECT_EQ(bmp.size(), QSize(128, 64));
    s->flashMono.anim[29].sizeX = 200;
    AnimMakeBitmap(*s, bmp, 29, 49);
    EXPECT_EQ(bmp.size(), QSize(64, 32));
    s->flashMono.anim[29].sizeY = 0;
    AnimMakeBitmap(*s, bmp, 29, 0);
    EXPECT_TRUE(bmp.isNull());
}
