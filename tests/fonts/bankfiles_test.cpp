/*
 * Tests the four bank file commands, which open or save either the current bank of one font size
 * or every bank of that size over a colour image. Commands wires the state, editor hooks, scripted
 * prompts, selection and dialog start folder together. Each test reads the command's end kind or
 * error, the prompts it recorded and the image bytes. Opening asks a question before its file
 * dialog, while saving goes straight to the dialog and takes the image after the hooks flush the
 * edits an editor holds.
 */
#include "fonts/bankfiles.h"

#include "fonts/glyphedit.h"
#include "support/filebytes.h"
#include "support/newimages.h"
#include "support/recordingeditor.h"
#include "support/scriptedprompts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace vorn;

namespace {

using test::bytesOf;
using test::fileWith;
using test::readAll;
using Command = Result<BankFileEnd> (BankFileCommands::*)();

// The commands of one size over a new colour image, with its last bank current.
struct Commands {
    // The current bank of size si is set to the last one, so target(false) names the bank a
    // single-bank command touches.
    Commands(int si, const QString& folder) : si(si) {
        sel.EditFontBank[std::size_t(si)] = kFontSizes[si].banks - 1;
        dialogs.startDir = folder;
    }
    QByteArray image() const { return bytesOf(activeImageBytes(*state)); }
    // What the command reads or writes: the current bank, or all banks of the size.
    QByteArray target(bool all) {
        return bytesOf(all ? activeBankArrayBytes(*state, si) : activeBankBytes(*state, si, kFontSizes[si].banks - 1));
    }
    // kEditedFont maps each size to a bool member of the state, the flag a done command clears.
    bool& edited() { return (*state).*kEditedFont[si]; }

    // Members are built in declaration order, so si and state must precede hooks and files, which
    // use them in their initializers.
    int si;
    std::unique_ptr<FlashState> state = test::newImages(kModeColor);
    EditorHooks hooks{*state};
    test::ScriptedPrompts prompts{test::ScriptedPrompts::Mode::Strict};
    FontSelection sel;
    FontFileDialogs dialogs;
    BankFileCommands files{si, hooks, prompts, sel, dialogs};
};

}  // namespace

// No to the question, a cancelled dialog, a failed read or write and a done command end
// apart; only a done one clears the edited flag, and only it changes the banks.
TEST(BankFiles, EveryEndIsToldApart) {
    enum class What { SayNo, Cancel, Fail, Work };
    struct Case {
        const char* name;
        Command run;
        int si;
        bool load, all;
        What what;
    };
    const Case cases[] = {
        {"open bank, No", &BankFileCommands::OpenFontBank, 1, true, false, What::SayNo},
        {"open bank, cancel", &BankFileCommands::OpenFontBank, 1, true, false, What::Cancel},
        {"open bank, missing file", &BankFileCommands::OpenFontBank, 1, true, false, What::Fail},
        {"open bank", &BankFileCommands::OpenFontBank, 1, true, false, What::Work},
        {"open all, No", &BankFileCommands::OpenAllBanks, 2, true, true, What::SayNo},
        {"open all, cancel", &BankFileCommands::OpenAllBanks, 2, true, true, What::Cancel},
        {"open all, missing file", &BankFileCommands::OpenAllBanks, 2, true, true, What::Fail},
        {"open all", &BankFileCommands::OpenAllBanks, 2, true, true, What::Work},
        {"save bank, cancel", &BankFileCommands::SaveFontBank, 3, false, false, What::Cancel},
        {"save bank, missing folder", &BankFileCommands::SaveFontBank, 3, false, false, What::Fail},
        {"save bank", &BankFileCommands::SaveFontBank, 3, false, false, What::Work},
        {"save all, cancel", &BankFileCommands::SaveAllBanks, 0, false, true, What::Cancel},
        {"save all, missing folder", &BankFileCommands::SaveAllBanks, 0, false, true, What::Fail},
        {"save all", &BankFileCommands::SaveAllBanks, 0, false, true, What::Work},
    };
    QTemporaryDir dir;
    const QByteArray fileBytes(200, char(0x5A));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Commands f(c.si, dir.path());
        f.edited() = true;
        // Open commands ask one question first, answered yes in every case but SayNo; saves get no
        // question.
        if (c.load) f.prompts.answers = {c.what != What::SayNo};
        const QString path = dir.filePath(QStringLiteral("%1.bank").arg(c.name));
        switch (c.what) {
        case What::SayNo: break;
        // An empty file name stands for a cancelled file dialog.
        case What::Cancel: f.prompts.files = {QString()}; break;
        // A load fails on a file that only the Work case would create, and a save fails on a
        // folder that does not exist.
        case What::Fail: f.prompts.files = {c.load ? path : dir.filePath(QStringLiteral("none/x.bank"))}; break;
        // For a load the file is made with fileBytes first; for a save the path is where the bank
        // will be written.
        case What::Work: f.prompts.files = {c.load ? fileWith(path, fileBytes) : path}; break;
        }
        const QByteArray before = f.image();

        const Result<BankFileEnd> r = (f.files.*c.run)();

        // A declined open never shows the file dialog.
        EXPECT_EQ(f.prompts.dialogs.size(), c.what == What::SayNo ? 0 : 1);
        if (c.what == What::Fail) {
            ASSERT_FALSE(r);
            EXPECT_FALSE(r.error().isEmpty());
            ASSERT_EQ(f.prompts.errors.size(), 1);
            // The failure's message also reaches the user through the single error prompt.
            EXPECT_TRUE(f.prompts.errors[0].contains(r.error()));
        } else {
            ASSERT_TRUE(r) << r.error().toStdString();
            const BankFileEnd end = c.what == What::SayNo    ? BankFileEnd::Declined
                                    : c.what == What::Cancel ? BankFileEnd::Cancelled
                                                             : BankFileEnd::Done;
            EXPECT_EQ(*r, end);
            EXPECT_TRUE(f.prompts.errors.isEmpty());
        }
        // Only a done command clears the edited flag; No, cancel and failure keep it set.
        EXPECT_EQ(f.edited(), c.what != What::Work);
        EXPECT_EQ(f.prompts.reports.size(), !c.load && c.what == What::Work ? 1 : 0);
        if (c.load && c.what == What::Work) {
            // The 200-byte file replaces only the leading 200 bytes of the bank or bank array.
            EXPECT_EQ(f.target(c.all).left(fileBytes.size()), fileBytes);
        } else {
            EXPECT_EQ(f.image(), before);
        }
        if (!c.load && c.what == What::Work) {
            EXPECT_EQ(readAll(path), f.target(c.all));
        }
    }
}

// A save writes the image as the hooks hand it out, with the edits an editor still held.
TEST(BankFiles, SaveTakesTheImageThroughTheHooks) {
    QTemporaryDir dir;
    Commands f(1, dir.path());
    // When the hooks flush the registered Font16 editor, the probe writes row 0x8001 of glyph 65
    // in bank 3, as a pending edit would.
    test::FlushProbe pending([&f] { writeGlyph(*f.state, 1, 3, 65, GlyphRows{16, {0x8001}}); });
    f.hooks.registerEditor(EditorRole::Font16, &pending);
    const QString path = dir.filePath(QStringLiteral("a.f16"));
    f.prompts.files = {path};
    ASSERT_TRUE(f.files.SaveFontBank());
    const QByteArray saved = readAll(path);
    // The file holds exactly one bank record and matches the current bank as it stands after the
    // flush.
    ASSERT_EQ(saved.size(), kFontSizes[1].recordBytes);
    EXPECT_EQ(saved, f.target(false));
    EXPECT_EQ(readGlyph(*f.state, 1, 3, 65).row[0], 0x8001u) << "the pending edit is in the image and the file";
}
