// The memory one import may take: a picture's file with everything decoding it allocates at
// once, or a GIF animation's screen pictures with the frames and thumbnails it keeps. Checked from
// the headers before anything large is allocated, so a small file cannot claim gigabytes.
#pragma once

#include <QString>

#include <cstdint>

namespace vorn {

constexpr std::int64_t kImportBudget = std::int64_t(512) << 20;

// "513 MB": bytes in whole megabytes, rounded up.
inline QString megabytes(std::int64_t bytes) { return QStringLiteral("%1 MB").arg((bytes + (1 << 20) - 1) >> 20); }

}  // namespace vorn
