#include "image/safefile.h"

#include "support/filebytes.h"
#include "support/smalltmpfs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

using namespace vorn;
using test::fileWith;
using test::readAll;

namespace {

QStringList namesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
}

mode_t modeOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

// The umask of a test, restored afterwards.
class Umask {
public:
    explicit Umask(mode_t m) : old_(::umask(m)) {}
    ~Umask() { ::umask(old_); }

private:
    mode_t old_;
};

}  // namespace

TEST(SafeFile, NewAndReplacedFilesKeepTheModesAUserExpects) {
    const Umask umask(022);
    QTemporaryDir dir;
    const QString fresh = dir.filePath("new.f08");
    EXPECT_EQ(writeFileSafely(fresh, QByteArray("abc")).error(), "");
    EXPECT_EQ(readAll(fresh), "abc");
    EXPECT_EQ(modeOf(fresh), 0644u) << "a new file gets the usual mode";

    const QString kept = fileWith(dir.filePath("kept.gif"), QByteArray(5000, 'o'));
    ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0640), 0);
    EXPECT_EQ(writeFileSafely(kept, QByteArray("shorter")).error(), "");
    EXPECT_EQ(readAll(kept), "shorter") << "a longer old file is replaced whole";
    EXPECT_EQ(modeOf(kept), 0640u);

    // A link stays a link; the file it names gets the bytes.
    ASSERT_TRUE(QFile::link(kept, dir.filePath("link.gif")));
    EXPECT_EQ(writeFileSafely(dir.filePath("link.gif"), QByteArray("through the link")).error(), "");
    EXPECT_TRUE(QFileInfo(dir.filePath("link.gif")).isSymLink());
    EXPECT_EQ(readAll(kept), "through the link");

    EXPECT_EQ(writeFileSafely(dir.filePath("empty.c"), QByteArray()).error(), "");
    EXPECT_TRUE(QFileInfo(dir.filePath("empty.c")).isFile());
    EXPECT_EQ(namesIn(dir.path()), (QStringList{"empty.c", "kept.gif", "link.gif", "new.f08"}))
        << "a temporary file was left";
}

TEST(SafeFile, TargetsThatCannotBeReplacedAreRefusedWithTheSystemsReason) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.bmp"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.gif")).constData(), 0644), 0);
    const struct {
        const char* name;
        QString reason;
    } cases[] = {
        {"no/such/folder/x.c", qt_error_string(ENOENT)},
        {"folder.bmp", qt_error_string(EISDIR)},
        {"pipe.gif", "Not a regular file"},  // a pipe must not block the window, nor turn into a file
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(writeFileSafely(dir.filePath(c.name), QByteArray("x")).error().toStdString(), c.reason.toStdString());
    }
    EXPECT_EQ(namesIn(dir.path()), (QStringList{"folder.bmp", "pipe.gif"}));
    EXPECT_TRUE(QFileInfo(dir.filePath("folder.bmp")).isDir());
}

// Sizes on both sides of a 16 KiB write buffer: every byte reaches the disk or the save fails.
TEST(SafeFile, FullDiskRefusesEverySizeAndKeepsTheOldFile) {
    test::SmallTmpfs disk;
    if (!disk.unavailable().isEmpty())
        GTEST_SKIP() << "No real filesystem to fill: " << disk.unavailable().toStdString();
    const QString old = fileWith(disk.filePath("bank.f08"), "the old file");
    ASSERT_TRUE(disk.fill());
    for (qsizetype size : {1, 3076, 16384, 16385, 100000}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(writeFileSafely(old, QByteArray(size, 'n')).error().toStdString(),
                  qt_error_string(ENOSPC).toStdString());
        EXPECT_EQ(readAll(old), "the old file");
        EXPECT_EQ(disk.names(), QStringList{"bank.f08"}) << "a temporary file was left";
    }
    ASSERT_TRUE(QFile::remove(disk.filePath(test::SmallTmpfs::fillerName())));
    EXPECT_EQ(writeFileSafely(old, QByteArray(3076, 'n')).error(), "");
    EXPECT_EQ(readAll(old), QByteArray(3076, 'n'));
}
