// Names the program shows about itself. The version and its release date are stated once,
// in the project() call of the top CMakeLists.txt; everything shown derives from there.
#pragma once

#include <QString>

namespace vorn {

QString applicationTitle();   // "Manager VORN": the caption of every message box
QString versionText();        // "1.06"
QString mainWindowCaption();  // "Tesmira VORN Manager V1.06 2016-06-11"
// The About box names the release series: "version 1.0" for every 1.0x.
QString aboutVersionText();

}  // namespace vorn
