/*
 * Reads the kernel's mountinfo text into entries holding device numbers, mount point and source.
 * It reduces these to distinct mount points and compares two such lists to find the volumes that
 * went and came. A volume counts as removable when its device number, resolved under sysfs, leads
 * to a disk with the removable flag set or to a path with a USB bus part. The functions keep no
 * state; callers pass in the text, the lists and the sysfs root.
 */
#include "usbstick/mounttable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace vorn {

namespace {

// mountinfo escapes space, tab, newline and backslash as three octal digits.
QString decodeField(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        // An escape is decoded only when three characters follow the backslash: "my\040disk"
        // becomes "my disk". A backslash without three octal digits after it stays as it is.
        if (c == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int v = field.mid(i + 1, 3).toInt(&ok, 8);
            // Only values that fit in one byte are decoded; "\777" (511) stays as literal text.
            if (ok && v < 256) {
                out += char(v);
                i += 3;
                continue;
            }
        }
        out += c;
    }
    // The bytes are turned into text with the local file-name encoding.
    return QFile::decodeName(out);
}

bool parseDevice(const QByteArray& field, unsigned& major, unsigned& minor) {
    const qsizetype colon = field.indexOf(':');
    // A colon at position 0 or missing rejects the field; "8:17" gives major 8, minor 17.
    if (colon <= 0) return false;
    bool ok1 = false, ok2 = false;
    major = field.left(colon).toUInt(&ok1);
    minor = field.mid(colon + 1).toUInt(&ok2);
    return ok1 && ok2;
}

QByteArray readSmallFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // At most 64 bytes are read, with whitespace trimmed so "1\n" equals "1". An unreadable file
    // gives an empty array.
    return f.read(64).trimmed();
}

// A path under /sys/devices/.../usbN/... belongs to a device on the USB bus.
bool onUsbBus(const QString& devicePath) {
    for (const QString& part : devicePath.split(u'/', Qt::SkipEmptyParts)) {
        // The length test stops a bare "usb" part from counting; "usb2" matches, while "usbmisc"
        // fails the number check.
        if (part.size() > 3 && part.startsWith(QLatin1String("usb"))) {
            bool ok = false;
            part.mid(3).toUInt(&ok);
            if (ok) return true;
        }
    }
    return false;
}

}  // namespace

QList<MountEntry> parseMountInfo(const QByteArray& text) {
    QList<MountEntry> table;
    for (const QByteArray& line : text.split('\n')) {
        // simplified() collapses runs of whitespace, so fields split on single spaces; escaped
        // spaces stay inside their fields.
        const QList<QByteArray> f = line.simplified().split(' ');
        // id parent major:minor root mount-point options [optional...] - fstype source super-options
        const qsizetype dash = f.indexOf("-");
        // Fields 0 to 5 are fixed, so the separator cannot come before index 6. A blank line gives
        // one field and is skipped.
        if (f.size() < 6 || dash < 6) continue;
        MountEntry e;
        if (!parseDevice(f[2], e.major, e.minor)) continue;
        e.mountPoint = decodeField(f[4]);
        // The source is the second field after the separator: in "... master:1 - ext4 /dev/sdb1
        // rw" it is "/dev/sdb1". If that field is missing, the source stays empty.
        if (dash + 2 < f.size()) e.source = decodeField(f[dash + 2]);
        table << e;
    }
    return table;
}

QStringList mountPointsOf(const QList<MountEntry>& table) {
    QStringList out;
    QSet<QString> seen;
    for (const MountEntry& e : table) {
        // The first occurrence keeps its place and later ones are dropped.
        if (seen.contains(e.mountPoint)) continue;
        seen.insert(e.mountPoint);
        out << e.mountPoint;
    }
    return out;
}

QList<VolumeChange> diffMountPoints(const QStringList& before, const QStringList& after) {
    const QSet<QString> oldSet(before.begin(), before.end());
    const QSet<QString> newSet(after.begin(), after.end());
    QList<VolumeChange> changes;
    for (const QString& m : before)
        if (!newSet.contains(m)) changes.append({false, m});
    for (const QString& m : after)
        if (!oldSet.contains(m)) changes.append({true, m});
    return changes;
}

bool isRemovableBlockDevice(const QString& sysRoot, unsigned major, unsigned minor) {
    // For example "/sys/dev/block/8:17" when sysRoot is "/sys".
    const QString link = QStringLiteral("%1/dev/block/%2:%3").arg(sysRoot).arg(major).arg(minor);
    const QString device = QFileInfo(link).canonicalFilePath();
    if (device.isEmpty()) return false;  // not a block device (tmpfs, proc, overlay...)
    // A partition's directory has a "partition" file, and its disk is the parent:
    // .../block/sdb/sdb1 becomes .../block/sdb.
    const QString disk = QFileInfo::exists(device + QStringLiteral("/partition")) ? QFileInfo(device).absolutePath()
                                                                                  : device;
    return readSmallFile(disk + QStringLiteral("/removable")) == "1" || onUsbBus(device);
}

QStringList removableMountPoints(const QList<MountEntry>& table, const QString& sysRoot, int limit) {
    QStringList out;
    for (const MountEntry& e : table)
        if (!out.contains(e.mountPoint) && isRemovableBlockDevice(sysRoot, e.major, e.minor)) out << e.mountPoint;
    std::sort(out.begin(), out.end());
    // Cutting after the sort keeps the first `limit` mount points in sorted order.
    if (out.size() > limit) out.resize(limit);
    return out;
}

}  // namespace vorn
