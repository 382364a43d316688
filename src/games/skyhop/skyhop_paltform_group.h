#pragma once
// Which themed obstacle group a game draws its obstacle platforms from.

#include <cstdint>

/// The themed obstacle groups; the common group is used with every theme.
enum class Skyhop_PaltformGroup : std::int32_t {
    Grass = 0,   ///< every theme but the winter one
    Winter = 1,  ///< the winter theme (theme index 2)
};
