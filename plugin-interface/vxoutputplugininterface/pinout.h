#pragma once

#include <cstdint>

namespace VxOutputPluginInterface {

// Where a connector is drawn on the controller picture.
struct Pinout
{
    enum Side { LEFT = 0, TOP = 1, RIGHT = 2, BOTTOM = 3 };

    Pinout(Side side = LEFT, int offset = 0)
        : side(side)
        , offset(offset)
    {}

    Side side;
    int32_t offset;
};

} // namespace VxOutputPluginInterface
