// The mount table of this process, and which of its volumes sit on removable disks.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vorn {

struct MountEntry {
    unsigned major = 0;  // device numbers of the mounted filesystem
    unsigned minor = 0;
    QString mountPoint;
    QString source;  // e.g. "/dev/sdb1"
};

// Parses the text of /proc/<pid>/mountinfo; malformed lines are skipped and octal
// escapes ("\040" for a space) are decoded.
QList<MountEntry> parseMountInfo(const QByteArray& text);

// Each mount point once, in table order (a folder mounted over twice is one volume).
QStringList mountPointsOf(const QList<MountEntry>& table);

struct VolumeChange {
    bool inserted;
    QString drive;
    bool operator==(const VolumeChange&) const = default;
};

// The mount points that disappeared (in the old order), then those that appeared
// (in the new order).
QList<VolumeChange> diffMountPoints(const QStringList& before, const QStringList& after);

// Whether block device major:minor is removable: its disk carries the sysfs
// `removable` flag, or the device sits on the USB bus. sysRoot is normally "/sys".
bool isRemovableBlockDevice(const QString& sysRoot, unsigned major, unsigned minor);

// The mount points of removable volumes, sorted, each once, at most `limit` of them.
QStringList removableMountPoints(const QList<MountEntry>& table, const QString& sysRoot, int limit);

}  // namespace vorn
