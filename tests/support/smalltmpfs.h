// A small tmpfs mounted on the spot, for tests that need a real filesystem that runs
// full. Needs root; unavailable() says why there is none.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>

namespace vorn::test {

class SmallTmpfs {
public:
    explicit SmallTmpfs(int kib = 64) {
        if (::geteuid() != 0) {
            reason_ = QStringLiteral("mounting a filesystem needs root");
            return;
        }
        if (!dir_.isValid()) {
            reason_ = QStringLiteral("cannot make a temporary folder");
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(kib) + 'k';
        if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.constData()) != 0) {
            reason_ = QStringLiteral("this machine refuses a tmpfs mount: ") + qt_error_string(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallTmpfs() {
        if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    QString unavailable() const { return reason_; }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    static QString fillerName() { return QStringLiteral("filler"); }

    // Takes every free byte with the file fillerName(); false when the disk did not run full.
    bool fill() const {
        const int fd = ::open(QFile::encodeName(filePath(fillerName())).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        static const char block[4096] = {};
        ssize_t n = 0;
        while ((n = ::write(fd, block, sizeof block)) > 0 || (n < 0 && errno == EINTR)) {}
        const bool full = n < 0 && errno == ENOSPC;
        ::close(fd);
        return full;
    }
    // Every name in the folder, hidden ones too, the filler aside.
    QStringList names() const {
        QStringList all = QDir(path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        all.removeAll(fillerName());
        return all;
    }

private:
    QTemporaryDir dir_;
    QString reason_;
    bool mounted_ = false;
};

}  // namespace vorn::test
