/*
 * Tests the edition copies between the flash images and the ZRB and WLT file images. CopyToVornZRB
 * fills the ZRB from flashMono and CopyToVornWLT fills the WLT from flashcolor; when their second
 * argument is false they also write the leading header, and when it is true they keep its first
 * 4096 bytes. CopyZRBToVorn copies the ZRB back into flashMono. Records are first filled with
 * scribble patterns, so any byte a copy touches or skips wrongly differs from its seeded value.
 * The last case writes and reads ZRB files.
 */
#include "image/edition.h"

#include "image/newimage.h"
#include "support/newimages.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace vorn;

namespace {

// Marks every byte of a record with a pattern depending on its offset and a seed.
template <class T>
void scribble(T& rec, unsigned seed) {
    auto b = recordBytes(rec);
    // Byte i gets (i*31 + seed) >> 3, cut to 8 bits; with seed 1, bytes 0, 1 and 2 get 1>>3, 32>>3
    // and 63>>3, that is 0, 4 and 7.
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>((i * 31 + seed) >> 3);
}

template <class A, class B>
bool sameBytes(const A& a, const B& b) {
    // Only records of equal size can be compared, byte for byte.
    static_assert(sizeof(A) == sizeof(B));
    return std::memcmp(&a, &b, sizeof(A)) == 0;
}

template <class T>
bool allZero(const T& x) {
    for (auto byte : recordBytes(x))
        if (byte) return false;
    return true;
}

}  // namespace

TEST(Edition, ZrbHeaderOfNewMonoImage) {
    auto s = test::newImages();
    s->flashMono.version = 3;
    s->flashMono.subfirmware = 7;
    CopyToVornZRB(*s, false);
    const auto b = recordBytes(s->flashMonoZRB);
    // Version 3 and subfirmware 7, set above, land at bytes 0 and 3 of the header.
    std::vector<std::uint8_t> head = {3, 0, 1, 7, 0, 128, 48, 0};
    head.insert(head.end(), kEditionAddress.begin(), kEditionAddress.end());
    head.insert(head.end(), {0, 31, 0, 0, 0, 80});
    head.insert(head.end(), kZrbHostName, kZrbHostName + 9);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), b.begin()));
    // The expected header is 8 + 4 + 6 + 9 = 27 bytes, so from byte 27 on everything is zero,
    // through the Empty area.
    for (std::size_t i = 27; i < 4096 + sizeof s->flashMonoZRB.Empty; ++i) ASSERT_EQ(b[i], 0) << i;
}

TEST(Edition, ZrbCarriesFontsLogosAndFirstFifteenAnimations) {
    auto s = test::newImages();
    scribble(s->flashMono, 1);
    scribble(s->flashMonoZRB, 2);
    // A copy of the seeded ZRB, to compare with after the copy.
    const auto before = std::make_unique<sflashMonoZRB>(s->flashMonoZRB);
    CopyToVornZRB(*s, false);
    const sflashMonoZRB& z = s->flashMonoZRB;
    const sflashMono& m = s->flashMono;
    EXPECT_TRUE(sameBytes(z.font8, m.font8) && sameBytes(z.font16, m.font16));
    EXPECT_TRUE(sameBytes(z.font32, m.font32) && sameBytes(z.font64, m.font64));
    EXPECT_TRUE(sameBytes(z.logo, m.logo));
    // The comparison runs over the size of the ZRB's anim array, which covers only the first 15 of
    // the mono image's animations.
    EXPECT_EQ(std::memcmp(z.anim, m.anim, sizeof z.anim), 0);
    // Reserved areas and the host name's tail are never written.
    EXPECT_TRUE(sameBytes(z.Wyrownanie, before->Wyrownanie));
    EXPECT_TRUE(sameBytes(z.Empty, before->Empty));
    EXPECT_TRUE(sameBytes(z.pad1048324, before->pad1048324));
    EXPECT_EQ(std::memcmp(z.host + 9, before->host + 9, 15), 0);
}

TEST(Edition, FileOldExistKeepsTheHeader) {
    auto s = test::newImages();
    scribble(s->flashMonoZRB, 5);
    scribble(s->flashColorWLT, 6);
    const auto zrb = std::make_unique<sflashMonoZRB>(s->flashMonoZRB);
    const auto wlt = std::make_unique<sflashColorWLT>(s->flashColorWLT);
    // With true, the header bytes already in both file images stay, but the body is still copied,
    // as the logo check shows.
    CopyToVornZRB(*s, true);
    CopyToVornWLT(*s, true);
    EXPECT_EQ(std::memcmp(&s->flashMonoZRB, zrb.get(), 4096), 0);
    EXPECT_EQ(std::memcmp(&s->flashColorWLT, wlt.get(), 4096), 0);
    EXPECT_TRUE(sameBytes(s->flashMonoZRB.logo, s->flashMono.logo));
}

TEST(Edition, ZrbToMonoChangesOnlyVersionFontsLogosAndFirstAnimations) {
    auto s = test::newImages();
    scribble(s->flashMono, 3);
    scribble(s->flashMonoZRB, 4);
    const auto before = std::make_unique<sflashMono>(s->flashMono);
    CopyZRBToVorn(*s);
    const sflashMono& m = s->flashMono;
    const sflashMonoZRB& z = s->flashMonoZRB;
    EXPECT_EQ(std::memcmp(&m, &z, 4), 0);  // version, subvers, firmware, subfirmware
    // Everything from language up to font8 stays as it was.
    EXPECT_EQ(std::memcmp(&m.language, &before->language, offsetof(sflashMono, font8) - 4), 0);
    EXPECT_TRUE(sameBytes(m.font8, z.font8) && sameBytes(m.font64, z.font64));
    EXPECT_TRUE(sameBytes(m.font16, z.font16) && sameBytes(m.font32, z.font32));
    EXPECT_TRUE(sameBytes(m.pad131898, before->pad131898) && sameBytes(m.pad199492, before->pad199492));
    EXPECT_TRUE(sameBytes(m.logo, z.logo));
    EXPECT_EQ(std::memcmp(m.anim, z.anim, sizeof z.anim), 0);
    // Animations 15 to 29 of the mono image keep their old bytes.
    EXPECT_EQ(std::memcmp(&m.anim[15], &before->anim[15], 15 * sizeof(sanim)), 0);
}

TEST(Edition, WltFromColourImage) {
    auto s = test::newImages();
    scribble(s->flashcolor, 8);
    s->flashMono.version = 9;
    s->flashcolor.version = 4;
    CopyToVornWLT(*s, false);
    const sflashColorWLT& w = s->flashColorWLT;
    EXPECT_EQ(w.version, 9);  // the version fields come from the mono image
    EXPECT_EQ(w.LedX, 128);
    EXPECT_EQ(w.LedY, 48);
    EXPECT_EQ(w.MAC6, 0x50);
    EXPECT_EQ(std::memcmp(w.host, kWltHostName, 9), 0);
    // The WLT host name differs from the ZRB one within its first 8 bytes.
    EXPECT_NE(std::memcmp(kWltHostName, kZrbHostName, 8), 0);
    EXPECT_TRUE(sameBytes(w.font8, s->flashcolor.font8) && sameBytes(w.font64, s->flashcolor.font64));
    EXPECT_TRUE(sameBytes(w.logo, s->flashcolor.logo));
    EXPECT_EQ(std::memcmp(w.anim, s->flashcolor.anim, sizeof w.anim), 0);
    // Areas with no source in the colour image are zeroed, not left with the seeded bytes.
    EXPECT_TRUE(allZero(w.FlashROM) && allZero(w.Screen1) && allZero(w.Screen3) && w.ends == 0);
}

TEST(Edition, ZrbFileReadIsCutAndWriteIsWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto s = test::newImages();
    CopyToVornZRB(*s, false);
    const QString path = dir.filePath(QStringLiteral("a.ZRB"));
    const Result<void> written = writeZrbFile(*s, path);
    ASSERT_TRUE(written) << written.error().toStdString();
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        // Extra bytes past the record must be cut off when the file is read.
        f.write("tail bytes");
    }
    const Result<QByteArray> bytes = readZrbFile(path);
    ASSERT_TRUE(bytes);
    // The read returns exactly sizeof(sflashMonoZRB) bytes, equal to the record.
    ASSERT_EQ(bytes->size(), qsizetype(sizeof(sflashMonoZRB)));
    EXPECT_EQ(std::memcmp(bytes->constData(), &s->flashMonoZRB, bytes->size()), 0);

    const Result<QByteArray> missing = readZrbFile(dir.filePath(QStringLiteral("missing.ZRB")));
    EXPECT_FALSE(missing);
    // Failed reads and writes carry a non-empty message.
    EXPECT_FALSE(missing.error().isEmpty());
    const Result<void> unwritten = writeZrbFile(*s, dir.filePath(QStringLiteral("no/such/dir/b.ZRB")));
    EXPECT_FALSE(unwritten);
    EXPECT_FALSE(unwritten.error().isEmpty());
}
