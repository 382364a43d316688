#pragma once
// The ids of the events that travel over the EventCenter.

#include <cstdint>
#include <string>

/// Event ids of the event bus. Only the Skyhop game uses them: its player controller raises
/// them, its game manager and platform spawner listen.
enum class EventDefine : std::int32_t {
    Show_Skyhop_DecidePath = 0,     ///< every accepted jump input: place the next platform
    Show_Skyhop_AddScore = 1,       ///< landed on a platform other than the last one found
    Show_Skyhop_PlayerMove = 2,     ///< first jump of a game
    Show_Skyhop_AddDiamond = 3,     ///< touched a diamond
    Show_Skyhop_UpdetaDiamond = 4,  ///< nobody raises or handles it
};

/// The enumerator's name exactly as written above (it appears in the event bus's error
/// messages); a value outside the enumeration is written as its number.
inline std::string EventDefineName(EventDefine eventType) {
    switch (eventType) {
        case EventDefine::Show_Skyhop_DecidePath:
            return "Show_Skyhop_DecidePath";
        case EventDefine::Show_Skyhop_AddScore:
            return "Show_Skyhop_AddScore";
        case EventDefine::Show_Skyhop_PlayerMove:
            return "Show_Skyhop_PlayerMove";
        case EventDefine::Show_Skyhop_AddDiamond:
            return "Show_Skyhop_AddDiamond";
        case EventDefine::Show_Skyhop_UpdetaDiamond:
            return "Show_Skyhop_UpdetaDiamond";
    }
    return std::to_string(static_cast<std::int32_t>(eventType));
}
