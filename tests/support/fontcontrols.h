// The controls of a font tab by object name. The names end in the tab's cell size
// (edWidth8, sgF16, rgFontButtons32); the height box is seHeight8x8 and so on.
#pragma once

#include "fonts/fonttab.h"
#include "support/controls.h"

#include <QSpinBox>
#include <QString>

namespace vorn::test {

template <class T = QWidget>
T* fontControl(const FontTab& tab, const char* name) {
    return control<T>(tab, QLatin1String(name) + QString::number(tab.n()));
}

inline QSpinBox* heightBox(const FontTab& tab) {
    return control<QSpinBox>(tab, QStringLiteral("seHeight%1x%1").arg(tab.n()));
}

}  // namespace vorn::test
