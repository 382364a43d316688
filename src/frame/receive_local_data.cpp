#include "frame/receive_local_data.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/float_text.h"
#include "engine/platform/assets.h"
#include "engine/platform/json_limits.h"
#include "engine/platform/log.h"

namespace {

constexpr std::string_view kBlockettePrefix = "blockette_";
constexpr int32_t kMaxRasterType = 5;
constexpr float kMaxRasterSpeed = 400.f;
constexpr float kDefaultRasterSpeed = 150.f;
constexpr float kRasterSpeedBase = 200.f;

using nlohmann::json;
using nlohmann::ordered_json;

// The shortest decimal that reads back as the same float, so 0.1f is written 0.1 and not
// 0.10000000149011612; falls back to the float's exact double if that would not round-trip.
double shortestDouble(float value) {
    const std::string text = engine::shortestFloatText(value);
    if (text.empty()) return value;
    const double d = std::strtod(text.c_str(), nullptr);
    return static_cast<float>(d) == value ? d : static_cast<double>(value);
}

// A field's value, or none when the key is absent or null: JSON writers of hosts write null for
// a field they have no value for, which means the same as leaving the key out.
// `conversions` gets one line for each value read other than as written.
const json* fieldValue(const json& object, const char* key, std::vector<std::string>* conversions) {
    auto it = object.find(key);
    if (it == object.end()) return nullptr;
    if (it->is_null()) {
        if (conversions) conversions->push_back(std::string(key) + ": null taken as absent");
        return nullptr;
    }
    return &*it;
}

// A JSON string whose whole text is one JSON number ("180", "-2.5", "1e2"), as that number.
// Whitespace, signs JSON does not write ("+5"), hex, "NaN" and the like stay text.
std::optional<json> numberInText(const json& value) {
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    if (text.empty() || !(text.front() == '-' || (text.front() >= '0' && text.front() <= '9')) ||
        !(text.back() >= '0' && text.back() <= '9'))
        return std::nullopt;
    json number = json::parse(text, nullptr, false);
    if (!number.is_number()) return std::nullopt;
    return number;
}

// A numeric field's value, with a number written as a JSON string ("180") read as that number.
const json* numericValue(const json& object, const char* key, json& unquoted,
                         std::vector<std::string>* conversions) {
    const json* value = fieldValue(object, key, conversions);
    if (!value) return nullptr;
    if (std::optional<json> number = numberInText(*value)) {
        unquoted = std::move(*number);
        if (conversions)
            conversions->push_back(std::string(key) + ": text " + value->dump() +
                                   " taken as the number " + unquoted.dump());
        return &unquoted;
    }
    return value;
}

bool readInt(const json& object, const char* key, int32_t& field, std::string& error,
             std::vector<std::string>* conversions) {
    json unquoted;
    const json* value = numericValue(object, key, unquoted, conversions);
    if (!value) return true;
    constexpr auto kMin = std::numeric_limits<int32_t>::min();
    constexpr auto kMax = std::numeric_limits<int32_t>::max();
    if (value->is_number_unsigned()) {
        if (value->get<uint64_t>() <= static_cast<uint64_t>(kMax)) {
            field = static_cast<int32_t>(value->get<uint64_t>());
            return true;
        }
    } else if (value->is_number_integer()) {
        const int64_t v = value->get<int64_t>();
        if (v >= kMin && v <= kMax) {
            field = static_cast<int32_t>(v);
            return true;
        }
    } else if (value->is_number_float()) {
        // 2.0 or 1.1e2 name a whole number just as 2 and 110 do; 2.5 names none.
        const double v = value->get<double>();
        if (std::trunc(v) != v) {
            error = std::string(key) + " 应为整数，实为非整数 " + value->dump();
            return false;
        }
        if (v >= kMin && v <= kMax) {
            field = static_cast<int32_t>(v);
            if (conversions)
                conversions->push_back(std::string(key) + ": " + value->dump() +
                                       " taken as the integer " + std::to_string(field));
            return true;
        }
    } else {
        error = std::string(key) + " 应为整数，实为 " + value->type_name();
        return false;
    }
    error = std::string(key) + " 超出 32 位整数范围";
    return false;
}

bool readFloat(const json& object, const char* key, float& field, std::string& error,
               std::vector<std::string>* conversions) {
    json unquoted;
    const json* value = numericValue(object, key, unquoted, conversions);
    if (!value) return true;
    if (!value->is_number()) {
        error = std::string(key) + " 应为数值，实为 " + value->type_name();
        return false;
    }
    const double v = value->get<double>();
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
        error = std::string(key) + " 超出浮点数范围";
        return false;
    }
    field = static_cast<float>(v);
    return true;
}

bool readString(const json& object, const char* key, std::string& field, std::string& error,
                std::vector<std::string>* conversions) {
    const json* value = fieldValue(object, key, conversions);
    if (!value) return true;
    if (!value->is_string()) {
        error = std::string(key) + " 应为文本，实为 " + value->type_name();
        return false;
    }
    field = value->get<std::string>();
    return true;
}

}  // namespace

std::string ReceiveLocalData::ToJson() const {
    ordered_json j;
    j["SceneTime"] = SceneTime;
    j["SceneName"] = SceneName;
    j["RasterTypeID"] = RasterTypeID;
    j["RasterName"] = RasterName;
    j["RasterSpeed"] = std::isfinite(RasterSpeed) ? ordered_json(shortestDouble(RasterSpeed))
                                                  : ordered_json(nullptr);
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<ReceiveLocalData> ReceiveLocalData::FromJson(std::string_view text,
                                                           std::string* error,
                                                           std::vector<std::string>* conversions) {
    std::string why;
    ReceiveLocalData data;
    std::vector<std::string> readings;
    // Refused before parsing: the library nests recursively (see json_limits.h).
    if (std::optional<std::string> problem = engine::jsonLimitProblem(text, engine::kMaxJsonMessage)) {
        if (error) *error = "JSON 无效: " + *problem;
        return std::nullopt;
    }
    try {
        const json object = json::parse(text);
        if (!object.is_object()) {
            why = std::string("顶层应为对象，实为 ") + object.type_name();
        } else if (readInt(object, "SceneTime", data.SceneTime, why, &readings) &&
                   readString(object, "SceneName", data.SceneName, why, &readings) &&
                   readInt(object, "RasterTypeID", data.RasterTypeID, why, &readings) &&
                   readString(object, "RasterName", data.RasterName, why, &readings) &&
                   readFloat(object, "RasterSpeed", data.RasterSpeed, why, &readings)) {
            if (conversions) *conversions = std::move(readings);
            return data;
        }
    } catch (const json::exception& e) {
        // The library's message quotes raw input bytes; escaping keeps the line clean.
        why = "JSON 无效: " + engine::escapeForLog(e.what());
    }
    if (error) *error = why;
    return std::nullopt;
}

RasterInForce RasterInForce::Validated(RasterRequest request) {
    RasterInForce raster;
    raster.typeId = request.typeId;
    if (raster.typeId < 0 || raster.typeId > kMaxRasterType) {
        engine::log("游戏背景光栅数据出错，请检查！");
        raster.typeId = 0;
    }
    raster.pictureName = std::move(request.pictureName);
    raster.blockette = raster.pictureName.starts_with(kBlockettePrefix);
    if (raster.blockette) raster.pictureName.erase(0, kBlockettePrefix.size());
    raster.configuredSpeed = request.speed;
    // Written so that NaN fails the range test too.
    if (!(raster.configuredSpeed >= 0.f && raster.configuredSpeed <= kMaxRasterSpeed)) {
        engine::log("游戏背景光栅速度出错，请检查！");
        raster.configuredSpeed = kDefaultRasterSpeed;
    }
    raster.speed = raster.configuredSpeed + kRasterSpeedBase;
    return raster;
}
