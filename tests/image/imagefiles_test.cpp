/*
 * Tests how flash image files are named and how they are read and written. The name helpers
 * propose open and save names from the last file and the mode, build the report text and give the
 * per-mode dialog strings. readImageFile succeeds on any readable file but sets wrongSize unless
 * the length matches exactly. writeFileSafely replaces a file whole and fails on a bad path.
 */
#include "image/imagefiles.h"

#include "image/safefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace vorn;

namespace {

// Writes n copies of fill. A failed ASSERT_TRUE returns only from this helper, so the test goes
// on.
void writeBytes(const QString& path, qsizetype n, char fill = 'x') {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(n, fill));
}

}  // namespace

TEST(ImageFileNames, ProposedNamesFollowTheLastFile) {
    EXPECT_EQ(proposedOpenName(QString(), kModeMono), "FlashVORN.fvfm");
    EXPECT_EQ(proposedOpenName(QString(), kModeDual), "FlashVORN.fvfd");
    EXPECT_EQ(proposedOpenName(QString(), kModeColor), "FlashVORN.fvfc");
    EXPECT_EQ(proposedSaveName(QString()), "FlashVORN");
    // With a last file, the open name is its file name with the mode's extension appended again,
    // and the save name is the bare file name.
    EXPECT_EQ(proposedOpenName(QStringLiteral("/x/a.fvfm"), kModeMono), "a.fvfm.fvfm");
    EXPECT_EQ(proposedSaveName(QStringLiteral("/x/a.fvfm")), "a.fvfm");
}

TEST(ImageFileNames, ReportNamesFileAndFolder) {
    EXPECT_EQ(fileReportText(QStringLiteral("Flash loaded from file "), QStringLiteral("/x/y/a.fvfc")),
              "Flash loaded from file a.fvfc, localized in /x/y");
}

TEST(ImageFileNames, KindsPerMode) {
    // The filter holds description and pattern pairs separated by |.
    EXPECT_EQ(imageFileKind(kModeDual).filter, "FLASH VORN File Dual(*.fvfd)|*.fvfd|All files (*.*)|*.*");
    EXPECT_EQ(imageFileKind(kModeDual).openTitle, "Open flash in dual color mode as file");
    EXPECT_EQ(imageFileKind(kModeColor).saveTitle, "Save flash in color mode as file");
    EXPECT_EQ(imageFileKind(kModeMono).defaultExt, "*.fvfm");
}

TEST(ImageFileIo, ReadAcceptsOnlyTheExactSize) {
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("a.fvfm"));
    for (qsizetype n : {qsizetype(0), qsizetype(99), qsizetype(101)}) {
        writeBytes(p, n);
        // Sizes of 0, 99 and 101 against the expected 100 still read without error but set
        // wrongSize.
        EXPECT_TRUE(readImageFile(p, 100).value().wrongSize) << n;
    }
    writeBytes(p, 100, 'q');
    const Result<ImageRead> r = readImageFile(p, 100);
    EXPECT_TRUE(r && !r->wrongSize);
    EXPECT_EQ(r.value().bytes, QByteArray(100, 'q'));
}

TEST(ImageFileIo, ReadOnlyFileOpens) {
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("ro.fvfm"));
    writeBytes(p, 64);
    // Only read permission is left, so the read must not need write access.
    ASSERT_TRUE(QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const Result<ImageRead> r = readImageFile(p, 64);
    EXPECT_TRUE(r && !r->wrongSize) << r.error().toStdString();
}

TEST(ImageFileIo, UnreadablePathsFailWithAReason) {
    QTemporaryDir dir;
    // A missing file and a folder both fail.
    for (const QString& p : {dir.filePath(QStringLiteral("missing.fvfm")), dir.path()}) {
        const Result<ImageRead> r = readImageFile(p, 64);
        EXPECT_FALSE(r) << p.toStdString();
        EXPECT_FALSE(r.error().isEmpty());
        EXPECT_THROW(r.value(), std::bad_optional_access);  // no bytes
    }
}

TEST(ImageFileIo, WriteRoundTripAndFailure) {
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("w.fvfc"));
    writeBytes(p, 5000, 'o');  // an older, longer file is replaced whole
    std::vector<std::uint8_t> bytes(300);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i);
    // Success shows as an empty error message.
    EXPECT_TRUE(writeFileSafely(p, bytes).error().isEmpty());
    const Result<ImageRead> r = readImageFile(p, bytes.size());
    ASSERT_TRUE(r && !r->wrongSize);
    // No wrongSize for the new size means nothing of the older 5000 bytes is left.
    EXPECT_EQ(0, std::memcmp(r->bytes.constData(), bytes.data(), bytes.size()));

    EXPECT_FALSE(writeFileSafely(dir.filePath(QStringLiteral("no/such/dir/w.fvfc")), bytes));
    EXPECT_FALSE(writeFileSafely(dir.path(), bytes));  // a folder is not a file
}
