/*
 * Builds the texts the program shows about itself from VORN_VERSION and VORN_RELEASE_DATE, macros
 * supplied at compile time.
 */
#include "app/appinfo.h"

namespace vorn {

QString applicationTitle() { return QStringLiteral("Manager VORN"); }

QString versionText() { return QStringLiteral(VORN_VERSION); }

QString mainWindowCaption() {
    return QStringLiteral("Tesmira VORN Manager V%1 %2").arg(versionText(), QStringLiteral(VORN_RELEASE_DATE));
}

QString aboutVersionText() {
    const QString version = versionText();
    // Keeps one character after the first dot, so "1.06" gives "1.0". With no dot, indexOf is -1
    // and only the first character is kept.
    return QStringLiteral("version ") + version.left(version.indexOf(u'.') + 2);
}

}  // namespace vorn
