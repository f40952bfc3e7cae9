// The budgets a second file is tried with in a dialog that shows one: exactly the room beside what
// is shown, one byte less (it fits only alone), exactly the room alone, one byte less (refused).
#pragma once

#include <cstdint>

namespace vorn::test {

enum class Room { Beside, Alone, Refused };

struct RoomCase {
    const char* name;
    bool beside;  // the budget counts what the dialog shows
    std::int64_t over;
    Room room;
};

inline constexpr RoomCase kRoomCases[] = {
    {"beside exactly", true, 0, Room::Beside},
    {"beside one byte over", true, 1, Room::Alone},
    {"alone exactly", false, 0, Room::Alone},
    {"alone one byte over", false, 1, Room::Refused},
};

}  // namespace vorn::test
