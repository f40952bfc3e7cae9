/*
 * Gives each colour mode the extension, filter and dialog titles of its image files, proposes
 * dialog file names, and reads image files through readRegularFile. readImageFile reads a file
 * whole only when its length equals the record size. It reports any other length as wrongSize, a
 * success without bytes. readFileHead cuts a longer file instead, and readIntoLeadingBytes copies
 * that head over the start of a record.
 */
#include "image/imagefiles.h"

#include "image/regularfile.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <cstring>

namespace vorn {

const ImageFileKind& imageFileKind(ColorMode mode) {
    static const std::array<ImageFileKind, 3> kinds{{
        {QStringLiteral(".fvfm"), QStringLiteral("*.fvfm"),
         QStringLiteral("FLASH VORN File Mono(*.fvfm)|*.fvfm|All files (*.*)|*.*"),
         QStringLiteral("Open flash in mono mode as file"), QStringLiteral("Save flash in mono mode as file")},
        {QStringLiteral(".fvfd"), QStringLiteral("*.fvfd"),
         QStringLiteral("FLASH VORN File Dual(*.fvfd)|*.fvfd|All files (*.*)|*.*"),
         QStringLiteral("Open flash in dual color mode as file"),
         QStringLiteral("Save flash in dual color mode as file")},
        {QStringLiteral(".fvfc"), QStringLiteral("*.fvfc"),
         QStringLiteral("FLASH VORN File Color(*.fvfc)|*.fvfc|All files (*.*)|*.*"),
         QStringLiteral("Open flash in color mode as file"), QStringLiteral("Save flash in color mode as file")},
    }};
    // Row 0, the mono kind, serves any mode whose stored form colorModeOf rejects; otherwise
    // modeIndex picks the row.
    return kinds[colorModeOf(storedMode(mode)) ? modeIndex(mode) : 0];
}

QString proposedSaveName(const QString& flashFileName) {
    const QString name = QFileInfo(flashFileName).fileName();
    // Only the last path part is kept: "/data/show.bin" gives "show.bin", and an empty path gives
    // "FlashVORN".
    return name.isEmpty() ? QStringLiteral("FlashVORN") : name;
}

QString proposedOpenName(const QString& flashFileName, ColorMode mode) {
    // The extension is appended, not swapped: "show.bin" in dual mode becomes "show.bin.fvfd".
    return proposedSaveName(flashFileName) + imageFileKind(mode).extension;
}

QString fileReportText(const QString& lead, const QString& path) {
    const QFileInfo fi(path);
    return lead + fi.fileName() + QStringLiteral(", localized in ") + fi.absolutePath();
}

Result<ImageRead> readImageFile(const QString& path, std::size_t expectedSize) {
    Result<FileRead> f = readRegularFile(path, expectedSize, Longer::Refuse);
    if (!f) return fail(f.error());
    ImageRead r;
    // Either the file stated or reached a length over expectedSize, or fewer bytes came than
    // asked.
    if (f->tooLong || std::size_t(f->bytes.size()) != expectedSize) {
        // A file of the right length that ends early has shrunk under the read.
        if (!f->tooLong && std::size_t(f->size) == expectedSize)
            return fail(QStringLiteral("the file changed while it was read"));
        // Any other length is a success flagged wrongSize, so callers can tell a wrong file apart
        // from a read failure.
        r.wrongSize = true;
        return r;
    }
    r.bytes = std::move(f->bytes);
    return r;
}

Result<QByteArray> readFileHead(const QString& path, std::size_t maxBytes) {
    Result<FileRead> f = readRegularFile(path, maxBytes, Longer::Cut);
    if (!f) return fail(f.error());
    return std::move(f->bytes);
}

Result<void> readIntoLeadingBytes(const QString& path, std::span<std::uint8_t> record) {
    if (record.empty()) return fail(QStringLiteral("there is nothing to read into"));
    const Result<QByteArray> bytes = readFileHead(path, record.size());
    if (!bytes) return fail(bytes.error());
    // Only the bytes read are copied, never more than record.size() because that was the read
    // limit; an empty file leaves the record as it was.
    if (!bytes->isEmpty()) std::memcpy(record.data(), bytes->constData(), static_cast<std::size_t>(bytes->size()));
    return {};
}

}  // namespace vorn
