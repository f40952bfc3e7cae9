// The editors' own dialogs, without a window, for a tab made on its own.
#pragma once

#include "editors/colordialog.h"
#include "editors/preview2c.h"
#include "editors/textdialog.h"

namespace vorn::test {

struct EditorDialogs {
    explicit EditorDialogs(Prompts& prompts) : text(prompts), preview(prompts) {}
    TFormGetText text;
    TFormColor colours;
    TFormPreview2C preview;
};

}  // namespace vorn::test
