/*
 * Builds the four font tabs in size order, each on its page, and gives each the shared file
 * dialogs and a callback into RefreshHeightFont, so a DrawFont in any tab refreshes the height
 * boxes of all four.
 */
#include "fonts/fonttabs.h"

#include <QLayout>

namespace vorn {

FontTabs::FontTabs(FlashState& state, Prompts& prompts, EditorHooks& hooks, FontSelection& selection,
                   const std::array<QWidget*, 4>& pages, QObject* parent)
    : QObject(parent) {
    for (int i = 0; i < 4; ++i) {
        QWidget* page = pages[static_cast<std::size_t>(i)];
        auto* tab = new FontTab(
            i, state, prompts, hooks, selection, dialogs_, [this] { RefreshHeightFont(); }, page);
        // A page without a layout still parents the tab, but the tab's placement is left to the
        // page.
        if (page && page->layout()) page->layout()->addWidget(tab);
        tabs_[static_cast<std::size_t>(i)] = tab;
    }
    // The boxes show their minimum until this first refresh.
    RefreshHeightFont();
}

void FontTabs::RefreshHeightFont() {
    for (FontTab* t : tabs_)
        if (t) t->showHeight();
}

void FontTabs::setKeyboard(const std::function<void()>& show) {
    for (FontTab* t : tabs_) t->setKeyboard(show);
}

}  // namespace vorn
