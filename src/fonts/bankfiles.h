// The bank file commands of the font tabs: "Open Font Bank", "Save Font Bank" and the open
// and save of all banks of a size. One class for the four cell sizes, with a table of what
// differs; the tab only redraws after them.
#pragma once

#include "fonts/fontdialogs.h"
#include "fonts/fontselection.h"
#include "image/result.h"
#include "interfaces/editorhooks.h"
#include "interfaces/prompts.h"

#include <functional>

namespace vorn {

// What differs between the sizes: the dialogs' filters and default extensions, and a word
// of the bank-save report.
struct BankFileSpec {
    const char* bankSavedIn;  // ", localized in " / ", localizeed in "
    const char* bankFilter;
    const char* bankExt;
    const char* allOpenFilter;
    const char* allSaveFilter;
    const char* allExt;
};
extern const BankFileSpec kBankFileSpecs[4];

// How a command ended that did not fail.
enum class BankFileEnd {
    Done,       // the file was read or written
    Cancelled,  // the file dialog was cancelled
    Declined,   // the question before a load was answered No; nothing else happened
};

class BankFileCommands {
public:
    // sizeIndex 0..3 for 8, 16, 32, 64. The current bank is the selection's, read when a
    // command runs; the image comes from the hooks.
    BankFileCommands(int sizeIndex, EditorHooks& hooks, Prompts& prompts, const FontSelection& selection,
                     FontFileDialogs& dialogs);

    // A load first asks before it overwrites unsaved edits of the size. The file replaces the
    // leading bytes of the current bank (or of the size's bank array, bank after bank); what
    // lies beyond is cut. A failed read is reported, returned, and changes nothing.
    Result<BankFileEnd> OpenFontBank();
    Result<BankFileEnd> OpenAllBanks();
    // A save writes the current bank (or the size's bank array) whole and reports it; a failed
    // write is reported, returned, and leaves an old file whole.
    Result<BankFileEnd> SaveFontBank();
    Result<BankFileEnd> SaveAllBanks();
    // Every command that is Done clears the size's edited flag; any other end keeps it.

private:
    int bank() const;
    bool& edited();
    // The file dialog of a bank command, in the start folder, proposing `proposedName`.
    FileDialogSpec dialogSpec(const char* filter, const char* ext, const QString& proposedName) const;
    Result<BankFileEnd> load(const char* filter, const char* ext, bool allBanks);
    Result<BankFileEnd> save(const char* filter, const char* ext, bool allBanks,
                             const std::function<QString(const QString& path)>& report);

    const int si_;
    const BankFileSpec& spec_;
    EditorHooks& hooks_;
    Prompts& prompts_;
    const FontSelection& sel_;
    FontFileDialogs& dialogs_;
};

}  // namespace vorn
