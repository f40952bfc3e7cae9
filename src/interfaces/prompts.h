// Every message box, question and file dialog of the program goes through this one
// interface, so tests can script the answers and the commands need no widgets.
#pragma once

#include <QFont>
#include <QString>

#include <utility>

namespace vorn {

struct FileDialogSpec {
    QString title;
    QString filter;                // "Description (*.ext)|*.ext|..." as the program states it
    QString defaultExt;            // "*.fvfm" or "fvfm"; added to a typed name without a suffix
    QString proposedName;          // file name shown when the dialog opens
    QString startDir;              // empty: the platform's default
    bool confirmOverwrite = true;  // save dialogs ask before replacing a file
};

class Prompts {
public:
    virtual ~Prompts() = default;
    // Yes/No question captioned "Information"; true for Yes.
    virtual bool ask(const QString& question) = 0;
    // Yes/No confirmation of the font editors (captioned "Confirm"); true for Yes.
    virtual bool confirm(const QString& question) = 0;
    // Result or refusal with an OK button, captioned with the application title.
    virtual void report(const QString& text) = 0;
    // A failed read or write: names the file and the reason.
    virtual void error(const QString& text) = 0;
    // The chosen path, or an empty string when the user cancelled.
    virtual QString openFile(const FileDialogSpec& spec) = 0;
    virtual QString saveFile(const FileDialogSpec& spec) = 0;
    // Lets the user pick a font starting from `font`; false when cancelled.
    virtual bool chooseFont(QFont& font) = 0;
};

// A file dialog kept and shown again and again, as a window keeps its dialogs: once a
// file was chosen in it, it opens in that file's folder (before, in the start folder the
// command gives), and a command that proposes no name of its own gets the last one.
class KeptFileDialog {
public:
    // As Prompts::openFile and saveFile.
    QString openFile(Prompts& prompts, FileDialogSpec spec) { return show(prompts, std::move(spec), false); }
    QString saveFile(Prompts& prompts, FileDialogSpec spec) { return show(prompts, std::move(spec), true); }

private:
    QString show(Prompts& prompts, FileDialogSpec spec, bool save);
    QString lastChosen_;
};

// The main window's OpenDialog and SaveDialog, shared by the File menu's image commands
// and the collection and export commands of the logo and animation tabs.
struct MainFileDialogs {
    KeptFileDialog OpenDialog;
    KeptFileDialog SaveDialog;
};

// "Desc (*.x)|*.x|All (*.*)|*.*" -> "Desc (*.x);;All (*)".
QString pipeFilterToQt(const QString& filter);
// "*.fvfm" -> "fvfm".
QString suffixOf(const QString& defaultExt);
// "Cannot read file \"x\": reason" style texts for failed file operations.
QString readErrorText(const QString& path, const QString& reason);
QString writeErrorText(const QString& path, const QString& reason);

}  // namespace vorn
