#pragma once
// The training run's state: one copy for the whole process, shared by every scene and kept
// across scene loads. Only static members; it is never instantiated.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/receive_local_data.h"

/// Process-wide training-run state. Main thread only.
class StaticDate {
public:
    StaticDate() = delete;

    /// Difficulty of the current bird game, 0 to 3.
    static inline int32_t DifficultyID = 0;
    /// Skin number of the current bird game, 0 to 4.
    static inline int32_t SkinFilePath = 0;
    /// Seconds left in the training run.
    static inline int32_t time = 60;
    /// The configuration last received, if it parsed.
    static inline std::optional<ReceiveLocalData> receiveLocalData;
    /// Names of the background music resources (BGM_00 ... BGM_10), filled on first use.
    static inline std::vector<std::string> BackgroundMusicDicName;

    /// Takes a configuration text: clears `receiveLocalData`, sets `time` to 60, then parses
    /// `json` (ReceiveLocalData::FromJson) and stores the record. A text that does not
    /// parse leaves the configuration absent and writes one log line "配置解析失败: <reason>".
    static void ReceiveLocalDataJson(std::string_view json);

    /// A background music name drawn with the module's random generator (uniform over the list,
    /// which is filled with the 11 names the first time).
    static std::string GetBackgroundMusicDicRandName();

    /// `time` as minutes and seconds, "MM:SS", whole hours dropped: 125 -> "02:05",
    /// 3725 -> "02:05". A negative part keeps its sign: -1 -> "00:-01".
    static std::string GetSecondTrianTime();
    /// `seconds` written as GetSecondTrianTime writes `time`.
    static std::string TimeText(int32_t seconds);

    /// Puts every field back to its initial value (the music list included): a new module life
    /// starts as a fresh process would.
    static void Reset();
};
