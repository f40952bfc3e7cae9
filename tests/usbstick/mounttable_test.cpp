/*
 * Tests the mount-table layer. parseMountInfo turns mountinfo text into entries, diffMountPoints
 * and mountPointsOf work on lists of mount points, and MountedDrives filters a mount table and a
 * sysfs tree down to removable or USB drives. StickState builds its pendrive list from those
 * drives and reacts to volume and device events. FakeSystem supplies a fake mount table and sysfs
 * tree, and FixedDrives supplies a fixed list. One test reads the live /proc and /sys so the real
 * code path runs on whatever machine runs the tests.
 */
#include "usbstick/mounttable.h"

#include "usbstick/stickstate.h"
#include "fakesystem.h"

#include <gtest/gtest.h>

using namespace vorn;
using vorn::test::FakeSystem;
using vorn::test::FixedDrives;

TEST(MountInfo, ParsesFieldsEscapesAndSkipsMalformedLines) {
    // Six of these lines parse. Octal escapes decode, so \040 becomes a space and \134 a
    // backslash, and a line without optional fields is accepted. An empty line, a line with too
    // few fields, a non-numeric minor number and a line with no "-" separator are all dropped.
    const QByteArray text = "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
                            "40 22 8:17 / /media/u/My\\040Stick rw,nosuid shared:5 master:2 - vfat /dev/sdb1 rw\n"
                            "41 22 0:44 / /back\\134slash rw - tmpfs tmpfs rw\n"
                            "42 22 8:33 / /no-optional rw - vfat /dev/sdc1 rw\n"
                            "45 22 8:65 / /media/u/Stick\\040 rw - vfat /dev/sdf1 rw\n"
                            "46 22 8:81 / /cut\\04 rw - vfat /dev/sdg1 rw\n"
                            "garbage line\n"
                            "43 22 8:x / /bad-device rw - vfat /dev/sdd1 rw\n"
                            "44 22 8:49 / /no-separator rw vfat /dev/sde1 rw\n"
                            "\n";
    const QList<MountEntry> t = parseMountInfo(text);
    QStringList points;
    for (const MountEntry& e : t) points << e.mountPoint;
    // An escape may end the field; one cut short is no escape.
    EXPECT_EQ(points.join(u'|').toStdString(),
              "/|/media/u/My Stick|/back\\slash|/no-optional|/media/u/Stick |/cut\\04");
    // Entry 1 is the "My Stick" line, whose 8:17 field gives the major and minor numbers.
    ASSERT_EQ(t.size(), 6);
    EXPECT_EQ(t[1].major, 8u);
    EXPECT_EQ(t[1].minor, 17u);
    EXPECT_EQ(t[1].source, "/dev/sdb1");
}

TEST(MountInfo, DiffGivesOneChangePerMountPoint) {
    struct Case {
        QStringList before, after;
        QList<VolumeChange> expected;
    };
    // Within one diff, removals come first in their order in before, then additions in their order
    // in after. Points present in both lists, like /y, produce nothing.
    const Case cases[] = {
        {{"/", "/a"}, {"/", "/a"}, {}},
        {{"/"}, {"/", "/media/s"}, {{true, "/media/s"}}},
        {{"/", "/media/s"}, {"/"}, {{false, "/media/s"}}},
        // A swap within one change: the removal first.
        {{"/", "/x", "/y"}, {"/", "/z", "/y", "/w"}, {{false, "/x"}, {true, "/z"}, {true, "/w"}}},
        {{}, {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(diffMountPoints(c.before, c.after), c.expected) << c.after.join(',').toStdString();
    // A folder mounted over twice is one volume.
    EXPECT_EQ(mountPointsOf(parseMountInfo("1 0 8:1 / /m rw - a b c\n2 0 8:2 / /m rw - a b c\n")), QStringList{"/m"});
}

// A volume is listed when its disk is flagged removable or has a usb component in its sysfs path.
// That admits sdb1 and sdc through the usb path and mmcblk0p1 through the removable flag. The nvme
// root, tmpfs, the ata disk merely named usbdata and the device missing from sysfs are left out.
// Duplicate mounts collapse into one, and the list is sorted by plain string order.
TEST(PendriveList, ListsRemovableOrUsbVolumesSortedOnce) {
    FakeSystem sys;
    const QString usb = QStringLiteral("pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0/block/");
    sys.addDisk(usb + "sdb", 8, 16, false);  // many sticks report removable 0
    sys.addPartition(usb + "sdb/sdb1", 8, 17);
    sys.addDisk(usb + "sdc", 8, 32, false);  // a stick without partitions
    sys.addDisk("platform/mmc0/mmc0:0001/block/mmcblk0", 179, 0, true);
    sys.addPartition("platform/mmc0/mmc0:0001/block/mmcblk0/mmcblk0p1", 179, 1);
    sys.addDisk("pci0000:00/0000:00:1d.0/nvme/nvme0/nvme0n1", 259, 0, false);
    sys.addPartition("pci0000:00/0000:00:1d.0/nvme/nvme0/nvme0n1/nvme0n1p2", 259, 2);
    sys.addDisk("pci0000:00/0000:00:1f.2/ata1/host0/block/usbdata", 8, 0, false);  // "usb" in a name only

    sys.mount(259, 2, "/");
    sys.mount(0, 25, "/tmp");
    sys.mount(8, 17, "/media/u/STICK");
    sys.mount(179, 1, "/media/u/SD");
    sys.mount(8, 32, "/media/u/My Stick");
    sys.mount(8, 0, "/data");
    sys.mount(8, 17, "/media/u/STICK");  // mounted over: still one drive
    sys.mount(42, 42, "/gone");          // no such device in sysfs

    const MountedDrives drives = sys.drives();
    EXPECT_EQ(drives.removableDrives(), (QStringList{"/media/u/My Stick", "/media/u/SD", "/media/u/STICK"}));

    StickState stick(drives);
    // A stale count of 5 checks that GetPendriveList replaces the count rather than adding to it.
    stick.USB_PEN_cnt = 5;
    stick.GetPendriveList();
    EXPECT_EQ(stick.USB_PEN_cnt, 3);
    EXPECT_EQ(stick.USB_PEN[0], "/media/u/My Stick");
    EXPECT_EQ(stick.pendrives(), drives.removableDrives());
}

// With 70 mounts of one removable disk, the list stops at kMaxPendrives, whose value is 64 as the
// index-63 check shows, and keeps the first entries in sorted order. A mount table path that does
// not exist yields an empty list rather than a failure.
TEST(PendriveList, AtMost64AndNothingWithoutAMountTable) {
    FakeSystem sys;
    sys.addDisk("usb1/1-1/block/sdb", 8, 16, true);
    // Two-digit zero padding (s00 to s69) makes text order match number order, so the first 64
    // sorted entries are s00 to s63.
    for (int i = 0; i < 70; ++i) sys.mount(8, 16, QStringLiteral("/media/s%1").arg(i, 2, 10, QChar(u'0')));
    const MountedDrives drives = sys.drives();
    StickState stick(drives);
    stick.GetPendriveList();
    ASSERT_EQ(stick.USB_PEN_cnt, kMaxPendrives);
    EXPECT_EQ(stick.USB_PEN[0], "/media/s00");
    EXPECT_EQ(stick.USB_PEN[63], "/media/s63");

    const MountedDrives missing(sys.mountInfo() + "-missing", sys.sysRoot());
    EXPECT_TRUE(missing.removableDrives().isEmpty());
}

TEST(PendriveList, SystemTableReadsWithoutError) {
    // Whatever this machine has mounted, the listing reads /proc and /sys without fault.
    const QStringList list = systemDrives().removableDrives();
    EXPECT_LE(list.size(), kMaxPendrives);
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    EXPECT_TRUE(mountPointsOf(parseMountInfo(table.readAll())).contains("/"));
}

namespace {

// Two drives are listed, so only those two mount points count as sticks in the events below.
struct StickFixture {
    FixedDrives drives;
    StickState stick{drives};
    StickFixture() { drives.list = {"/media/u/STICK", "/media/u/SD"}; }
};

}  // namespace

// Each case replays its steps on a fresh fixture and checks USB_Insert and USB_Drive after every
// step. A listed volume arriving selects it and sets USB_Drive. A device notice clears both
// fields. A volume removal, of any path, clears the selection but stores the removed path in
// USB_Drive. An unlisted arrival clears both fields. Paths are compared case-sensitively.
TEST(StickSelection, VolumeAndDeviceEvents) {
    struct Step {
        char kind;  // 'v' volume, 'u' USB device
        bool inserted;
        const char* drive;
        bool selected;
        const char* USB_Drive;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"stick arrival after its device selects it",
         {{'u', true, "", false, ""}, {'v', true, "/media/u/STICK", true, "/media/u/STICK"}}},
        {"device notice after the volume forgets it",
         {{'v', true, "/media/u/SD", true, "/media/u/SD"}, {'u', true, "", false, ""}}},
        {"a mouse plugged in forgets the stick",
         {{'v', true, "/media/u/STICK", true, "/media/u/STICK"}, {'u', false, "", false, ""}}},
        {"volume removal forgets and keeps its text",
         {{'v', true, "/media/u/STICK", true, "/media/u/STICK"},
          {'v', false, "/media/u/STICK", false, "/media/u/STICK"}}},
        {"removal of another volume forgets too",
         {{'v', true, "/media/u/STICK", true, "/media/u/STICK"}, {'v', false, "/mnt/nfs", false, "/mnt/nfs"}}},
        {"non-removable volume does not select",
         {{'v', true, "/media/u/STICK", true, "/media/u/STICK"}, {'v', true, "/mnt/disk", false, ""}}},
        {"mount points compare case-sensitively", {{'v', true, "/MEDIA/U/STICK", false, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StickFixture f;
        for (const Step& s : c.steps) {
            if (s.kind == 'v')
                f.stick.VolumeEvent(s.inserted, s.drive);
            else
                f.stick.ChangeEvent(s.inserted, "Mass storage", "usb", "Vendor Stick");
            EXPECT_EQ(f.stick.USB_Insert, s.selected);
            EXPECT_EQ(f.stick.USB_Drive, s.USB_Drive);
        }
    }
}

// ChangeEvent stores the friendly name in USB_Name. A later volume arrival refreshes USB_PEN_cnt
// from the two listed drives and leaves the name unchanged.
TEST(StickSelection, DeviceEventKeepsTheFriendlyNameAndArrivalRefreshesTheList) {
    StickFixture f;
    f.stick.ChangeEvent(true, "Mass storage", "usb", "Vendor Stick");
    EXPECT_EQ(f.stick.USB_Name, "Vendor Stick");
    f.stick.VolumeEvent(true, "/media/u/SD");
    EXPECT_EQ(f.stick.USB_PEN_cnt, 2);
    EXPECT_EQ(f.stick.USB_Name, "Vendor Stick");
}
