// Names the program shows about itself.
#pragma once

#include <QString>

namespace vorn {

inline QString applicationTitle() { return QStringLiteral("Manager VORN"); }
inline QString mainWindowCaption() { return QStringLiteral("Tesmira VORN Manager V1.06 2016-06-11"); }

}  // namespace vorn
