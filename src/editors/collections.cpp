/*
 * Describes the logo and animation collection files of each colour mode, and gives the raw byte
 * view of the active image's logo or anim array that such a file replaces. collectionKind builds
 * its dialog texts once in function-local statics, and takes each mode's size from the image
 * types' own arrays. collectionBytes picks the array through withActiveImage, and
 * replaceCollection checks a file against the size of that span before it copies anything.
 */
#include "editors/collections.h"

#include <cstring>

namespace vorn {

namespace {

template <class Img>
constexpr std::size_t logoArrayBytes = sizeof(Img::logo);
template <class Img>
constexpr std::size_t animArrayBytes = sizeof(Img::anim);

// The array sizes are fixed here because a collection file is recognised by its byte count alone,
// so a change in any image layout stops the build instead of quietly changing which files will
// open.
static_assert(logoArrayBytes<sflashMono> == 65664 && logoArrayBytes<sflashDual> == 82000 &&
              logoArrayBytes<sflashColor> == 73776);
static_assert(animArrayBytes<sflashMono> == 384120 && animArrayBytes<sflashDual> == 384060 &&
              animArrayBytes<sflashColor> == 384040);

// For description "X" and ext "logosm" the filter reads "X (*.logosm)|*.logosm|All files
// (*.*)|*.*", with %2 used twice.
QString filter(const char* description, const char* ext) {
    return QStringLiteral("%1 (*.%2)|*.%2|All files (*.*)|*.*").arg(QLatin1String(description), QLatin1String(ext));
}

CollectionMode mode(std::size_t size, const char* ext, const char* openDesc, const char* saveDesc) {
    return {size, QStringLiteral("*.") + QLatin1String(ext), filter(openDesc, ext), filter(saveDesc, ext)};
}

// The logo or animation array of the active image, const or not.
template <class Byte, class State>
std::span<Byte> arrayOf(State& s, Collection c) {
    // Stays empty when withActiveImage calls no lambda, which the header gives as the case of a
    // mode outside 0..2.
    std::span<Byte> out;
    withActiveImage(s, [&](auto& img) {
        out = c == Collection::Logos ? std::span<Byte>(reinterpret_cast<Byte*>(&img.logo), sizeof(img.logo))
                                     : std::span<Byte>(reinterpret_cast<Byte*>(&img.anim), sizeof(img.anim));
    });
    return out;
}

}  // namespace

const CollectionKind& collectionKind(Collection c) {
    static const CollectionKind logos{
        QStringLiteral("Open all logos"),
        QStringLiteral("Save all logos"),
        QStringLiteral("I don't think it was correct logos. Sorry. Try another file or other color type."),
        QStringLiteral("Logos saved to file "),
        {mode(logoArrayBytes<sflashMono>, "logosm", "Manager all mono logos", "Manager all mono logos"),
         mode(logoArrayBytes<sflashDual>, "logosd", "Manager all dual logos", "Manager all dual logos"),
         mode(logoArrayBytes<sflashColor>, "logosc", "Manager all color logos", "Manager all color logos")},
    };
    static const CollectionKind anims{
        QStringLiteral("Open all Animations"),
        QStringLiteral("Save all Animations"),
        QStringLiteral("I don't think it was correct animation. Sorry. Try another file or other color type."),
        QStringLiteral("Animations saved to file "),
        {mode(animArrayBytes<sflashMono>, "animsm", "Manager all mono animations", "Manager all mono Anims"),
         mode(animArrayBytes<sflashDual>, "animsd", "Manager all dual animations", "Manager all dual Anims"),
         mode(animArrayBytes<sflashColor>, "animsc", "Manager all color animations", "Manager all color Anims")},
    };
    return c == Collection::Logos ? logos : anims;
}

std::span<std::uint8_t> collectionBytes(FlashState& s, Collection c) { return arrayOf<std::uint8_t>(s, c); }

std::span<const std::uint8_t> collectionBytes(const FlashState& s, Collection c) {
    return arrayOf<const std::uint8_t>(s, c);
}

Result<void> replaceCollection(FlashState& s, Collection c, std::span<const std::uint8_t> file) {
    const std::span<std::uint8_t> array = collectionBytes(s, c);
    // An empty array, from an unknown mode, refuses every file, even an empty one, so nothing is
    // ever written through a null span.
    if (array.empty() || file.size() != array.size()) return fail(collectionKind(c).refusal);
    std::memcpy(array.data(), file.data(), array.size());
    return {};
}

}  // namespace vorn
