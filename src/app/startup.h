// Start-up after the main window: the dialogs, each created once, in their fixed order.
#pragma once

namespace vorn {

class TMainForm;

// Creates every dialog that exists into main.dialogs (parented to the main window).
void createDialogs(TMainForm& main);

}  // namespace vorn
