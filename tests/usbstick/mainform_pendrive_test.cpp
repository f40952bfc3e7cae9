/*
 * Builds the real main window with a temporary HOME and checks how its pendrive menu is wired. The
 * tests check that the USB watcher and the chooser dialog are children of the window, that the
 * format and load entries only report, and that watcher signals and the save entry act on the
 * window's StickState. SetUp must swap HOME before TMainForm is constructed, and TearDown must
 * destroy the form before restoring HOME, so nothing the window writes lands in the real home
 * folder. Actions and the watcher are looked up with findChild by object name and type, so
 * renaming them breaks these tests.
 */
#include "app/mainform.h"
#include "support/scriptedprompts.h"
#include "usbstick/formpendrive.h"
#include "usbstick/usbclass.h"

#include <QAction>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vorn;

namespace {

class PendriveMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldHome_ = qgetenv("HOME");
        qputenv("HOME", home_.path().toLocal8Bit());
        form_ = std::make_unique<TMainForm>(*state_, prompts_);
    }
    void TearDown() override {
        // The form is destroyed first, so anything it does on destruction still sees the temporary
        // HOME.
        form_.reset();
        qputenv("HOME", oldHome_);
    }

    TUsbClass* usb() const { return form_->findChild<TUsbClass*>(); }
    QAction* action(const char* name) const { return form_->findChild<QAction*>(QLatin1String(name)); }

    QTemporaryDir home_;
    QByteArray oldHome_;
    // state_ and prompts_ are declared before form_, so they are still alive whenever form_ is
    // destroyed.
    std::unique_ptr<FlashState> state_ = FlashState::create();
    test::ScriptedPrompts prompts_;
    std::unique_ptr<TMainForm> form_;
};

}  // namespace

TEST_F(PendriveMenuTest, WatcherAndChooserAreMadeAndTheMenuIsLive) {
    TMainForm& f = *form_;
    ASSERT_NE(usb(), nullptr);
    EXPECT_EQ(usb()->parent(), &f);
    ASSERT_NE(&f.dialogs().FormPendrive, nullptr);
    EXPECT_EQ(f.dialogs().FormPendrive.parentWidget(), &f);
    for (const char* name : {"Formatpendrive1", "Loadfrompendrive1", "Savetopendrive1"})
        EXPECT_TRUE(action(name)->isEnabled());

    action("Formatpendrive1")->trigger();
    action("Loadfrompendrive1")->trigger();
    EXPECT_EQ(prompts_.reports, (QStringList{"Not implemented yet", "Not implemented yet"}));
}

// Marking the stick as inserted with a known drive lets the save entry write without showing the
// chooser. The expected size belongs to the colour mode the window starts in. After saving, a
// device event clears USB_Insert and records the device's friendly name, while a volume removal
// leaves the removed path in USB_Drive.
TEST_F(PendriveMenuTest, WatcherEventsKeepTheStickAndSaveWritesIt) {
    TMainForm& f = *form_;
    QTemporaryDir stick;
    f.stick().USB_Insert = true;
    f.stick().USB_Drive = stick.path();
    state_->EditLogo = true;
    action("Savetopendrive1")->trigger();
    EXPECT_EQ(QFileInfo(stick.filePath("zvflash.bin")).size(), 921520);  // colour mode after start-up
    EXPECT_EQ(prompts_.reports, QStringList{stickSavedText()});
    EXPECT_FALSE(state_->anyEdited());

    emit usb()->OnUsbChange(true, "Optical Mouse", "usb", "Mouse");  // any USB device forgets the stick
    EXPECT_FALSE(f.stick().USB_Insert);
    EXPECT_EQ(f.stick().USB_Name, "Mouse");
    emit usb()->OnDevVolume(false, stick.path());
    EXPECT_EQ(f.stick().USB_Drive, stick.path());
}

// For each mode, the test marks two bytes of the active image, saves it with SaveFlash and then
// with the menu entry; the two files must match byte for byte, which ties the stick format to the
// save-as format.
TEST_F(PendriveMenuTest, StickFileIsTheFileSaveFlashAsWrites) {
    TMainForm& f = *form_;
    QTemporaryDir stick;
    f.stick().USB_Insert = true;
    f.stick().USB_Drive = stick.path();
    for (ColorMode mode : {kModeMono, kModeDual, kModeColor}) {
        SCOPED_TRACE(storedMode(mode));
        state_->setColorMode(mode);
        auto bytes = activeImageBytes(*state_);
        // The marker differs for each mode, so a file left over from the previous mode cannot
        // match.
        bytes[1000] = std::uint8_t(0x40 + storedMode(mode));
        bytes[bytes.size() - 2] = 0x7E;
        const QString asFile = stick.filePath(QStringLiteral("image%1").arg(storedMode(mode)));
        ASSERT_TRUE(f.commands().SaveFlash(asFile));
        action("Savetopendrive1")->trigger();
        QFile a(asFile), b(stick.filePath("zvflash.bin"));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray saved = a.readAll();
        EXPECT_EQ(saved.size(), qsizetype(imageSizeOfMode(mode)));
        EXPECT_TRUE(saved == b.readAll());
    }
    EXPECT_TRUE(prompts_.errors.isEmpty());
}

// Closing the window must remove the watcher child before close returns, since findChild then
// finds no TUsbClass.
TEST_F(PendriveMenuTest, WatcherGoesFirstOnClose) {
    form_->close();
    EXPECT_EQ(usb(), nullptr);
}
