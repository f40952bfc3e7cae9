/*
 * Tests for writeFileSafely, which saves bytes by writing a hidden temporary file beside the
 * target, syncing it, renaming it over the target and syncing the folder. The checks cover file
 * modes, links, targets that cannot be replaced, a full disk, the longest names and temporary-name
 * collisions. LoggedCalls goes in as the FileCalls table: it logs each call by what it does to
 * which file, can fail any call through fault, and caps writes with maxWrite. Tests can therefore
 * assert the exact order of calls and how each failure is reported, and every test checks that no
 * temporary file is left behind.
 */
#include "image/safefile.h"

#include "support/filebytes.h"
#include "support/smalltmpfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

using namespace vorn;
using test::fileWith;
using test::readAll;

namespace {

// Hidden and system entries are included so that a leftover dot-named temporary file shows up;
// entryList sorts by name, so expected lists are alphabetical.
QStringList namesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
}

mode_t modeOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    // Only the permission bits (07777) are kept, dropping the file-type bits, so results compare
    // against plain modes such as 0644.
    return st.st_mode & 07777;
}

// The umask of a test, restored afterwards.
class Umask {
public:
    // umask returns the previous mask, which the destructor puts back.
    explicit Umask(mode_t m) : old_(::umask(m)) {}
    ~Umask() { ::umask(old_); }

private:
    mode_t old_;
};

// The real calls, each logged as what it does to which file ("fsync temp", "open folder");
// `fault` may make any of them fail with an errno value instead.
class LoggedCalls {
public:
    // The folder path is encoded once so that open can tell a folder open from a temporary-file
    // open by comparing the bytes.
    explicit LoggedCalls(const QString& folder) : folder_(QFile::encodeName(folder)) {
        // Any path other than the folder counts as a temporary file, and it is recorded in temps
        // before fault is asked, so a refused name is still counted. The fd is then mapped to its
        // role so later calls can be logged by role.
        calls.open = [this](const char* path, int flags, mode_t mode) {
            const QString what = path == folder_ ? "folder" : "temp";
            if (what == "temp") temps << QFile::decodeName(path);
            if (!allowed("open " + what)) return -1;
            const int fd = real_.open(path, flags, mode);
            if (fd >= 0) fds_[fd] = what;
            return fd;
        };
        calls.write = [this](int fd, const void* data, std::size_t size) -> ssize_t {
            // Passing at most maxWrite bytes per call forces short writes, which the saver must
            // loop over until every byte is written.
            return allowed("write " + fds_.at(fd)) ? real_.write(fd, data, std::min(size, maxWrite)) : -1;
        };
        calls.fsync = [this](int fd) { return allowed("fsync " + fds_.at(fd)) ? real_.fsync(fd) : -1; };
        calls.close = [this](int fd) {
            // Closed whatever it reports, as the real close does.
            const int code = fault(logged("close " + fds_.at(fd)));
            fds_.erase(fd);
            const int rc = real_.close(fd);
            if (code == 0) return rc;
            errno = code;
            return -1;
        };
        calls.rename = [this](const char* from, const char* to) {
            return allowed("rename temp") ? real_.rename(from, to) : -1;
        };
        calls.unlink = [this](const char* path) { return allowed("unlink temp") ? real_.unlink(path) : -1; };
    }
    // Copying is deleted because the lambdas in calls capture this; a copy's calls would still log
    // into the original object.
    LoggedCalls(const LoggedCalls&) = delete;
    LoggedCalls& operator=(const LoggedCalls&) = delete;

    FileCalls calls;
    QStringList log;
    QStringList temps;  // every temporary name tried
    // By default every call goes through; a nonzero return is set as errno and the call fails
    // without reaching the real one.
    std::function<int(const QString& call)> fault = [](const QString&) { return 0; };
    std::size_t maxWrite = SIZE_MAX;  // a write takes at most this many bytes

private:
    // The stored entry is returned by reference, so fault sees exactly the string that was logged.
    const QString& logged(const QString& call) {
        log << call;
        return log.back();
    }
    bool allowed(const QString& call) {
        const int code = fault(logged(call));
        if (code != 0) errno = code;
        return code == 0;
    }

    const FileCalls real_;
    const QByteArray folder_;
    // Maps each open fd to "folder" or "temp" for logging; close erases the entry.
    std::map<int, QString> fds_;
};

// i * 7 alone would repeat every 256 bytes; adding i / 251 shifts later runs, so a chunk written
// at the wrong offset would not compare equal.
QByteArray patterned(qsizetype size) {
    QByteArray out(size, 0);
    for (qsizetype i = 0; i < size; ++i) out[i] = char(i * 7 + i / 251);
    return out;
}

Result<void> writeThrough(const FileCalls& calls, const QString& path, const QByteArray& bytes) {
    return writeFileSafely(
        path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())), calls);
}

}  // namespace

TEST(SafeFile, NewAndReplacedFilesKeepTheModesAUserExpects) {
    // With umask 022 a new file made with 0666 ends up 0644.
    const Umask umask(022);
    QTemporaryDir dir;
    const QString fresh = dir.filePath("new.f08");
    EXPECT_EQ(writeFileSafely(fresh, QByteArray("abc")).error(), "");
    EXPECT_EQ(readAll(fresh), "abc");
    EXPECT_EQ(modeOf(fresh), 0644u) << "a new file gets the usual mode";

    const QString kept = fileWith(dir.filePath("kept.gif"), QByteArray(5000, 'o'));
    ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0640), 0);
    // The old file is 5000 bytes and the new one 7, so the check shows that no tail of the old
    // content remains.
    EXPECT_EQ(writeFileSafely(kept, QByteArray("shorter")).error(), "");
    EXPECT_EQ(readAll(kept), "shorter") << "a longer old file is replaced whole";
    // A replaced file keeps its own mode, 0640, rather than the 0644 a new file gets.
    EXPECT_EQ(modeOf(kept), 0640u);

    // A link stays a link; the file it names gets the bytes.
    ASSERT_TRUE(QFile::link(kept, dir.filePath("link.gif")));
    EXPECT_EQ(writeFileSafely(dir.filePath("link.gif"), QByteArray("through the link")).error(), "");
    EXPECT_TRUE(QFileInfo(dir.filePath("link.gif")).isSymLink());
    EXPECT_EQ(readAll(kept), "through the link");

    // Empty content still creates a regular file.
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
    // The refused targets are left as they were, and no temporary file remains.
    EXPECT_EQ(namesIn(dir.path()), (QStringList{"folder.bmp", "pipe.gif"}));
    EXPECT_TRUE(QFileInfo(dir.filePath("folder.bmp")).isDir());
}

// Sizes on both sides of a 16 KiB write buffer: every byte reaches the disk or the save fails.
TEST(SafeFile, FullDiskRefusesEverySizeAndKeepsTheOldFile) {
    // A small filesystem is filled up for real; the test is skipped where one cannot be made.
    test::SmallTmpfs disk;
    if (!disk.unavailable().isEmpty())
        GTEST_SKIP() << "No real filesystem to fill: " << disk.unavailable().toStdString();
    const QString old = fileWith(disk.filePath("bank.f08"), "the old file");
    ASSERT_TRUE(disk.fill());
    for (qsizetype size : {1, 3076, 16384, 16385, 100000}) {
        SCOPED_TRACE(size);
        // Every size must fail with ENOSPC, keep the old content and leave only the one name.
        EXPECT_EQ(writeFileSafely(old, QByteArray(size, 'n')).error().toStdString(),
                  qt_error_string(ENOSPC).toStdString());
        EXPECT_EQ(readAll(old), "the old file");
        EXPECT_EQ(disk.names(), QStringList{"bank.f08"}) << "a temporary file was left";
    }
    // Removing the filler frees space, so the same save now succeeds, which shows the earlier
    // failures came from the full disk.
    ASSERT_TRUE(QFile::remove(disk.filePath(test::SmallTmpfs::fillerName())));
    EXPECT_EQ(writeFileSafely(old, QByteArray(3076, 'n')).error(), "");
    EXPECT_EQ(readAll(old), QByteArray(3076, 'n'));
}

// A name may take every byte the system allows; the temporary one must not add to it.
TEST(SafeFile, TheLongestNameASystemAllowsIsSavedAndReplaced) {
    QTemporaryDir dir;
    const struct {
        const char* what;
        QString name;
    } cases[] = {
        {"255 ASCII bytes", QString(251, u'n') + ".f08"},
        {"255 UTF-8 bytes in 128 letters", QString(127, QChar(0x017C)) + "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(QFile::encodeName(c.name).size(), 255);
        const QString file = dir.filePath(c.name);
        EXPECT_EQ(writeFileSafely(file, QByteArray("first")).error(), "");
        // The second save replaces an existing file, which still needs a temporary name the system
        // accepts beside a 255-byte name.
        EXPECT_EQ(writeFileSafely(file, patterned(3076)).error(), "");
        EXPECT_EQ(readAll(file), patterned(3076));
        EXPECT_EQ(namesIn(dir.path()), QStringList{c.name}) << "a temporary file was left";
        ASSERT_TRUE(QFile::remove(file));
    }
}

// Short and interrupted writes too: the data is synced after its last byte and before the
// rename, and the folder after the rename, before success is reported.
TEST(SafeFile, SyncsTheDataBeforeTheRenameAndTheFolderAfterIt) {
    QTemporaryDir dir;
    const QString file = fileWith(dir.filePath("image.fvfc"), "the old file");
    LoggedCalls sys(dir.path());
    // 2500 bytes with writes capped at 1000 and the first write interrupted give four writes: the
    // EINTR one, then 1000, 1000 and 500.
    sys.maxWrite = 1000;
    bool interrupted = false;
    sys.fault = [&](const QString& call) {
        // std::exchange returns false only the first time, so only the first write is interrupted.
        return call == "write temp" && !std::exchange(interrupted, true) ? EINTR : 0;
    };
    EXPECT_EQ(writeThrough(sys.calls, file, patterned(2500)).error(), "");
    EXPECT_EQ(readAll(file), patterned(2500));
    EXPECT_EQ(sys.log, (QStringList{"open temp", "write temp", "write temp", "write temp", "write temp", "fsync temp",
                                    "close temp", "rename temp", "open folder", "fsync folder", "close folder"}));
    EXPECT_EQ(namesIn(dir.path()), QStringList{"image.fvfc"});
}

// Failures up to the rename keep the old file and report only the system's message. Failures after
// it report that message plus "the new file is in place". EINVAL from a folder fsync counts as a
// successful save.
TEST(SafeFile, AFailedCallIsAFailedSave) {
    enum Outcome { OldFileKept, NewFileInPlace, Saved };
    const struct {
        const char* call;
        int code;
        Outcome outcome;
    } cases[] = {
        {"write temp", ENOSPC, OldFileKept},
        {"fsync temp", EIO, OldFileKept},
        {"close temp", EDQUOT, OldFileKept},  // a late write error of a network filesystem
        {"rename temp", EXDEV, OldFileKept},
        {"open folder", EACCES, NewFileInPlace},
        {"fsync folder", EIO, NewFileInPlace},
        {"fsync folder", EINVAL, Saved},  // a filesystem that cannot sync a folder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.call) + ": " + qt_error_string(c.code).toStdString());
        QTemporaryDir dir;
        const QString file = fileWith(dir.filePath("all.afb16"), "the old file");
        LoggedCalls sys(dir.path());
        // Each case runs in a fresh folder and fails only the named call.
        sys.fault = [&](const QString& call) { return call == c.call ? c.code : 0; };
        const QString error = writeThrough(sys.calls, file, patterned(3076)).error();
        switch (c.outcome) {
        case OldFileKept:
            EXPECT_EQ(error, qt_error_string(c.code));
            EXPECT_EQ(readAll(file), "the old file");
            break;
        case NewFileInPlace:
            EXPECT_TRUE(error.contains(qt_error_string(c.code)) && error.contains("the new file is in place"))
                << error.toStdString();
            EXPECT_EQ(readAll(file), patterned(3076));
            break;
        case Saved:
            EXPECT_EQ(error, "");
            EXPECT_EQ(readAll(file), patterned(3076));
            break;
        }
        // Even a failed write, fsync, close or rename must leave no temporary file behind.
        EXPECT_EQ(namesIn(dir.path()), QStringList{"all.afb16"}) << "a temporary file was left";
    }
}

TEST(SafeFile, ATakenTemporaryNameIsRetriedUnderAnother) {
    QTemporaryDir dir;
    LoggedCalls sys(dir.path());
    bool taken = false;
    // The first temporary open fails with EEXIST, and the second must use a different name.
    sys.fault = [&](const QString& call) { return call == "open temp" && !std::exchange(taken, true) ? EEXIST : 0; };
    EXPECT_EQ(writeThrough(sys.calls, dir.filePath("logo.bmp"), "bmp").error(), "");
    EXPECT_EQ(readAll(dir.filePath("logo.bmp")), "bmp");
    ASSERT_EQ(sys.temps.size(), 2);
    EXPECT_NE(sys.temps[0], sys.temps[1]);
    for (const QString& temp : sys.temps) {
        // Both tried names sit in the target's folder and start with a dot.
        EXPECT_EQ(QFileInfo(temp).absolutePath(), dir.path()) << "not beside the target";
        EXPECT_TRUE(QFileInfo(temp).fileName().startsWith(u'.')) << "not hidden";
    }
    EXPECT_EQ(namesIn(dir.path()), QStringList{"logo.bmp"});
}
