/*
 * Turns logos of the active image into two export forms: a colour logo slot as C array source with
 * one plane per colour, and any logo as BMP file bytes built in memory.
 */
#include "editors/logoexport.h"

#include "editors/slotcodec.h"

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>
#include <iterator>

namespace vorn {

namespace {
constexpr char kHex[] = "0123456789ABCDEF";
}  // namespace

QStringList LogoColor2CLines(const sflashColor& img, int index) {
    if (index < 0 || index >= int(std::size(img.logo))) return {};
    const slogocolor& slot = img.logo[index];
    // The declaration follows the slot, so the text compiles at any size.
    const int cols = std::clamp(slot.sizeX / 8, 1, 16);
    const int rows = std::clamp(int(slot.sizeY), 1, 64);
    struct Plane {
        const char* comment;
        char name;
        const u8* data;
    };
    const Plane planes[3] = {{"//RED", 'R', slot.dataR}, {"//GREEN", 'G', slot.dataG}, {"//BLUE", 'B', slot.dataB}};
    QStringList lines;
    // Each plane gives a comment line, a declaration line, one line per row and a closing brace.
    lines.reserve(3 * (rows + 3));
    for (const Plane& p : planes) {
        lines << QLatin1String(p.comment);
        lines << QStringLiteral("const unsigned char Logo%1[%2][%3] = {").arg(QChar(p.name)).arg(rows).arg(cols);
        for (int y = 0; y < rows; ++y) {
            QString line;
            line.reserve(5 * cols);
            for (int c = 0; c < cols; ++c) {
                if (c) line += u',';
                // Plane bytes are stored by byte column with 64 rows each, so row y of byte column
                // c sits at c * 64 + y.
                const u8 b = p.data[c * 64 + y];
                line += QLatin1String("0x");
                line += QLatin1Char(kHex[b >> 4]);
                line += QLatin1Char(kHex[b & 15]);
            }
            if (y + 1 < rows) line += u',';
            lines << line;
        }
        lines << QStringLiteral("};");
    }
    return lines;
}

Result<QByteArray> logoBitmapFile(const FlashState& s, int nr) {
    QImage bmp;
    LogoMakeBitmap(s, bmp, nr);
    // nr + 1 numbers the logo from one in the message.
    if (bmp.isNull()) return fail(QStringLiteral("logo %1 has no pixels").arg(nr + 1));
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(bmp)) return fail(writer.errorString());
    return out;
}

}  // namespace vorn
