/*
 * Tests for readRegularFile and RegularFile, which read a path only when it names a regular file,
 * either in one read bounded by a byte limit or through an opened handle. Each test builds its
 * inputs in a QTemporaryDir (pipes, links, sockets, sparse files) and checks the Result it gets
 * back. A failure carries the system's reason and no value. A success carries the bytes, the
 * file's size and whether the file ran past the limit. Longer chooses between cutting the bytes at
 * the limit and refusing them, and an optional callback reports progress and can stop the read.
 */
#include "image/regularfile.h"

#include "support/filebytes.h"
#include "support/hostilefiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <algorithm>
#include <optional>
#include <vector>

using namespace vorn;
using namespace vorn::test;

// Every non-regular kind of path is tried in both Longer modes and through RegularFile::open. A
// dangling link fails with the system's no-such-file reason, because following it finds nothing.
TEST(RegularFile, WhatIsNotARegularFileIsRefusedUnread) {
    QTemporaryDir dir;
    const auto at = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
    const NamedPipe pipe(at("pipe.png"));
    // The link resolves to a device, so the kind check must look at what a link names and not at
    // the link itself.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), at("zero.png")));
    ASSERT_TRUE(QFile::link(at("gone.png"), at("dangling.png")));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // The {} initializer zeroes sun_path, so copying the encoded name without its terminator still
    // leaves it null-terminated, as long as the name fits the field.
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray sockPath = QFile::encodeName(at("socket.png"));
    std::memcpy(addr.sun_path, sockPath.constData(), std::size_t(sockPath.size()));
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    struct Case {
        QString path;
        const char* reason;
    } cases[] = {
        {at("pipe.png"), "it is a named pipe, not a regular file"},
        {at("zero.png"), "it is a device, not a regular file"},
        {QStringLiteral("/dev/null"), "it is a device, not a regular file"},
        {at("socket.png"), "it is a socket, not a regular file"},
        {dir.path(), "it is a folder, not a file"},
        {at("dangling.png"), "No such file or directory"},
    };
    for (const Case& c : cases) {
        // Both modes must refuse before any length question arises, so the reason is the same for
        // Cut and Refuse.
        for (Longer longer : {Longer::Cut, Longer::Refuse}) {
            const Result<FileRead> r = readRegularFile(c.path, 1 << 20, longer);
            EXPECT_FALSE(r) << c.path.toStdString();
            EXPECT_EQ(r.error().toStdString(), c.reason) << c.path.toStdString();
            // value() on a failure throws, which shows that no partial bytes are handed out.
            EXPECT_THROW(r.value(), std::bad_optional_access);  // no bytes
        }
        EXPECT_FALSE(RegularFile::open(c.path));
    }
    ::close(sock);

    // A link to a regular file is what it links to.
    const QString real = fileWith(at("real.png"), QByteArray("picture"));
    ASSERT_TRUE(QFile::link(real, at("link.png")));
    EXPECT_EQ(readRegularFile(at("link.png"), 100, Longer::Refuse).value().bytes, "picture");
}

// Each case checks tooLong and the byte count. Refuse returns no bytes once the file is longer
// than the limit, while Cut returns exactly the limit and does not set tooLong.
TEST(RegularFile, NoReadTakesMoreThanItsLimit) {
    QTemporaryDir dir;
    const QString hundred = fileWith(dir.filePath(QStringLiteral("100")), QByteArray(100, 'x'));
    // The stated size (8 GiB) is far beyond every limit used here, so these cases show that the
    // limit, not the size, bounds what is taken.
    const QString sparse = sparseFile(dir.filePath(QStringLiteral("sparse")), QByteArray("\x89PNG\r\n\x1A\n", 8),
                                      qint64(8) << 30);
    // Files that state no length but hold bytes all the same.
    const QString stated0 = QStringLiteral("/proc/self/maps");
    struct Case {
        const char* name;
        QString path;
        std::size_t limit;
        Longer longer;
        bool tooLong;
        qsizetype got;
    } cases[] = {
        {"exactly the limit", hundred, 100, Longer::Refuse, false, 100},
        {"below the limit", hundred, 1000, Longer::Refuse, false, 100},
        {"past the limit, refused", hundred, 99, Longer::Refuse, true, 0},
        {"past the limit, cut", hundred, 60, Longer::Cut, false, 60},
        {"nothing asked", hundred, 0, Longer::Cut, false, 0},
        {"8 GiB of hole, refused", sparse, 1 << 20, Longer::Refuse, true, 0},
        {"8 GiB of hole, cut", sparse, 16, Longer::Cut, false, 16},
        {"stated 0, cut", stated0, 10, Longer::Cut, false, 10},
        {"stated 0, refused", stated0, 10, Longer::Refuse, true, 0},
    };
    for (const Case& c : cases) {
        const Result<FileRead> r = readRegularFile(c.path, c.limit, c.longer);
        EXPECT_TRUE(r) << c.name << ": " << r.error().toStdString();
        // Skipping here keeps a failed result from being dereferenced below.
        if (!r) continue;
        EXPECT_EQ(r->tooLong, c.tooLong) << c.name;
        EXPECT_EQ(r->bytes.size(), c.got) << c.name;
        if (c.tooLong) {
            // This holds even for /proc/self/maps, whose stated size is 0, so on a refusal the
            // reported size exceeds the limit whatever the file stated.
            EXPECT_GT(r->size, qint64(c.limit)) << c.name;
        }
    }
    // A cut read still reports the file's full size, 8 GiB, not the 16 bytes it took.
    EXPECT_EQ(readRegularFile(sparse, 16, Longer::Cut).value().size, qint64(8) << 30);
}

TEST(RegularFile, AReadTellsHowFarItHasComeAndStopsWhenAsked) {
    QTemporaryDir dir;
    const qint64 length = qint64(8) << 30;
    const QString sparse = sparseFile(dir.filePath(QStringLiteral("sparse")), QByteArray("x"), length);
    // 9 MiB is read from an 8 GiB sparse file, so the read must stop at the limit long before the
    // end.
    constexpr std::size_t kLimit = std::size_t(9) << 20;  // more than one step of reading
    std::vector<std::int64_t> done;
    // The callback gets the bytes done so far and the total; the total is the file's length, not
    // the limit. Returning true lets the read go on.
    const Result<FileRead> r = readRegularFile(sparse, kLimit, Longer::Cut, [&](std::int64_t d, std::int64_t total) {
        EXPECT_EQ(total, length);
        done.push_back(d);
        return true;
    });
    ASSERT_TRUE(r && !r->tooLong);
    EXPECT_EQ(r->bytes.size(), qsizetype(kLimit));
    EXPECT_GT(done.size(), 1u);  // on the way, not only at the end
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
    // The last report equals the 9 MiB actually taken.
    EXPECT_EQ(done.back(), std::int64_t(kLimit));

    std::size_t calls = 0;
    // Returning false on the second report fails the whole read, and exactly two calls show that
    // no report came after the stop.
    const Result<FileRead> stopped = readRegularFile(sparse, kLimit, Longer::Cut,
                                                     [&](std::int64_t, std::int64_t) { return ++calls < 2; });
    EXPECT_FALSE(stopped);
    EXPECT_THROW(stopped.value(), std::bad_optional_access);  // no bytes
    EXPECT_EQ(calls, 2u);                                     // nothing read after it was told to stop
}

// size() reports the 5000 bytes seen at open, but reads follow what the file now holds: after
// truncation to 10 bytes the first read gives 10 and the next gives 0.
TEST(RegularFile, AFileCutWhileOpenGivesWhatItStillHolds) {
    QTemporaryDir dir;
    const QString path = fileWith(dir.filePath(QStringLiteral("shrinks")), QByteArray(5000, 'a'));
    Result<RegularFile> file = RegularFile::open(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 5000);
    ASSERT_TRUE(QFile::resize(path, 10));
    QByteArray buf(5000, '\0');
    EXPECT_EQ(file->read(buf.data(), buf.size()).value(), 10);
    EXPECT_EQ(file->read(buf.data(), buf.size()).value(), 0);
}

TEST(RegularFile, AReadAtAnOffsetLeavesTheNextReadWhereItWas) {
    QTemporaryDir dir;
    QByteArray bytes;
    // Byte i holds char(i), wrapping after 255, so each position's content shows where it was read
    // from.
    for (int i = 0; i < 300; ++i) bytes += char(i);
    Result<RegularFile> file = RegularFile::open(fileWith(dir.filePath(QStringLiteral("bytes")), bytes));
    ASSERT_TRUE(file);
    QByteArray buf(100, '\0');
    ASSERT_EQ(file->read(buf.data(), 10).value(), 10);
    ASSERT_EQ(file->readAt(200, buf.data(), 50).value(), 50);
    EXPECT_EQ(buf.left(50), bytes.mid(200, 50));
    // 280 + 100 runs past the 300-byte end, so only 20 bytes come back.
    EXPECT_EQ(file->readAt(280, buf.data(), 100).value(), 20);  // fewer at the end
    EXPECT_EQ(buf.left(20), bytes.mid(280));
    // An offset past the end gives 0 bytes rather than a failure; a negative offset fails.
    EXPECT_EQ(file->readAt(400, buf.data(), 100).value(), 0);
    EXPECT_FALSE(file->readAt(-1, buf.data(), 10));
    // The read position is still 10 from the first read, untouched by the readAt calls.
    ASSERT_EQ(file->read(buf.data(), 10).value(), 10);
    EXPECT_EQ(buf.left(10), bytes.mid(10, 10));
}
