/*
 * Converts the training configuration between JSON text and ReceiveLocalData. FromJson parses the
 * text and runs the five fields through typed readers in a chain that stops at the first failure.
 * A reader leaves its field alone when the key is absent, stores a checked value, or writes the
 * reason and returns false. ToJson writes the same five keys in a fixed order.
 */
#include "framework/receive_local_data.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/platform/assets.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// The shortest decimal that reads back as the same float, so 0.1f is written 0.1 and not
// 0.10000000149011612; falls back to the float's exact double if that would not round-trip.
double shortestDouble(float value) {
    // to_chars writes no terminator, so one byte is held back for the one strtod needs.
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof(text) - 1, value);
    if (ec != std::errc()) return value;
    *end = '\0';
    const double d = std::strtod(text, nullptr);
    return static_cast<float>(d) == value ? d : static_cast<double>(value);
}

bool readInt(const json& object, const char* key, int32_t& field, std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    // Must come before the signed test, which is also true for unsigned values: 2147483648 is
    // caught here and falls through to the range message instead of being cast.
    if (it->is_number_unsigned()) {
        if (it->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            field = static_cast<int32_t>(it->get<uint64_t>());
            return true;
        }
    } else if (it->is_number_integer()) {
        const int64_t v = it->get<int64_t>();
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
            field = static_cast<int32_t>(v);
            return true;
        }
    } else {
        // The parser stores 90.0 and 9e1 as floats, so both are refused although their value is
        // whole.
        error = std::string(key) + " 应为整数，实为 " +
                (it->is_number_float() ? std::string("非整数写法的数值") : it->type_name());
        return false;
    }
    error = std::string(key) + " 超出 32 位整数范围";
    return false;
}

bool readFloat(const json& object, const char* key, float& field, std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_number()) {
        error = std::string(key) + " 应为数值，实为 " + it->type_name();
        return false;
    }
    const double v = it->get<double>();
    // Checked as a double before narrowing, because casting a value outside float's range, such as
    // 1e39, is undefined.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
        error = std::string(key) + " 超出浮点数范围";
        return false;
    }
    field = static_cast<float>(v);
    return true;
}

bool readString(const json& object, const char* key, std::string& field, std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_string()) {
        error = std::string(key) + " 应为文本，实为 " + it->type_name();
        return false;
    }
    field = it->get<std::string>();
    return true;
}

}  // namespace

std::string ReceiveLocalData::ToJson() const {
    ordered_json j;
    j["SceneTime"] = SceneTime;
    j["SceneName"] = SceneName;
    j["RasterTypeID"] = RasterTypeID;
    j["RasterName"] = RasterName;
    // JSON has no NaN or infinity, so those become null, which readFloat refuses as a non-number.
    j["RasterSpeed"] = std::isfinite(RasterSpeed) ? ordered_json(shortestDouble(RasterSpeed))
                                                  : ordered_json(nullptr);
    // Gives one compact line with non-ASCII text unescaped; invalid UTF-8 is replaced, where the
    // default handler would throw.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<ReceiveLocalData> ReceiveLocalData::FromJson(std::string_view text,
                                                           std::string* error) {
    std::string why;
    ReceiveLocalData data;
    try {
        const json object = json::parse(text);
        // Needed because find() on an array or scalar just reports no match, so "[]" would
        // otherwise pass as a configuration of defaults.
        if (!object.is_object()) {
            why = std::string("顶层应为对象，实为 ") + object.type_name();
        } else if (readInt(object, "SceneTime", data.SceneTime, why) &&
                   readString(object, "SceneName", data.SceneName, why) &&
                   readInt(object, "RasterTypeID", data.RasterTypeID, why) &&
                   readString(object, "RasterName", data.RasterName, why) &&
                   readFloat(object, "RasterSpeed", data.RasterSpeed, why)) {
            return data;
        }
    } catch (const json::exception& e) {
        // The library's message quotes raw input bytes; escaping keeps the line clean.
        why = "JSON 无效: " + engine::escapeForLog(e.what());
    }
    // Written only on failure; the caller may pass null.
    if (error) *error = why;
    return std::nullopt;
}
