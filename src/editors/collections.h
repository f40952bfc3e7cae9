// Logo and animation collection files: the whole logo or animation array of one
// mode's image, raw and without a header, recognised by its exact size alone.
#pragma once

#include "image/flashstate.h"
#include "image/result.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>

namespace vorn {

enum class Collection { Logos, Anims };

// What the file dialogs of one collection in one colour mode offer.
struct CollectionMode {
    std::size_t size;    // bytes of the array, the only test of a file
    QString defaultExt;  // "*.logosm"
    QString openFilter;  // "Desc (*.x)|*.x|All files (*.*)|*.*"
    QString saveFilter;
};

// The texts of one collection's commands.
struct CollectionKind {
    QString openTitle;
    QString saveTitle;
    QString refusal;    // a file of another size
    QString savedLead;  // "Logos saved to file "
    CollectionMode modes[3];
};
const CollectionKind& collectionKind(Collection c);

// The name every collection dialog proposes.
inline const QString kCollectionName = QStringLiteral("VornManager");

// The collection's array inside the active image; empty for a mode outside 0..2.
std::span<std::uint8_t> collectionBytes(FlashState& s, Collection c);
std::span<const std::uint8_t> collectionBytes(const FlashState& s, Collection c);

// Copies a whole collection file over the array of the active image. Refused with the
// kind's refusal, nothing changed, when `file` is not exactly the size of the array.
Result<void> replaceCollection(FlashState& s, Collection c, std::span<const std::uint8_t> file);

}  // namespace vorn
