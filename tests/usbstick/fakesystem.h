// A fake sysfs and mount table in a temporary folder, read by the real drive listing.
#pragma once

#include "usbstick/stickstate.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vorn::test {

class FakeSystem {
public:
    FakeSystem() { EXPECT_TRUE(dir_.isValid()); }

    QString sysRoot() const { return dir_.filePath(QStringLiteral("sys")); }
    QString mountInfo() const { return dir_.filePath(QStringLiteral("mountinfo")); }
    MountedDrives drives() const { return MountedDrives(mountInfo(), sysRoot()); }

    // A disk under sys/devices (e.g. "pci0000:00/usb2/2-1/host6/block/sdb") and its
    // sys/dev/block/major:minor link.
    void addDisk(const QString& path, unsigned major, unsigned minor, bool removable) {
        const QString device = addDevice(path, major, minor);
        write(device + QStringLiteral("/removable"), removable ? "1\n" : "0\n");
    }
    // A partition of a disk added before ("<disk path>/sdb1").
    void addPartition(const QString& path, unsigned major, unsigned minor) {
        const QString device = addDevice(path, major, minor);
        write(device + QStringLiteral("/partition"), "1\n");
    }

    // Appends a mount of device major:minor at mountPoint, written as mountinfo escapes it.
    void mount(unsigned major, unsigned minor, QString mountPoint) {
        mountPoint.replace(u'\\', QStringLiteral("\\134")).replace(u' ', QStringLiteral("\\040"));
        lines_ << QStringLiteral("%1 1 %2:%3 / %4 rw,nosuid,relatime shared:%1 - vfat /dev/x rw")
                      .arg(lines_.size() + 30)
                      .arg(major)
                      .arg(minor)
                      .arg(mountPoint);
        write(mountInfo(), (lines_.join(u'\n') + u'\n').toUtf8());
    }

private:
    QString addDevice(const QString& path, unsigned major, unsigned minor) {
        const QString device = sysRoot() + QStringLiteral("/devices/") + path;
        EXPECT_TRUE(QDir().mkpath(device));
        EXPECT_TRUE(QDir().mkpath(sysRoot() + QStringLiteral("/dev/block")));
        EXPECT_TRUE(QFile::link(device, QStringLiteral("%1/dev/block/%2:%3").arg(sysRoot()).arg(major).arg(minor)));
        return device;
    }
    static void write(const QString& path, const QByteArray& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    QTemporaryDir dir_;
    QStringList lines_;
};

// A drive source with a fixed list.
class FixedDrives final : public DriveSource {
public:
    QStringList list;
    QStringList removableDrives() const override { return list; }
};

}  // namespace vorn::test
