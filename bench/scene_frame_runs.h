#pragma once
// The scenes the frame-time benchmark runs natively (scene_frame_bench); the browser's side
// (bench/web/web_bench.mjs) takes the same list from that program's output.

namespace bench {

struct SceneRun {
    const char* label;
    const char* config;  // "" for the idle scene
};

inline constexpr SceneRun kSceneRuns[] = {
    {"Main", ""},
    {"Flapwing", R"({"SceneTime":600,"SceneName":"Flapwing","RasterTypeID":2,"RasterName":"thebigsquare_blackandred","RasterSpeed":180})"},
    {"RotorAce", R"({"SceneTime":600,"SceneName":"RotorAce","RasterTypeID":3,"RasterName":"checker_blue","RasterSpeed":60})"},
    {"Skyhop", R"({"SceneTime":600,"SceneName":"Skyhop","RasterTypeID":0,"RasterName":"stripes_horizontal_blackandwhite","RasterSpeed":400})"},
    {"RasterPreview sliding", R"({"SceneTime":600,"SceneName":"RasterPreview","RasterTypeID":2,"RasterName":"checker_blue","RasterSpeed":200})"},
    {"RasterPreview spiral", R"({"SceneTime":600,"SceneName":"RasterPreview","RasterTypeID":4,"RasterName":"spiral_blue","RasterSpeed":120})"},
};

}  // namespace bench
