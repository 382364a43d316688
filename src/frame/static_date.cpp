#include "frame/static_date.h"

#include <cstdlib>

#include "engine/platform/log.h"
#include "engine/platform/random.h"

namespace {

constexpr int kMusicTracks = 11;

// At least two digits, zero-padded; a negative number is its sign followed by that.
std::string twoDigits(int value) {
    std::string digits = std::to_string(std::abs(value));
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

}  // namespace

void StaticDate::ReceiveLocalDataJson(std::string_view json) {
    // Cleared first, so a text that does not parse leaves no half of an old configuration.
    receiveLocalData.reset();
    time = 60;
    std::string error;
    receiveLocalData = ReceiveLocalData::FromJson(json, &error);
    if (!receiveLocalData) engine::log("配置解析失败: " + error);
}

std::string StaticDate::GetBackgroundMusicDicRandName() {
    if (BackgroundMusicDicName.empty()) {
        for (int i = 0; i < kMusicTracks; ++i)
            BackgroundMusicDicName.push_back("BGM_" + twoDigits(i));
    }
    const int count = static_cast<int>(BackgroundMusicDicName.size());
    return BackgroundMusicDicName[static_cast<size_t>(engine::random().range(0, count))];
}

std::string StaticDate::GetSecondTrianTime() {
    return TimeText(time);
}

std::string StaticDate::TimeText(int32_t seconds) {
    // C++ division truncates and the remainder takes the dividend's sign, which is what the
    // display wants; % 3600 also keeps INT_MIN clear of overflow in abs().
    const int inHour = seconds % 3600;
    return twoDigits(inHour / 60) + ":" + twoDigits(inHour % 60);
}

void StaticDate::Reset() {
    DifficultyID = 0;
    SkinFilePath = 0;
    time = 60;
    receiveLocalData.reset();
    BackgroundMusicDicName.clear();
}
