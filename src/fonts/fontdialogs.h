// The file dialogs of the font commands, shared by the four font tabs and the all-fonts
// menu commands: the start folder of the bank dialogs, and the name each dialog keeps
// from its last use (a full path, so the next showing opens in that folder).
#pragma once

#include <QString>

namespace vorn {

struct FontFileDialogs {
    QString startDir;                               // every font file dialog: the program folder
    QString openFontName;                           // OpenDialogFont
    QString saveFontName = QStringLiteral("font");  // SaveDialogFont
    QString openFontsName;                          // OpenDialogFonts
    QString saveFontsName;                          // SaveDialogFonts
};

}  // namespace vorn
