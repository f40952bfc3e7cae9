// Whole-file reads and writes for tests that check what a command wrote.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <span>

namespace vorn::test {

inline QByteArray bytesOf(std::span<const std::uint8_t> b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}

// The file's bytes; empty when it cannot be read.
inline QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates or replaces the file; false when it cannot be written whole.
inline bool writeAll(const QString& path, std::span<const std::uint8_t> bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) &&
           f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) == qint64(bytes.size());
}
inline bool writeAll(const QString& path, const QByteArray& bytes) {
    return writeAll(path,
                    std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
}

// Creates or replaces the file, failing the test when it cannot; returns its path.
inline QString fileWith(const QString& path, const QByteArray& bytes) {
    EXPECT_TRUE(writeAll(path, bytes)) << path.toStdString();
    return path;
}
inline QString fileWith(const QString& path, std::span<const std::uint8_t> bytes) {
    return fileWith(path, bytesOf(bytes));
}

}  // namespace vorn::test
