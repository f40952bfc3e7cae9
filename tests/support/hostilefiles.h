// Files a loader must not read as they come: named pipes and files far longer than they hold.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace vorn::test {

// A named pipe that nothing writes into. A loader that opens it and waits would wait forever;
// so after a grace period a writer comes and goes again and again while the pipe lives, which
// ends such a wait with an empty stream: the test then fails on what was read instead of hanging.
class NamedPipe {
public:
    explicit NamedPipe(const QString& path) : path_(QFile::encodeName(path)) {
        EXPECT_EQ(::mkfifo(path_.constData(), 0600), 0) << path.toStdString();
        watchdog_ = std::thread([this] {
            std::unique_lock lock(m_);
            if (cv_.wait_for(lock, std::chrono::seconds(20), [this] { return done_; })) return;
            while (!cv_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; }))
                if (const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); fd >= 0) ::close(fd);
        });
    }
    ~NamedPipe() {
        {
            std::lock_guard lock(m_);
            done_ = true;
        }
        cv_.notify_all();
        watchdog_.join();
    }
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

private:
    QByteArray path_;
    std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false;
    std::thread watchdog_;
};

// A file of `length` bytes that holds `head` and then a hole: it takes no room on the disk, but a
// loader that reads it whole reads gigabytes of zeros.
inline QString sparseFile(const QString& path, const QByteArray& head, qint64 length) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(head) == head.size() && f.resize(length)) << path.toStdString();
    return path;
}

// While it lives, the first message Qt logs (a decoder's warning, say) cuts the file to nothing,
// so a loader meets a file that shrinks while it is still decoding it.
class CutAtFirstMessage {
public:
    explicit CutAtFirstMessage(const QString& path) {
        path_() = path;
        old_ = qInstallMessageHandler(&CutAtFirstMessage::handle);
    }
    ~CutAtFirstMessage() {
        qInstallMessageHandler(old_);
        path_().clear();
    }
    CutAtFirstMessage(const CutAtFirstMessage&) = delete;
    CutAtFirstMessage& operator=(const CutAtFirstMessage&) = delete;
    bool cut() const { return path_().isEmpty(); }

private:
    static QString& path_() {
        static QString path;
        return path;
    }
    static void handle(QtMsgType, const QMessageLogContext&, const QString&) {
        if (!path_().isEmpty()) QFile::resize(std::exchange(path_(), QString()), 0);
    }
    QtMessageHandler old_;
};

}  // namespace vorn::test
