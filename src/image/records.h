// Byte-exact layouts of the controller's flash image and of every record inside it.
// These structs are the file formats: they are read and written byte for byte, pad
// bytes included. Every pad byte is an explicit field, so no compiler padding exists
// (checked by has_unique_object_representations below).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// Multi-byte fields such as glyph rows and char16_t keys are copied raw, so the host byte order
// must match the little-endian records.
static_assert(std::endian::native == std::endian::little,
              "the flash records are little-endian and are copied byte for byte");

namespace vorn {

using u8 = std::uint8_t;
using TColor = std::uint32_t;  // 0x00BBGGRR, red in the low byte

// ---- effect and playlist slots -------------------------------------------------

struct seffect {
    u8 pos_x;
    u8 pos_y;
    u8 eff_in;
    u8 eff_in_spd;
    u8 eff_mid;
    u8 eff_mid_spd;
    u8 eff_out;
    u8 eff_out_spd;
    u8 fore_col;
    u8 back_col;
    u8 typ;
    u8 logo;
    u8 anim;
    u8 font;
    u8 text[256];  // length byte, then up to 255 one-byte characters
};

struct splaylist {
    u8 use;
    u8 cnt;
    u8 tab[8];
};

// ---- font banks -----------------------------------------------------------------

struct sfont8 {
    // Byte fields run to 2563, and the pad byte puts key on an even offset: width at 3, data at
    // 259 (256 x 8), control at 2307, key at 2564, and 512 key bytes end at 3076.
    u8 language;
    u8 sizeX;
    u8 sizeY;
    u8 width[256];
    u8 data[256][8];
    u8 control[256];
    u8 pad2563;
    char16_t key[256];
};

// pad259 lifts data to 260 for 2-byte rows; 256 x 16 x 2 = 8192 bytes put control at 8452 and key
// at 8708, ending at 9220.
struct sfont16 {
    u8 language;
    u8 sizeX;
    u8 sizeY;
    u8 width[256];
    u8 pad259;
    std::uint16_t data[256][16];
    u8 control[256];
    char16_t key[256];
};

// data at 260 is 4-aligned; 256 x 32 x 4 = 32768 bytes put control at 33028 and key at 33284,
// ending at 33796.
struct sfont32 {
    u8 language;
    u8 sizeX;
    u8 sizeY;
    u8 width[256];
    u8 pad259;
    std::uint32_t data[256][32];
    u8 control[256];
    char16_t key[256];
};

// Five pad bytes move data to 264, the next multiple of 8. Then 256 x 64 x 8 = 131072 bytes put
// control at 131336 and key at 131592, and the size 132104 is itself a multiple of 8.
struct sfont64 {
    u8 language;
    u8 sizeX;
    u8 sizeY;
    u8 width[256];
    u8 pad259[5];
    std::uint64_t data[256][64];
    u8 control[256];
    char16_t key[256];
};

// All banks of all sizes back to back: the all-fonts file.
struct sfonts {
    // Each bank array ends on its successor's alignment, so no padding falls between: 8 x 3076 =
    // 24608, plus 4 x 9220 gives 61488, plus 2 x 33796 gives 129080, plus 2 x 132104 gives 393288.
    sfont8 font8[8];
    sfont16 font16[4];
    sfont32 font32[2];
    sfont64 font64[2];
};

// ---- logo and animation slots ------------------------------------------------------

constexpr int kLogoPlaneBytes = 1024;  // 16 column bytes x 64 rows
constexpr int kFramePlaneBytes = 256;  // 8 column bytes x 32 rows
constexpr int kAnimFrames = 50;
// Each animation plane holds all 50 frames: 256 x 50 = 12800 bytes.
constexpr int kAnimPlaneBytes = kFramePlaneBytes * kAnimFrames;

// Two size bytes then one plane make 1026 bytes; dual and colour each add a 1024-byte plane, for
// 2050 and 3074.
struct slogo {
    u8 sizeX;
    u8 sizeY;
    u8 data[kLogoPlaneBytes];
};

struct slogodual {
    u8 sizeX;
    u8 sizeY;
    u8 dataC1[kLogoPlaneBytes];
    u8 dataC2[kLogoPlaneBytes];
};

struct slogocolor {
    u8 sizeX;
    u8 sizeY;
    u8 dataR[kLogoPlaneBytes];
    u8 dataG[kLogoPlaneBytes];
    u8 dataB[kLogoPlaneBytes];
};

// The mono record keeps rate before frames; dual and colour keep frames before rate.
struct sanim {
    u8 sizeX;
    u8 sizeY;
    u8 rate;
    u8 frames;
    u8 data[kAnimPlaneBytes];
};

struct sanimdual {
    u8 sizeX;
    u8 sizeY;
    u8 frames;
    u8 rate;
    u8 dataC1[kAnimPlaneBytes];
    u8 dataC2[kAnimPlaneBytes];
};

struct sanimcolor {
    u8 sizeX;
    u8 sizeY;
    u8 frames;
    u8 rate;
    u8 dataR[kAnimPlaneBytes];
    u8 dataG[kAnimPlaneBytes];
    u8 dataB[kAnimPlaneBytes];
};

// ---- the three mode images ---------------------------------------------------------

// Common part of the three mode records, repeated so each stays a standard-layout type.
#define VORN_FLASH_COMMON_FIELDS \
    u8 version;                  \
    u8 subvers;                  \
    u8 firmware;                 \
    u8 subfirmware;              \
    u8 language;                 \
    u8 LedX;                     \
    u8 LedY;                     \
    u8 Color;                    \
    u8 empty;                    \
    seffect effect[256];         \
    splaylist playlist[128];     \
    u8 pad70409;                 \
    sfont8 font8[8];             \
    sfont16 font16[4];           \
    u8 pad131898[2];             \
    sfont32 font32[2];           \
    u8 pad199492[4];             \
    sfont64 font64[2];

// The common part worked through: 256 effects x 270 bytes from offset 9 put playlist at 69129.
// Then 128 x 10 bytes reach 70409, whose pad byte puts font8 on the even offset 70410. The font
// blocks, with pad131898 (reaching the 4-aligned 131900) and pad199492 (reaching the 8-aligned
// 199496), end at 463704, where logo starts in every mode.
struct sflashMono {
    VORN_FLASH_COMMON_FIELDS
    slogo logo[64];
    // 64 x 1026 = 65664 bytes put anim at 529368; 30 x 12804 = 384120 bytes end the record at
    // 913488, a multiple of 8, so no tail pad is needed.
    sanim anim[30];
};

struct sflashDual {
    VORN_FLASH_COMMON_FIELDS
    slogodual logo[40];
    sanimdual anim[15];
    // 15 x 25604 bytes from 545704 end at 929764; four pad bytes round the size to 929768, a
    // multiple of the 8-byte alignment of sfont64.
    u8 pad929764[4];
};

struct sflashColor {
    VORN_FLASH_COMMON_FIELDS
    slogocolor logo[24];
    // 24 x 3074 = 73776 bytes put anim at 537480; 10 x 38404 = 384040 bytes end it at 921520,
    // already a multiple of 8.
    sanimcolor anim[10];
};

#undef VORN_FLASH_COMMON_FIELDS

// ---- customer-edition layouts --------------------------------------------------------

#define VORN_EDITION_HEADER_FIELDS         \
    u8 version;                            \
    u8 subvers;                            \
    u8 firmware;                           \
    u8 subfirmware;                        \
    u8 language;                           \
    u8 LedX;                               \
    u8 LedY;                               \
    u8 Color;                              \
    u8 IP1, IP2, IP3, IP4;                 \
    u8 MAC1, MAC2, MAC3, MAC4, MAC5, MAC6; \
    u8 host[24];                           \
    u8 Wyrownanie[4054];

// The 42-byte header plus Wyrownanie fills 4096 bytes, and the 393216 bytes of Empty put font8 at
// the 8-aligned 397312, so the banks follow as in sfonts with no pads.
struct sflashMonoZRB {
    VORN_EDITION_HEADER_FIELDS
    u8 Empty[393216];
    sfont8 font8[8];
    sfont16 font16[4];
    sfont32 font32[2];
    sfont64 font64[2];
    slogo logo[64];
    sanim anim[15];
    // 64 logos and 15 animations end at 1048324; four pad bytes make 1048328, a multiple of 8.
    u8 pad1048324[4];
};

struct sflashColorWLT {
    VORN_EDITION_HEADER_FIELDS
    u8 FlashROM[131072];
    // Each screen is 3 x 1280 x 32 = 122880 bytes, so after FlashROM (131072 bytes from 4096) the
    // three screens start at 135168, 258048 and 380928, putting font8 at 503808.
    u8 Screen1[3][1280][32];
    u8 Screen2[3][1280][32];
    u8 Screen3[3][1280][32];
    sfont8 font8[8];
    sfont16 font16[4];
    sfont32 font32[2];
    sfont64 font64[2];
    slogocolor logo[24];
    sanimcolor anim[2];
    u8 ends;
    // The two animations from 970872 take 2 x 38404 bytes and end at 1047680, where ends sits.
    // Seven pad bytes round 1047681 up to 1047688, a multiple of 8.
    u8 pad1047681[7];
};

#undef VORN_EDITION_HEADER_FIELDS

// ---- dual-mode colour masks (memory only) ---------------------------------------------

struct tVornMask {
    TColor Mask_C1;  // colour 1, red 0x0000FF
    TColor Mask_C2;  // colour 2, green 0x00FF00
    // Per-channel flags; the dual reset sets Red and Green and clears Blue.
    bool Red;
    bool Green;
    bool Blue;
};

// ---- layout checks ------------------------------------------------------------------------

#define VORN_AT(T, field, off) static_assert(offsetof(T, field) == (off), #T "." #field)

// 14 byte fields plus 256 text bytes.
static_assert(sizeof(seffect) == 270);
VORN_AT(seffect, typ, 10);
VORN_AT(seffect, font, 13);
VORN_AT(seffect, text, 14);
static_assert(sizeof(splaylist) == 10);
VORN_AT(splaylist, tab, 2);

static_assert(sizeof(sfont8) == 3076 && alignof(sfont8) == 2);
VORN_AT(sfont8, width, 3);
VORN_AT(sfont8, data, 259);
VORN_AT(sfont8, control, 2307);
VORN_AT(sfont8, pad2563, 2563);
VORN_AT(sfont8, key, 2564);
static_assert(sizeof(sfont16) == 9220 && alignof(sfont16) == 2);
VORN_AT(sfont16, pad259, 259);
VORN_AT(sfont16, data, 260);
VORN_AT(sfont16, control, 8452);
VORN_AT(sfont16, key, 8708);
static_assert(sizeof(sfont32) == 33796 && alignof(sfont32) == 4);
VORN_AT(sfont32, pad259, 259);
VORN_AT(sfont32, data, 260);
VORN_AT(sfont32, control, 33028);
VORN_AT(sfont32, key, 33284);
static_assert(sizeof(sfont64) == 132104 && alignof(sfont64) == 8);
VORN_AT(sfont64, pad259, 259);
VORN_AT(sfont64, data, 264);
VORN_AT(sfont64, control, 131336);
VORN_AT(sfont64, key, 131592);

// Measured from font8, the mode records place font32 two bytes and font64 six bytes later than
// sfonts does, because of their pads (61490 against 61488, 129086 against 129080). The two font
// blocks therefore do not match byte for byte.
static_assert(sizeof(sfonts) == 393288);
VORN_AT(sfonts, font16, 24608);
VORN_AT(sfonts, font32, 61488);
VORN_AT(sfonts, font64, 129080);

static_assert(sizeof(slogo) == 1026 && sizeof(slogodual) == 2050 && sizeof(slogocolor) == 3074);
VORN_AT(slogo, data, 2);
VORN_AT(slogodual, dataC2, 1026);
VORN_AT(slogocolor, dataG, 1026);
VORN_AT(slogocolor, dataB, 2050);
static_assert(sizeof(sanim) == 12804 && sizeof(sanimdual) == 25604 && sizeof(sanimcolor) == 38404);
VORN_AT(sanim, rate, 2);
VORN_AT(sanim, frames, 3);
VORN_AT(sanim, data, 4);
VORN_AT(sanimdual, frames, 2);
VORN_AT(sanimdual, rate, 3);
VORN_AT(sanimdual, dataC2, 12804);
VORN_AT(sanimcolor, frames, 2);
VORN_AT(sanimcolor, rate, 3);
VORN_AT(sanimcolor, dataG, 12804);
VORN_AT(sanimcolor, dataB, 25604);

#define VORN_FLASH_COMMON_AT(T)    \
    VORN_AT(T, language, 4);       \
    VORN_AT(T, LedX, 5);           \
    VORN_AT(T, LedY, 6);           \
    VORN_AT(T, Color, 7);          \
    VORN_AT(T, empty, 8);          \
    VORN_AT(T, effect, 9);         \
    VORN_AT(T, playlist, 69129);   \
    VORN_AT(T, pad70409, 70409);   \
    VORN_AT(T, font8, 70410);      \
    VORN_AT(T, font16, 95018);     \
    VORN_AT(T, pad131898, 131898); \
    VORN_AT(T, font32, 131900);    \
    VORN_AT(T, pad199492, 199492); \
    VORN_AT(T, font64, 199496);    \
    VORN_AT(T, logo, 463704)
// The three mode records agree byte for byte up to logo at 463704; only their logo and anim areas
// differ.
VORN_FLASH_COMMON_AT(sflashMono);
VORN_FLASH_COMMON_AT(sflashDual);
VORN_FLASH_COMMON_AT(sflashColor);
#undef VORN_FLASH_COMMON_AT

static_assert(sizeof(sflashMono) == 913488);
VORN_AT(sflashMono, anim, 529368);
static_assert(sizeof(sflashDual) == 929768);
VORN_AT(sflashDual, anim, 545704);
VORN_AT(sflashDual, pad929764, 929764);
static_assert(sizeof(sflashColor) == 921520);
VORN_AT(sflashColor, anim, 537480);

#define VORN_EDITION_HEADER_AT(T) \
    VORN_AT(T, Color, 7);         \
    VORN_AT(T, IP1, 8);           \
    VORN_AT(T, IP4, 11);          \
    VORN_AT(T, MAC1, 12);         \
    VORN_AT(T, MAC6, 17);         \
    VORN_AT(T, host, 18);         \
    VORN_AT(T, Wyrownanie, 42)
// Both edition layouts share the 42-byte header, after which Wyrownanie runs to 4096.
VORN_EDITION_HEADER_AT(sflashMonoZRB);
VORN_EDITION_HEADER_AT(sflashColorWLT);
#undef VORN_EDITION_HEADER_AT

static_assert(sizeof(sflashMonoZRB) == 1048328);
VORN_AT(sflashMonoZRB, Empty, 4096);
VORN_AT(sflashMonoZRB, font8, 397312);
VORN_AT(sflashMonoZRB, font16, 421920);
VORN_AT(sflashMonoZRB, font32, 458800);
VORN_AT(sflashMonoZRB, font64, 526392);
VORN_AT(sflashMonoZRB, logo, 790600);
VORN_AT(sflashMonoZRB, anim, 856264);
VORN_AT(sflashMonoZRB, pad1048324, 1048324);

static_assert(sizeof(sflashColorWLT) == 1047688);
VORN_AT(sflashColorWLT, FlashROM, 4096);
VORN_AT(sflashColorWLT, Screen1, 135168);
VORN_AT(sflashColorWLT, Screen2, 258048);
VORN_AT(sflashColorWLT, Screen3, 380928);
VORN_AT(sflashColorWLT, font8, 503808);
VORN_AT(sflashColorWLT, font16, 528416);
VORN_AT(sflashColorWLT, font32, 565296);
VORN_AT(sflashColorWLT, font64, 632888);
VORN_AT(sflashColorWLT, logo, 897096);
VORN_AT(sflashColorWLT, anim, 970872);
VORN_AT(sflashColorWLT, ends, 1047680);
VORN_AT(sflashColorWLT, pad1047681, 1047681);

#undef VORN_AT

// No hidden padding anywhere: every byte of a record is a named field.
static_assert(std::has_unique_object_representations_v<sflashMono>);
static_assert(std::has_unique_object_representations_v<sflashDual>);
static_assert(std::has_unique_object_representations_v<sflashColor>);
static_assert(std::has_unique_object_representations_v<sflashMonoZRB>);
static_assert(std::has_unique_object_representations_v<sflashColorWLT>);
static_assert(std::has_unique_object_representations_v<sfonts>);

}  // namespace vorn
