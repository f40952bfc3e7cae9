// The four font tabs made at start-up, in the order 8, 16, 32, 64, each on its page,
// with what they share: the current glyph and bank of each size (owned by the caller),
// the font file dialogs, and RefreshHeightFont over all four height boxes.
#pragma once

#include "fonts/fontdialogs.h"
#include "fonts/fonttab.h"

#include <QObject>

#include <array>
#include <functional>

namespace vorn {

class FontTabs : public QObject {
    Q_OBJECT

public:
    // pages: the parents of the tabs of 8, 16, 32 and 64 (each tab joins its page's layout,
    // when it has one); none may be null.
    FontTabs(FlashState& state, Prompts& prompts, EditorHooks& hooks, FontSelection& selection,
             const std::array<QWidget*, 4>& pages, QObject* parent = nullptr);

    FontTab* tab(int sizeIndex) const { return tabs_[static_cast<std::size_t>(sizeIndex)]; }
    const std::array<FontTab*, 4>& tabs() const { return tabs_; }
    FontFileDialogs& fileDialogs() { return dialogs_; }

    // The four height boxes from sizeY of each size's current bank, in the order 8..64.
    void RefreshHeightFont();
    // The Keyboard button of every tab opens this (its result is ignored).
    void setKeyboard(const std::function<void()>& show);

private:
    FontFileDialogs dialogs_;
    std::array<FontTab*, 4> tabs_{};
};

}  // namespace vorn
