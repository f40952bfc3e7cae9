// Drawing on a pixel editor from tests, as the mouse would.
#pragma once

#include "editors/pixeleditor.h"

namespace vorn::test {

// A pen click at picture pixel p with the left button.
inline void penClick(PixelEditor& ed, QPoint p) {
    const int z = ed.rec().Wspolczynnik;
    const MouseState held{Qt::LeftButton, {}, false}, none{Qt::NoButton, {}, false};
    ed.BigImgMouseDown(Qt::LeftButton, held, p.x() * z, p.y() * z);
    ed.BigImgMouseUp(Qt::LeftButton, none, p.x() * z, p.y() * z);
}

}  // namespace vorn::test
