#pragma once
// The training configuration that the host sends as one JSON object: how it parses, and how its
// raster values are validated when a raster starts on them. Both rules live here.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One training configuration. Keys are the field names; an absent key leaves its field zero.
struct ReceiveLocalData {
    int32_t SceneTime = 0;     ///< training time in seconds; only a value above 0 starts a run
    std::string SceneName;     ///< game scene to load ("Flapwing", "RotorAce", "Skyhop")
    int32_t RasterTypeID = 0;  ///< raster motion 0-5 (RasterInForce::Validated)
    std::string RasterName;    ///< raster picture under "BackgroundPicture/"
    float RasterSpeed = 0.f;   ///< raster speed 0-400 (RasterInForce::Validated)

    /// The record as one JSON object with every field, in declaration order, e.g.
    /// {"SceneTime":110,"SceneName":"Flapwing","RasterTypeID":2,"RasterName":"x","RasterSpeed":180.0}.
    /// Text that is not UTF-8 is written with U+FFFD in its place; a speed that is not finite is
    /// written as null (which FromJson reads as an absent speed).
    std::string ToJson() const;

    /// Parses `json`: it must be exactly one JSON object (no trailing text, valid UTF-8).
    /// Unknown keys are ignored. Values whose meaning is plain are taken although written
    /// otherwise than the field's type: null as an absent key, a whole number written with a
    /// fraction or an exponent (2.0, 1.1e2) for an integer field, and a JSON number written as a
    /// string ("180", "2.0") for a numeric field; `conversions` (if given) gets one readable line
    /// for each such value. Any other wrong value (2.5 or "abc" for an integer, an object, an
    /// array, a boolean, an integer outside 32 bits, a speed outside the float range) fails the
    /// whole text: the result is empty and `error` (if given) says why, as one line of
    /// printable text.
    static std::optional<ReceiveLocalData> FromJson(
        std::string_view json, std::string* error = nullptr,
        std::vector<std::string>* conversions = nullptr);

    friend bool operator==(const ReceiveLocalData&, const ReceiveLocalData&) = default;
};

/// What a scene is built with: the configuration of the training run, handed to the scene
/// builder (and from there to the raster and the game) when the scene is built. None when no
/// configuration has parsed yet: the scene's own values stand.
using SceneConfig = std::optional<ReceiveLocalData>;

/// A raster as a configuration (or the scene's own values) asks for it, before validation.
struct RasterRequest {
    int32_t typeId = 0;       ///< RasterTypeID
    std::string pictureName;  ///< RasterName, with its "blockette_" prefix if it has one
    float speed = 0.f;        ///< RasterSpeed
};

/// The raster values in force, once validated.
struct RasterInForce {
    int32_t typeId = 0;           ///< RasterTypeID, 0 to 5
    std::string pictureName;      ///< picture under "BackgroundPicture/", without the prefix
    bool blockette = false;       ///< the name had the "blockette_" prefix: tiles at half size
    float configuredSpeed = 0.f;  ///< the speed asked for, 0 to 400
    float speed = 0.f;            ///< the speed in force: configuredSpeed + 200

    /// Validates `request`: a type outside 0-5 writes the log line "游戏背景光栅数据出错，请检查！"
    /// and becomes 0; a speed outside 0-400 (NaN included) writes "游戏背景光栅速度出错，请检查！"
    /// and becomes 150; the "blockette_" prefix is taken off the name.
    static RasterInForce Validated(RasterRequest request);
};
