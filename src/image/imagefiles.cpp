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
    return kinds[colorModeOf(storedMode(mode)) ? modeIndex(mode) : 0];
}

QString proposedSaveName(const QString& flashFileName) {
    const QString name = QFileInfo(flashFileName).fileName();
    return name.isEmpty() ? QStringLiteral("FlashVORN") : name;
}

QString proposedOpenName(const QString& flashFileName, ColorMode mode) {
    return proposedSaveName(flashFileName) + imageFileKind(mode).extension;
}

QString fileReportText(const QString& lead, const QString& path) {
    const QFileInfo fi(path);
    return lead + fi.fileName() + QStringLiteral(", localized in ") + fi.absolutePath();
}

ImageRead readImageFile(const QString& path, std::size_t expectedSize) {
    ImageRead r;
    FileRead f = readRegularFile(path, expectedSize, Longer::Refuse);
    if (f.status == FileRead::Failed) {
        r.error = f.error;
        return r;
    }
    if (f.status == FileRead::TooLong || std::size_t(f.bytes.size()) != expectedSize) {
        // A file of the right length that ends early has shrunk under the read.
        if (f.status == FileRead::Ok && std::size_t(f.size) == expectedSize)
            r.error = QStringLiteral("the file changed while it was read");
        else
            r.status = ImageRead::WrongSize;
        return r;
    }
    r.bytes = std::move(f.bytes);
    r.status = ImageRead::Ok;
    return r;
}

ImageRead readFileHead(const QString& path, std::size_t maxBytes) {
    ImageRead r;
    FileRead f = readRegularFile(path, maxBytes, Longer::Cut);
    if (f.status != FileRead::Ok) {
        r.error = f.error;
        return r;
    }
    r.bytes = std::move(f.bytes);
    r.status = ImageRead::Ok;
    return r;
}

QString readIntoLeadingBytes(const QString& path, std::span<std::uint8_t> record) {
    if (record.empty()) return QStringLiteral("there is nothing to read into");
    const ImageRead r = readFileHead(path, record.size());
    if (r.status != ImageRead::Ok) return r.error;
    if (!r.bytes.isEmpty()) std::memcpy(record.data(), r.bytes.constData(), static_cast<std::size_t>(r.bytes.size()));
    return {};
}

}  // namespace vorn
