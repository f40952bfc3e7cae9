// A state holding the three new images, as after start-up.
#pragma once

#include "image/newimage.h"

#include <memory>

namespace vorn::test {

inline std::unique_ptr<FlashState> newImages(ColorMode mode = kModeColor) {
    auto s = FlashState::create();
    resetAllImages(*s);
    s->setColorMode(mode);
    return s;
}

}  // namespace vorn::test
