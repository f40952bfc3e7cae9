// Per-mode constants of the three image records and plane access of their slots.
#pragma once

#include "image/flashstate.h"
#include "image/records.h"

#include <array>

namespace vorn {

template <class Img>
struct ImageTraits;
template <>
struct ImageTraits<sflashMono> {
    static constexpr ColorMode mode = kModeMono;
    static constexpr int planes = 1, logoSlots = 64, logoSlotsReset = 64, animSlots = 30;
};
template <>
struct ImageTraits<sflashDual> {
    // Dual logo slots 24..39 exist in the record but no list shows them and no reset clears them.
    static constexpr ColorMode mode = kModeDual;
    static constexpr int planes = 2, logoSlots = 40, logoSlotsReset = 24, animSlots = 15;
};
template <>
struct ImageTraits<sflashColor> {
    static constexpr ColorMode mode = kModeColor;
    static constexpr int planes = 3, logoSlots = 24, logoSlotsReset = 24, animSlots = 10;
};

// Row count of the logo list per mode, set by the reset.
constexpr int kLogoListRows[3] = {64, 40, 24};

// Planes of a slot in stored order (mono: data; dual: C1, C2; colour: R, G, B).
inline std::array<u8*, 1> planesOf(slogo& s) { return {s.data}; }
inline std::array<u8*, 2> planesOf(slogodual& s) { return {s.dataC1, s.dataC2}; }
inline std::array<u8*, 3> planesOf(slogocolor& s) { return {s.dataR, s.dataG, s.dataB}; }
inline std::array<u8*, 1> planesOf(sanim& s) { return {s.data}; }
inline std::array<u8*, 2> planesOf(sanimdual& s) { return {s.dataC1, s.dataC2}; }
inline std::array<u8*, 3> planesOf(sanimcolor& s) { return {s.dataR, s.dataG, s.dataB}; }
inline std::array<const u8*, 1> planesOf(const slogo& s) { return {s.data}; }
inline std::array<const u8*, 2> planesOf(const slogodual& s) { return {s.dataC1, s.dataC2}; }
inline std::array<const u8*, 3> planesOf(const slogocolor& s) { return {s.dataR, s.dataG, s.dataB}; }
inline std::array<const u8*, 1> planesOf(const sanim& s) { return {s.data}; }
inline std::array<const u8*, 2> planesOf(const sanimdual& s) { return {s.dataC1, s.dataC2}; }
inline std::array<const u8*, 3> planesOf(const sanimcolor& s) { return {s.dataR, s.dataG, s.dataB}; }

}  // namespace vorn
