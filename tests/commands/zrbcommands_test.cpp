/*
 * Tests the ZRB import and export commands on a fresh flash state. Scripted prompts stand in for
 * the dialogs, and a recording logo editor writes its flush, reset and refresh calls into `calls`.
 * Each test queues a file name in `prompts.files`, runs Export2Click or Import1Click, and then
 * checks the file bytes, the mono image, the colour mode, the edit flags and the recorded calls.
 * The other editor roles are registered as null, so every recorded call comes from the logo
 * editor.
 */
#include "commands/zrbcommands.h"

#include "image/edition.h"
#include "image/newimage.h"
#include "support/filebytes.h"
#include "support/recordingeditor.h"
#include "support/scriptedprompts.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

using namespace vorn;

namespace {

// Members are built in declaration order. `hooks` needs `s` to exist first, and `editors` is only
// made in SetUp, after the images are reset.
struct ZrbFixture : ::testing::Test {
    std::unique_ptr<FlashState> s = FlashState::create();
    test::ScriptedPrompts prompts;
    QTemporaryDir dir;
    QStringList calls;
    EditorHooks hooks{*s};
    std::unique_ptr<test::RecordingEditors> editors;

    void SetUp() override {
        // The reset comes before the recording editors are attached, so whatever the reset does is
        // not recorded in `calls`.
        resetAllImages(*s);
        editors = std::make_unique<test::RecordingEditors>(hooks, calls, *s);
        // Only the logo editor follows the flush, resets and refreshes here.
        for (EditorRole r :
             {EditorRole::Anim, EditorRole::Font8, EditorRole::Font16, EditorRole::Font32, EditorRole::Font64})
            hooks.registerEditor(r, nullptr);
    }
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    // Queues the name that the scripted file dialog returns, then runs the export command. An
    // empty name leaves the dialog cancelled.
    void exportTo(const QString& p) {
        prompts.files.push_back(p);
        Export2Click(prompts, hooks);
    }
    void importFrom(const QString& p) {
        prompts.files.push_back(p);
        Import1Click(prompts, hooks);
    }
};

// Marks bytes near the ends of the font, logo and animation arrays, so a round trip through a file
// shows whether each region is carried. Slot 20 and the 160 LED width are set so the test can see
// that the import does not keep them.
void markMonoContent(sflashMono& m) {
    m.font8[3].data[65][2] = 0x5A;
    m.font64[1].data[200][63] = 0x0102030405060708ull;
    m.logo[63].data[1023] = 0xC3;
    m.anim[14].data[kAnimPlaneBytes - 1] = 0x99;
    m.anim[14].frames = 7;
    m.anim[20].frames = 9;  // beyond the ZRB layout
    m.LedX = 160;
}

}  // namespace

// Both commands open the same dialog spec, the export included, and here both dialogs end
// cancelled.
TEST_F(ZrbFixture, DialogIsTheZrbDialog) {
    exportTo(QString());
    // No file is queued for this call, so the import dialog is cancelled as well.
    Import1Click(prompts, hooks);
    ASSERT_EQ(prompts.dialogs.size(), 2);
    for (const FileDialogSpec& d : prompts.dialogs) {
        EXPECT_EQ(d.title, QStringLiteral("Import from ZRB file"));
        EXPECT_EQ(d.filter, QStringLiteral("Plik importu (*.ZRB)|*.ZRB"));
        EXPECT_EQ(suffixOf(d.defaultExt), QStringLiteral("ZRB"));
        EXPECT_EQ(d.proposedName, QStringLiteral("Flash"));
        EXPECT_TRUE(d.startDir.isEmpty());
        EXPECT_FALSE(d.confirmOverwrite);
    }
    EXPECT_EQ(calls, QStringList({"logoFlush", "logoFlush"}));  // cancelled: nothing else happens
    // A cancelled import leaves the colour mode as the reset left it.
    EXPECT_EQ(s->colorMode(), kModeColor);
}

TEST_F(ZrbFixture, ExportOfNewMonoImage) {
    s->setColorMode(kModeMono);
    const QString p = path("new.ZRB");
    // A short file already sits at the target name, so the export has to overwrite it without
    // asking.
    test::fileWith(p, QByteArray(5, 'x'));  // replaced without a question
    exportTo(p);
    const QByteArray b = test::readAll(p);
    // The exported file has a fixed size, whatever the previous file held.
    ASSERT_EQ(b.size(), 1048328);
    // The first 8 bytes are a fixed header. The edition address follows at offset 8, a 6-byte
    // field at 12 and the 9-byte host name at 18.
    const unsigned char head[] = {1, 0, 1, 0, 0, 128, 48, 0};
    EXPECT_EQ(std::memcmp(b.constData(), head, 8), 0);
    EXPECT_EQ(std::memcmp(b.constData() + 8, kEditionAddress.data(), 4), 0);
    const unsigned char mac[] = {0, 31, 0, 0, 0, 80};
    EXPECT_EQ(std::memcmp(b.constData() + 12, mac, 6), 0);
    EXPECT_EQ(std::memcmp(b.constData() + 18, kZrbHostName, 9), 0);
    // ASSERT stops at the first non-zero byte and prints its index.
    for (int i = 27; i < 4096; ++i) ASSERT_EQ(b[i], 0) << i;
    EXPECT_TRUE(prompts.reports.isEmpty() && prompts.errors.isEmpty() && prompts.questions.isEmpty());
}

TEST_F(ZrbFixture, ImportInColourModeSwitchesToMono) {
    s->setColorMode(kModeMono);
    markMonoContent(s->flashMono);
    const QString p = path("marked.ZRB");
    exportTo(p);
    // A snapshot of the mono image as it was exported, compared after the reset and import below.
    const auto exported = std::make_unique<sflashMono>(s->flashMono);

    // The image is wiped and the program put in colour mode with edits pending, so the import must
    // switch the mode back and clear the flags.
    resetImage(*s, kModeMono);
    s->setColorMode(kModeColor);
    s->EditLogo = s->EditedFont32 = true;
    importFrom(p);

    const sflashMono& m = s->flashMono;
    EXPECT_EQ(s->colorMode(), kModeMono);
    EXPECT_EQ(m.Color, 0);
    EXPECT_FALSE(s->anyEdited());
    // The fonts are compared as one run of bytes, from font8 up to the start of logo.
    EXPECT_EQ(std::memcmp(m.font8, exported->font8, offsetof(sflashMono, logo) - offsetof(sflashMono, font8)), 0);
    EXPECT_EQ(std::memcmp(m.logo, exported->logo, sizeof m.logo), 0);
    // Only the first 15 animation slots exist in the ZRB layout.
    EXPECT_EQ(std::memcmp(m.anim, exported->anim, 15 * sizeof(sanim)), 0);
    EXPECT_EQ(m.anim[20].frames, 1);  // default again
    // The import sets the LED size to 32 by 16, whatever width was exported (160).
    EXPECT_EQ(m.LedX, 32);
    EXPECT_EQ(m.LedY, 16);
    // Starts from the flush just before `type0`, the record of the mode switch. After it come the
    // logo reset, the info and logo refreshes and a final flush.
    EXPECT_EQ(calls.mid(calls.indexOf(QStringLiteral("type0")) - 1),
              (QStringList{"logoFlush", "type0", "logoReset0", "info", "logo", "logoFlush"}));
    // The logo editor saw exactly one hold count while the import ran, and it was positive, so the
    // records were replaced under a hold.
    ASSERT_EQ(editors->logo.holds.size(), 1);
    EXPECT_GT(editors->logo.holds[0], 0);
    EXPECT_EQ(s->syncHolds, 0);
    EXPECT_TRUE(prompts.reports.isEmpty() && prompts.questions.isEmpty());
}

TEST_F(ZrbFixture, ShortFileReplacesOnlyTheLeadingBytes) {
    // Fills the raw ZRB record with a repeating byte pattern, so bytes the import does not touch
    // can be told apart from the file's 0xEE bytes.
    auto zrb = recordBytes(s->flashMonoZRB);
    for (std::size_t i = 0; i < zrb.size(); ++i) zrb[i] = static_cast<std::uint8_t>(i % 251);
    const auto before = std::make_unique<sflashMonoZRB>(s->flashMonoZRB);
    const QByteArray file(1000, char(0xEE));
    const QString p = path("short.ZRB");
    test::fileWith(p, file);
    importFrom(p);
    // Only the first 1000 bytes of the record come from the file. The rest keep the pattern they
    // had.
    EXPECT_EQ(std::memcmp(zrb.data(), file.constData(), 1000), 0);
    EXPECT_EQ(
        std::memcmp(zrb.data() + 1000, reinterpret_cast<const std::uint8_t*>(before.get()) + 1000, zrb.size() - 1000),
        0);
    // The mono image is then filled from the partly replaced record, so its version field takes
    // the file's 0xEE.
    EXPECT_EQ(s->flashMono.version, 0xEE);
    EXPECT_EQ(std::memcmp(s->flashMono.logo, s->flashMonoZRB.logo, sizeof s->flashMono.logo), 0);
}

// In dual and colour mode the save dialog is still shown, then a report refuses the export and no
// file is created.
TEST_F(ZrbFixture, ExportRefusedOutsideMonoAfterTheDialog) {
    for (ColorMode mode : {kModeDual, kModeColor}) {
        s->setColorMode(mode);
        const QString p = path("refused.ZRB");
        exportTo(p);
        EXPECT_EQ(prompts.dialogs.size(), 1);
        EXPECT_EQ(prompts.reports, QStringList{"Please set program in Monochrome mode"});
        EXPECT_FALSE(QFile::exists(p));
        // Cleared so that each mode's pass counts only its own dialog and report.
        prompts.dialogs.clear();
        prompts.reports.clear();
    }
}

// A failed read shows an error naming the path, and nothing else happens.
TEST_F(ZrbFixture, FailedReadOrWriteIsReportedAndLosesNothing) {
    s->flashMono.logo[5].data[0] = 0x77;
    s->EditAnim = true;
    const QString missing = path("missing.ZRB");
    importFrom(missing);
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].contains(missing));
    // Only the flush that comes before the dialog took place: no mode switch, reset or refresh.
    EXPECT_EQ(calls, QStringList{"logoFlush"});
    EXPECT_EQ(s->colorMode(), kModeColor);
    EXPECT_TRUE(s->EditAnim);
    EXPECT_EQ(s->flashMono.logo[5].data[0], 0x77);

    s->setColorMode(kModeMono);
    // The parent folders do not exist, so the write fails and a second error names this path.
    const QString bad = path("no/such/folder/out.ZRB");
    exportTo(bad);
    ASSERT_EQ(prompts.errors.size(), 2);
    EXPECT_TRUE(prompts.errors[1].contains(bad));
}
