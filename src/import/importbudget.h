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

// What follows a need of `need` bytes that does not fit `budget` beside the `held` bytes the import
// holds already: ", more than the 512 MB an import may use" when nothing is held or it would not
// fit even alone, else ", which with the 40 MB already held is more than the 512 MB an import may
// use". `user` names who may use the budget.
inline QString beyondBudget(std::int64_t need, std::int64_t held, std::int64_t budget,
                            const QString& user = QStringLiteral("an import")) {
    if (held <= 0 || need > budget) return QStringLiteral(", more than the %1 %2 may use").arg(megabytes(budget), user);
    return QStringLiteral(", which with the %1 already held is more than the %2 %3 may use")
        .arg(megabytes(held), megabytes(budget), user);
}

}  // namespace vorn
