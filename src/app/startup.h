// Start-up after the main window: the dialogs, each created once, in their fixed order.
#pragma once

namespace vorn {

class TMainForm;

// Creates every dialog into main.dialogs() (parented to the main window), then hands
// them to the window.
void createDialogs(TMainForm& main);

}  // namespace vorn
