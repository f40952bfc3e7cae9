// A small ext2 image made on the spot and mounted through a loop device, for tests
// that need a real mount. Needs root and a loop device; unavailable() says why not.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

namespace vorn::test {

class LoopMount {
public:
    // Each check that fails sets reason_ and returns early, so callers must test unavailable()
    // before calling mount(). kib is the image size in KiB, so the default of 1024 gives a 1 MiB
    // file.
    explicit LoopMount(int kib = 1024) {
        if (::geteuid() != 0) {
            reason_ = QStringLiteral("mounting a loop device needs root");
            return;
        }
        if (!QFile::exists(QStringLiteral("/dev/loop-control")) && !QFile::exists(QStringLiteral("/dev/loop0"))) {
            reason_ = QStringLiteral("no loop device on this machine");
            return;
        }
        QString mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.ext2"));
        // If mkfs.ext2 is not on PATH, the search is retried in the two sbin folders.
        if (mkfs.isEmpty())  // sbin is not always on the path
            mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.ext2"),
                                                  {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        if (mkfs.isEmpty()) {
            reason_ = QStringLiteral("mkfs.ext2 (e2fsprogs) is not installed");
            return;
        }
        if (!dir_.isValid() || !QDir(dir_.path()).mkdir(QStringLiteral("mnt"))) {
            reason_ = QStringLiteral("cannot make a temporary folder");
            return;
        }
        image_ = dir_.filePath(QStringLiteral("stick.img"));
        QFile img(image_);
        // Widening to qint64 keeps kib * 1024 from overflowing int. resize extends the new, empty
        // file with zero bytes, which gives mkfs a blank image to format.
        if (!img.open(QIODevice::WriteOnly) || !img.resize(qint64(kib) * 1024)) {
            reason_ = QStringLiteral("cannot make the image file");
            return;
        }
        img.close();
        // -F makes mkfs format a regular file without asking, and -q keeps its output down so that
        // output_ mostly holds errors.
        if (!run(mkfs, {QStringLiteral("-q"), QStringLiteral("-F"), image_}))
            reason_ = QStringLiteral("mkfs.ext2 failed: ") + output_;
        // The canonical path is used so the mount point matches the path the system reports in its
        // mount table, even when the temporary folder sits under a symlink.
        mountPoint_ = QFileInfo(dir_.filePath(QStringLiteral("mnt"))).canonicalFilePath();
    }
    ~LoopMount() {
        // If a plain unmount fails during destruction, a lazy unmount detaches the image anyway.
        // dir_ is only removed after this destructor body has run.
        if (mounted_ && !unmount()) run(QStringLiteral("umount"), {QStringLiteral("-l"), mountPoint_});
    }
    LoopMount(const LoopMount&) = delete;
    LoopMount& operator=(const LoopMount&) = delete;

    QString unavailable() const { return reason_; }
    QString mountPoint() const { return mountPoint_; }
    QString output() const { return output_; }

    // options beyond "loop", e.g. "ro".
    bool mount(const QString& options = {}) {
        // For example, passing "ro" gives "loop,ro".
        const QString o = options.isEmpty() ? QStringLiteral("loop") : QStringLiteral("loop,") + options;
        mounted_ = run(QStringLiteral("mount"), {QStringLiteral("-o"), o, image_, mountPoint_});
        return mounted_;
    }
    bool unmount() {
        // On failure mounted_ stays true, so the destructor tries the unmount again.
        if (!run(QStringLiteral("umount"), {mountPoint_})) return false;
        mounted_ = false;
        return true;
    }

private:
    bool run(const QString& program, const QStringList& args) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        // Waits up to 60 s. A timeout, a crash or a nonzero exit code all count as failure.
        const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        output_ = QString::fromLocal8Bit(p.readAll()).trimmed();
        // When a failed program printed nothing, for instance because it could not be started,
        // QProcess's error text is kept instead, so the caller has a reason to show.
        if (!ok && output_.isEmpty()) output_ = p.errorString();
        return ok;
    }

    // dir_ is built before the constructor body runs and destroyed after the destructor body, so
    // the folder exists for as long as the image may be mounted.
    QTemporaryDir dir_;
    QString image_;
    QString mountPoint_;
    QString reason_;
    QString output_;
    bool mounted_ = false;
};

}  // namespace vorn::test
