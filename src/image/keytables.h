// Default key assignment copied into every new font bank.
#pragma once

#include <array>
#include <cstdint>

namespace vorn {

extern const std::array<char16_t, 256> DefaultPolishKey;
extern const std::array<std::uint8_t, 256> ControlPolishKey;

}  // namespace vorn
