// Image files: the active record raw, recognised by its exact size alone.
#pragma once

#include "image/flashstate.h"
#include "image/result.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>

namespace vorn {

// What the file dialogs of one colour mode offer.
struct ImageFileKind {
    QString extension;   // ".fvfm"
    QString defaultExt;  // "*.fvfm"
    QString filter;      // "Desc(*.x)|*.x|All files (*.*)|*.*"
    QString openTitle;
    QString saveTitle;
};
// The kind of `mode` (mono for a value outside the modes).
const ImageFileKind& imageFileKind(ColorMode mode);

// The name the dialogs propose: the file-name part of `flashFileName`, or "FlashVORN";
// the open dialog adds the mode's extension.
QString proposedOpenName(const QString& flashFileName, ColorMode mode);
QString proposedSaveName(const QString& flashFileName);

// "<lead><file name>, localized in <folder>".
QString fileReportText(const QString& lead, const QString& path);

// A file read whole when it has the size asked for.
struct ImageRead {
    bool wrongSize = false;  // the file has another length; then no bytes
    QByteArray bytes;        // the whole file
};
// Reads `path` when it is a regular file of exactly `expectedSize` bytes (see regularfile.h).
Result<ImageRead> readImageFile(const QString& path, std::size_t expectedSize);

// Reads at most `maxBytes` from the start of the regular file `path`, without a size test: a
// shorter file gives fewer bytes.
Result<QByteArray> readFileHead(const QString& path, std::size_t maxBytes);
// Reads `path` over the leading bytes of `record` (a shorter file replaces only its
// length, a longer one is cut). On a failure the record is unchanged.
Result<void> readIntoLeadingBytes(const QString& path, std::span<std::uint8_t> record);

}  // namespace vorn
