/*
 * Drives the pendrive chooser dialog through its real modal loop. Each test arms whenShown with a
 * lambda and then calls ShowModals, which blocks until the lambda has read or clicked the widgets
 * and the dialog has closed. ChooserFixture builds a FixedDrives list, a StickState over it and
 * the form over that state, so the form sees whatever list the test sets before it shows. Results
 * are read afterwards from ShowModals' return, choice(), res() and the stick's fields. The last
 * test hands the same form to Savetopendrive to check that the chooser's answer decides whether
 * the stick file is written.
 */
#include "usbstick/formpendrive.h"

#include "image/newimage.h"
#include "support/scriptedprompts.h"
#include "fakesystem.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace vorn;
using vorn::test::FixedDrives;

namespace {

// Acts on the chooser once it is the active modal window; closes it if the act does not.
void whenShown(std::function<void(TFormPendrive&)> act) {
    // The timer lives on the heap and polls every 10 ms because ShowModals does not return until
    // the dialog closes. It must therefore be armed before ShowModals, and it deletes itself
    // through deleteLater once it has found the form.
    auto* t = new QTimer;
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [t, act] {
        auto* form = qobject_cast<TFormPendrive*>(QApplication::activeModalWidget());
        // Ticks that come before the dialog is the active modal window do nothing, so the act
        // never runs against a form that is not yet shown.
        if (!form) return;
        // The timer is stopped before the act runs, so an act that spins its own event loop cannot
        // let a later tick run the act a second time.
        t->stop();
        t->deleteLater();
        act(*form);
        // If the act neither accepted nor cancelled, closing here ends the modal loop so the test
        // cannot hang.
        if (form->isVisible()) form->close();
    });
    t->start();
}

// Declaration order is construction order: drives must exist before stick, and stick before form,
// since each is built from the one above it.
struct ChooserFixture {
    FixedDrives drives;
    StickState stick{drives};
    TFormPendrive form{stick};
};

}  // namespace

// Checks the look right after construction, before any show: the editable combo starts on "none"
// with OK disabled, and of the title-bar buttons only the close box is kept.
TEST(StickChooser, LooksAsTheProgramShowsIt) {
    ChooserFixture f;
    EXPECT_EQ(f.form.windowTitle(), "Specify the pendrive");
    EXPECT_EQ(f.form.label->text(), "Choice pendrive from list. If You do not have it, remove, insert and refresh.");
    EXPECT_TRUE(f.form.cbPEN->isEditable());
    EXPECT_EQ(f.form.cbPEN->currentText(), "none");
    EXPECT_EQ(f.form.btnOK->text(), "Choose selected");
    EXPECT_FALSE(f.form.btnOK->isEnabled());
    EXPECT_EQ(f.form.btnAnuluj->text(), "Cancel");
    EXPECT_EQ(f.form.btnOdswiez->text(), "Refresh");
    const Qt::WindowFlags flags = f.form.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
}

// Showing refreshes the combo from drives, so its items equal the list and the first drive is
// preselected. Picking index 1 and pressing OK yields /media/u/B, and USB_PEN_cnt counts the two
// listed drives.
TEST(StickChooser, ListsTheDrivesAndChoosesTheSelectedOne) {
    ChooserFixture f;
    f.drives.list = {"/media/u/A", "/media/u/B"};
    QStringList items;
    bool enabled = false;
    whenShown([&](TFormPendrive& form) {
        for (int i = 0; i < form.cbPEN->count(); ++i) items << form.cbPEN->itemText(i);
        enabled = form.btnOK->isEnabled();
        EXPECT_EQ(form.cbPEN->currentText(), "/media/u/A");
        form.cbPEN->setCurrentIndex(1);
        form.btnOK->click();
    });
    EXPECT_TRUE(f.form.ShowModals());
    EXPECT_EQ(items, f.drives.list);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(f.form.choice(), "/media/u/B");
    EXPECT_EQ(f.stick.USB_PEN_cnt, 2);
}

// Because the combo is editable, text typed into its line edit is returned by choice() even though
// no listed drive matches it.
TEST(StickChooser, TypedTextIsChosenEvenIfNotListed) {
    ChooserFixture f;
    f.drives.list = {"/media/u/A"};
    whenShown([](TFormPendrive& form) {
        form.cbPEN->lineEdit()->setText("/mnt/typed");
        form.btnOK->click();
    });
    EXPECT_TRUE(f.form.ShowModals());
    EXPECT_EQ(f.form.choice(), "/mnt/typed");
}

// With an empty list the combo has no items, shows "brak" and keeps OK disabled. Refresh rereads
// drives while the dialog is open, so the list changed inside the act is picked up and enables OK.
TEST(StickChooser, NoDriveShowsBrakUntilRefreshFindsOne) {
    ChooserFixture f;
    QString before, after;
    bool enabledBefore = true, enabledAfter = false;
    whenShown([&](TFormPendrive& form) {
        before = form.cbPEN->currentText();
        enabledBefore = form.btnOK->isEnabled();
        EXPECT_EQ(form.cbPEN->count(), 0);
        f.drives.list = {"/media/u/NEW"};  // the user plugs a stick in
        form.btnOdswiez->click();
        after = form.cbPEN->currentText();
        enabledAfter = form.btnOK->isEnabled();
        form.btnOK->click();
    });
    EXPECT_TRUE(f.form.ShowModals());
    EXPECT_EQ(before, "brak");
    EXPECT_FALSE(enabledBefore);
    EXPECT_EQ(after, "/media/u/NEW");
    EXPECT_TRUE(enabledAfter);
    EXPECT_EQ(f.form.choice(), "/media/u/NEW");
}

// One form is reused three times. After a successful OK, both Cancel and the close box make
// ShowModals return false and leave choice() empty, so an earlier answer does not carry over into
// a later show.
TEST(StickChooser, CancelAndCloseBoxChooseNothing) {
    ChooserFixture f;
    f.drives.list = {"/media/u/A"};
    whenShown([](TFormPendrive& form) { form.btnOK->click(); });
    ASSERT_TRUE(f.form.ShowModals());

    whenShown([](TFormPendrive& form) { form.btnAnuluj->click(); });
    EXPECT_FALSE(f.form.ShowModals());
    EXPECT_TRUE(f.form.choice().isEmpty());

    whenShown([](TFormPendrive& form) { form.close(); });  // the close box
    EXPECT_FALSE(f.form.ShowModals());
    EXPECT_FALSE(f.form.res());
    EXPECT_TRUE(f.form.choice().isEmpty());
}

// On the first save the chooser is closed, so Savetopendrive returns false, writes no file and
// shows no prompt. On the second save, OK picks the temporary folder, the stick file is written
// and USB_Drive remembers the folder.
TEST(StickChooser, SaveAfterCloseBoxWritesNothingAndAfterChoiceWritesTheStick) {
    QTemporaryDir stickDir;
    ChooserFixture f;
    f.drives.list = {stickDir.path()};
    auto state = FlashState::create();
    // Only the mono image is reset and made active, so the size checked below is the length of the
    // mono record.
    resetImage(*state, kModeMono);
    state->setColorMode(kModeMono);
    test::ScriptedPrompts prompts;
    EditorHooks hooks(*state);

    whenShown([](TFormPendrive& form) { form.close(); });
    EXPECT_FALSE(Savetopendrive(prompts, f.stick, f.form, hooks));
    EXPECT_FALSE(QFile::exists(stickFilePath(stickDir.path())));
    EXPECT_TRUE(prompts.reports.isEmpty() && prompts.errors.isEmpty());

    whenShown([](TFormPendrive& form) { form.btnOK->click(); });
    EXPECT_TRUE(Savetopendrive(prompts, f.stick, f.form, hooks));
    EXPECT_EQ(QFileInfo(stickFilePath(stickDir.path())).size(), 913488);
    EXPECT_EQ(f.stick.USB_Drive, stickDir.path());
}
