// The C interface as a host uses it: one module per process, host calls kept until the first
// scene is up, the end message, the host's buffer, create-destroy-create.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/platform/json_limits.h"
#include "engine/render/draw_threads.h"
#include "engine/ui/rect_transform.h"
#include "frame/pano_game_base.h"
#include "frame/static_date.h"
#include "host/module.h"
#include "peepster/peepster.h"

namespace {

// Drives the module's C functions the way an embedding host would and checks what comes back
// through return values, callbacks and buffers. The fixture creates one 640 by 360 module whose
// callbacks write into a shared HostSide, and the tests advance it in fixed steps, because scene
// changes, kept calls and the countdown only show after stepping. HostSide can also call back into
// the module from inside the message callback. Tests that need other settings or several lives are
// plain TESTs with their own module, since a second create fails while one is alive.
constexpr const char* kEnd = "剩余时间为0，游戏结束";
// Fifty steps make one second of module time, so limits such as 5 * 50 below read as seconds,
// whatever the wall clock says.
constexpr double kStep = 1.0 / 50.0;

/// What the host's callbacks received.
struct HostSide {
    std::vector<std::string> messages;
    std::vector<std::string> log;
    /// Set to read the training report as each message arrives (into `reports`).
    peepster_module* module = nullptr;
    // Gains one entry for each message whose report could be read while `module` was set, stored
    // without the terminator.
    std::vector<std::string> reports;

    static void onMessage(void* user, const char* text, size_t length) {
        EXPECT_EQ(std::strlen(text), length);
        auto* host = static_cast<HostSide*>(user);
        host->messages.emplace_back(text, length);
        if (!host->module) return;
        // Sized first, then read, as snprintf is used.
        const int size = peepster_report(host->module, nullptr, 0);
        ASSERT_GT(size, 0);
        std::string report(static_cast<size_t>(size) + 1, '\0');
        ASSERT_EQ(peepster_report(host->module, report.data(), report.size()), size);
        report.pop_back();
        host->reports.push_back(report);
    }
    std::vector<peepster_state> states;
    static void onState(void* user, const peepster_state* state) {
        static_cast<HostSide*>(user)->states.push_back(*state);
    }
    static void onLog(void* user, const char* line, size_t length) {
        static_cast<HostSide*>(user)->log.emplace_back(line, length);
    }
    /// Index of the first log line starting with `prefix`, or -1.
    long logIndex(const std::string& prefix) const {
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i].rfind(prefix, 0) == 0) return static_cast<long>(i);
        return -1;
    }
};

// Pastes the values together without escaping, so `scene` must not hold quotes or backslashes.
// config(2) begins {"SceneTime":2,"SceneName":"RasterPreview" and the raster fields are the same
// in every call.
std::string config(int seconds, const char* scene = "RasterPreview") {
    return R"({"SceneTime":)" + std::to_string(seconds) + R"(,"SceneName":")" + scene +
           R"(","RasterTypeID":2,"RasterName":"thebigsquare_blackandred","RasterSpeed":180})";
}

// Needs a living module, because the buffer is not initialised here. A name longer than 63 bytes
// would come back cut, as the returned length is ignored.
std::string activeScene(peepster_module* m) {
    char buf[64];
    peepster_active_scene(m, buf, sizeof buf);
    return buf;
}

class CApi : public ::testing::Test {
protected:
    void SetUp() override { module_ = create(); }
    // Runs before the fixture's members are destroyed, so host_ is still there if a callback fires
    // during the destroy.
    void TearDown() override { peepster_destroy(module_); }

    peepster_module* create() {
        peepster_config c;
        peepster_config_defaults(&c);
        c.view_width = 640;
        c.view_height = 360;
        c.log_to_stderr = 0;
        c.on_message = &HostSide::onMessage;
        c.on_log = &HostSide::onLog;
        c.on_state = &HostSide::onState;
        c.user_data = &host_;
        return peepster_create(&c);
    }
    void step(int frames) {
        for (int i = 0; i < frames; ++i) ASSERT_EQ(peepster_step(module_, kStep), 0);
    }
    /// Steps until the active scene is `scene`, at most `limit` frames; the frames taken.
    int stepUntilScene(const std::string& scene, int limit) {
        for (int i = 1; i <= limit; ++i) {
            peepster_step(module_, kStep);
            if (activeScene(module_) == scene) return i;
        }
        return -1;
    }

    HostSide host_;
    peepster_module* module_ = nullptr;
};

TEST_F(CApi, MainIsUpAfterTheFirstStep) {
    ASSERT_NE(module_, nullptr);
    EXPECT_EQ(activeScene(module_), "");
    step(1);
    EXPECT_EQ(activeScene(module_), "Main");
}

TEST_F(CApi, SecondCreateFailsWithAClearLogLine) {
    ASSERT_NE(module_, nullptr);
    // The refused create gets the same callbacks as the living module, so its reason is the last
    // line in the shared log.
    EXPECT_EQ(create(), nullptr);
    ASSERT_FALSE(host_.log.empty());
    EXPECT_NE(host_.log.back().find("already lives"), std::string::npos) << host_.log.back();
    // The living module is untouched.
    step(1);
    EXPECT_EQ(activeScene(module_), "Main");
}

TEST_F(CApi, CallsBeforeTheFirstSceneAreKeptAndDeliveredInOrder) {
    // The two durations tell the calls apart: 0 seconds brings out a log line of its own, and 7 is
    // what the countdown must hold if the second call was applied last.
    const std::string first = config(0);
    const std::string second = config(7);
    ASSERT_EQ(peepster_host_call(module_, "GameRoot", "ReceiveGameConfigMessage", first.c_str()),
              0);
    // A null object name reaches the same receiver as "GameRoot", which the log lines checked
    // below confirm.
    ASSERT_EQ(peepster_host_call(module_, nullptr, "ReceiveGameConfigMessage", second.c_str()), 0);
    step(1);  // "Main" comes up after this frame's deliveries: nothing may be lost
    EXPECT_EQ(host_.logIndex("原生传来配置参数:"), -1);
    step(1);
    const long a = host_.logIndex("原生传来配置参数:" + first);
    const long b = host_.logIndex("原生传来配置参数:" + second);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_LT(a, b);
    // The line about 0 seconds must follow the first configuration's arrival line, as it results
    // from handling it.
    EXPECT_GT(host_.logIndex("游戏场景时小于零:0"), a);
    EXPECT_EQ(StaticDate::time, 7);
    EXPECT_GT(stepUntilScene("RasterPreview", 3), 0);
}

TEST_F(CApi, TrainingRunSendsTheEndMessageOnceAndReturnsToMain) {
    const std::string c = config(2);
    peepster_host_call(module_, "GameRoot", "ReceiveGameConfigMessage", c.c_str());
    ASSERT_GT(stepUntilScene("RasterPreview", 5), 0);
    ASSERT_GT(stepUntilScene("Main", 5 * 50), 0);
    step(100);
    EXPECT_EQ(host_.messages, std::vector<std::string>{kEnd});
    EXPECT_EQ(host_.messages[0], PEEPSTER_END_MESSAGE) << "the header's text, byte for byte";
    // Read for the first time with the run's scene gone: the raster's figures are still there.
    std::string report(static_cast<size_t>(peepster_report(module_, nullptr, 0)) + 1, '\0');
    peepster_report(module_, report.data(), report.size());
    const nlohmann::json r = nlohmann::json::parse(report.c_str());
    EXPECT_TRUE(r["ended"]);
    ASSERT_TRUE(r["stimulus"].is_object()) << report;
    EXPECT_GT(r["stimulus"]["periodUnits"].get<double>(), 0.0);
}

TEST_F(CApi, ActiveSceneTruncatesLikeSnprintf) {
    step(1);
    struct Case {
        size_t len;
        const char* text;
    };
    // Five bytes just hold four letters and the terminator, three leave room for "Ma", and one
    // holds the terminator alone. The return value stays 4 in each case, the full length of the
    // name.
    for (const Case& c : {Case{64, "Main"}, Case{5, "Main"}, Case{3, "Ma"}, Case{1, ""}}) {
        char buf[64];
        std::memset(buf, 'x', sizeof buf);
        EXPECT_EQ(peepster_active_scene(module_, buf, c.len), 4);
        EXPECT_STREQ(buf, c.text);
    }
    EXPECT_EQ(peepster_active_scene(module_, nullptr, 0), 4);
}

TEST_F(CApi, ReportIsCompleteWhenTheEndMessageArrives) {
    // From here on every message makes the callback read a report, so it must be set before the
    // run can end.
    host_.module = module_;
    const std::string c = config(2);
    peepster_host_call(module_, "GameRoot", "ReceiveGameConfigMessage", c.c_str());
    ASSERT_GT(stepUntilScene("RasterPreview", 5), 0);
    ASSERT_GT(stepUntilScene("Main", 10 * 50), 0);
    ASSERT_EQ(host_.reports.size(), 1u);
    const nlohmann::json report = nlohmann::json::parse(host_.reports[0]);
    EXPECT_EQ(report["configuration"]["received"], c);
    EXPECT_EQ(report["scene"], "RasterPreview");
    EXPECT_EQ(report["configuredSeconds"], 2);
    EXPECT_TRUE(report["ended"]);
    // The run may overshoot by up to three frames of 0.02 seconds, which gives a range of 2.0 to
    // 2.06.
    EXPECT_GE(report["trainedSeconds"].get<double>(), 2.0);
    EXPECT_LE(report["trainedSeconds"].get<double>(), 2.0 + 3 * kStep);

    // Truncated like snprintf: what fits, terminated, and the full length returned.
    char small[11];
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(peepster_report(module_, small, sizeof small),
              static_cast<int>(host_.reports[0].size()));
    // Eleven bytes hold ten characters and the terminator.
    EXPECT_EQ(std::string(small), host_.reports[0].substr(0, 10));
    EXPECT_EQ(peepster_report(nullptr, small, sizeof small), -1);
}

TEST_F(CApi, RenderRefusesSizesThatOverflow) {
    step(1);
    struct Case {
        int width, height, pitch;
    };
    // None of these may touch the buffer: each is refused before drawing.
    const Case cases[] = {
        {1 << 29, 1, 0},                           // width * 4 overflows an int
        {INT_MAX, 1, 0},   {(1 << 29) - 1, 2, 0},  // a row fits, the buffer does not
        {16, 1 << 28, 64},                         // pitch * height is 2^34
        {16, 2, INT_MAX},  {16, 16, -64},
    };
    uint8_t pixel[4] = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", pitch " +
                     std::to_string(c.pitch));
        EXPECT_EQ(peepster_render(module_, pixel, c.width, c.height, c.pitch), -1);
    }
}

TEST(CApiSetUp, CreateRefusesAFolderWithoutTheAssets) {
    namespace fs = std::filesystem;
    const fs::path empty =
        fs::path(::testing::TempDir()) / ("peepster_no_assets_" + std::to_string(::getpid()));
    fs::create_directories(empty);
    const fs::path file = empty / "a_file";
    std::ofstream(file) << "not a folder";
    const struct {
        std::string folder, why;
    } cases[] = {
        {"/no/such/peepster/assets", "does not exist"},
        {file.string(), "is not a folder"},
        {empty.string(), "holds none of the module's assets"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        HostSide host;
        peepster_config config;
        peepster_config_defaults(&config);
        config.asset_root = c.folder.c_str();
        config.log_to_stderr = 0;
        config.on_log = &HostSide::onLog;
        config.user_data = &host;
        peepster_module* m = peepster_create(&config);
        EXPECT_EQ(m, nullptr);
        peepster_destroy(m);
        ASSERT_EQ(host.log.size(), 1u);
        EXPECT_NE(host.log[0].find("'" + c.folder + "'"), std::string::npos) << host.log[0];
        EXPECT_NE(host.log[0].find(c.why), std::string::npos) << host.log[0];
        EXPECT_FALSE(peepster::Module::alive());
    }
    fs::remove_all(empty);
}

TEST_F(CApi, RenderFillsTheHostBufferAndKeepsItsPadding) {
    step(2);
    // The pitch is 1296 bytes, 1280 of pixels and 16 of padding, so the marker bytes 1280 to 1295
    // of each row must survive.
    constexpr int w = 320, h = 180, pitch = w * 4 + 16;
    std::vector<uint8_t> buffer(static_cast<size_t>(pitch) * h, 0xAB);
    ASSERT_EQ(peepster_render(module_, buffer.data(), w, h, pitch), 0);
    // "Main" lies on a light sky colour: the top-left pixel is light and opaque.
    const uint8_t* p = buffer.data();
    EXPECT_GT(p[0], 150);
    EXPECT_GT(p[2], 200);
    EXPECT_EQ(p[3], 255);
    for (int y = 0; y < h; ++y)
        for (int i = w * 4; i < pitch; ++i)
            ASSERT_EQ(buffer[static_cast<size_t>(y * pitch + i)], 0xAB) << y;
    // The view took the buffer's size.
    EXPECT_EQ(engine::Engine::current().screenWidth(), w);
    EXPECT_EQ(engine::Engine::current().screenHeight(), h);
}

TEST_F(CApi, DrawThreadsGiveTheFrameOfOneThread) {
    peepster_host_call(
        module_, "GameRoot", "ReceiveGameConfigMessage",
        R"({"SceneTime":60,"SceneName":"RasterPreview","RasterTypeID":4,"RasterName":"spiral_blue","RasterSpeed":100})");
    ASSERT_GT(stepUntilScene("RasterPreview", 10), 0);
    step(40);
    constexpr int w = 1280, h = 720;
    std::vector<uint8_t> one(static_cast<size_t>(w) * h * 4), many(one.size(), 0x5A);
    ASSERT_EQ(peepster_render(module_, one.data(), w, h, 0), 0);
    ASSERT_EQ(peepster_render(module_, one.data(), w, h, 0), 0);
    ASSERT_EQ(peepster_set_draw_threads(module_, 4), 0);
    EXPECT_EQ(engine::detail::drawThreads(), 4);
    ASSERT_EQ(peepster_render(module_, many.data(), w, h, 0), 0);
    EXPECT_TRUE(one == many);
    // Back to one: the host that wants a single thread gets exactly that.
    ASSERT_EQ(peepster_set_draw_threads(module_, 1), 0);
    EXPECT_EQ(engine::detail::drawThreads(), 1);
}

// Translucent widgets (the HUD's rows, the start panel's backdrop) over the game leave a frame
// that is opaque all the same: a host may show it as it is, or take it for RGBX.
TEST_F(CApi, RenderedFramesAreOpaqueEverywhere) {
    const std::string c = config(60, "Flapwing");
    peepster_host_call(module_, "GameRoot", "ReceiveGameConfigMessage", c.c_str());
    ASSERT_GT(stepUntilScene("Flapwing", 5), 0);
    step(10);
    constexpr int w = 1080, h = 2340;
    std::vector<uint8_t> buffer(static_cast<size_t>(w) * h * 4, 0);
    ASSERT_EQ(peepster_render(module_, buffer.data(), w, h, 0), 0);
    size_t below = 0;
    for (size_t i = 3; i < buffer.size(); i += 4) below += buffer[i] != 255 ? 1 : 0;
    EXPECT_EQ(below, 0u) << "of " << buffer.size() / 4 << " pixels";
}

// Nothing makes the frame opaque afterwards: every blend over the opaque ground keeps it so.
// Checked in every scene, both kinds of raster motion, at a few sizes (odd ones included).
TEST_F(CApi, EveryScenesFrameIsOpaqueAtEverySize) {
    struct Scene {
        const char* name;
        int rasterKind;
        const char* picture;  // spiral_blackandwhite has see-through texels: the clear shows
    };
    const Scene scenes[] = {{"Main", 0, ""},
                            {"Flapwing", 0, "spiral_blackandwhite"},
                            {"RotorAce", 2, "spiral_blackandwhite"},
                            {"Skyhop", 1, "spiral_blackandwhite"},
                            {"RasterPreview", 1, "spiral_blackandwhite"},
                            {"RasterPreview", 4, "spiral_blackandwhite"},
                            {"RasterPreview", 5, "checker_blue"}};
    const std::pair<int, int> sizes[] = {{1080, 2340}, {1280, 720}, {333, 517}};
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(std::string(scene.name) + " kind " + std::to_string(scene.rasterKind));
        peepster_destroy(module_);
        module_ = create();
        ASSERT_NE(module_, nullptr);
        step(1);
        if (std::string(scene.name) != "Main") {
            const std::string c = R"({"SceneTime":60,"SceneName":")" + std::string(scene.name) +
                                  R"(","RasterTypeID":)" + std::to_string(scene.rasterKind) +
                                  R"(,"RasterName":")" + scene.picture + R"(","RasterSpeed":150})";
            peepster_host_call(module_, "GameRoot", "ReceiveGameConfigMessage", c.c_str());
            ASSERT_GT(stepUntilScene(scene.name, 10), 0);
        }
        step(20);
        for (const auto& [w, h] : sizes) {
            std::vector<uint8_t> buffer(static_cast<size_t>(w) * h * 4, 0);
            ASSERT_EQ(peepster_render(module_, buffer.data(), w, h, 0), 0);
            size_t below = 0;
            for (size_t i = 3; i < buffer.size(); i += 4) below += buffer[i] != 255 ? 1 : 0;
            EXPECT_EQ(below, 0u) << w << "x" << h << ", of " << buffer.size() / 4 << " pixels";
        }
    }
}

// A host follows the run without guessing: which scene, whether the game waits on its start
// panel or is played, the exact time left, and a revision that also shows a reload of the same
// scene (which the active scene's name cannot).
TEST_F(CApi, TheStateShowsTheGameTheTimeLeftAndEveryReload) {
    peepster_state s;
    EXPECT_EQ(peepster_get_state(nullptr, &s), -1);
    EXPECT_EQ(peepster_get_state(module_, nullptr), -1);
    step(1);
    ASSERT_EQ(peepster_get_state(module_, &s), 0);
    EXPECT_STREQ(s.scene, "Main");
    EXPECT_EQ(s.game, PEEPSTER_GAME_NONE);
    EXPECT_EQ(s.run, 0);

    const std::string c = config(30, "Flapwing");
    peepster_host_call(module_, "GameRoot", "ReceiveGameConfigMessage", c.c_str());
    ASSERT_GT(stepUntilScene("Flapwing", 5), 0);
    step(25);
    ASSERT_EQ(peepster_get_state(module_, &s), 0);
    EXPECT_STREQ(s.scene, "Flapwing");
    EXPECT_EQ(s.game, PEEPSTER_GAME_WAITING) << "the start panel waits for its button";
    EXPECT_EQ(s.run, 1);
    EXPECT_NEAR(s.seconds_left + s.trained_seconds, 30.0, 2e-3);
    EXPECT_NEAR(s.trained_seconds, 0.5, 0.03);

    // The start button, as a finger finds it on the screen.
    engine::GameObject* button = engine::Engine::current().findByName("Button_StartGame");
    ASSERT_NE(button, nullptr);
    const engine::Vec2 at = button->getComponent<engine::RectTransform>()->screenRect().center();
    peepster_pointer_down(module_, at.x, 360.f - at.y);
    step(1);
    peepster_pointer_up(module_, at.x, 360.f - at.y);
    step(1);
    ASSERT_EQ(peepster_get_state(module_, &s), 0);
    EXPECT_EQ(s.game, PEEPSTER_GAME_PLAYING);
    const uint64_t playing = s.revision;
    ASSERT_FALSE(host_.states.empty());
    EXPECT_EQ(host_.states.back().revision, playing) << "the callback saw every change";

    // The refresh button reloads the same scene: the name stays, the revision moves on.
    engine::Engine::current().findObjectOfType<Pano_GameBase>()->Button_RefreshOnClick();
    step(2);
    ASSERT_EQ(peepster_get_state(module_, &s), 0);
    EXPECT_STREQ(s.scene, "Flapwing");
    EXPECT_GT(s.revision, playing);
    const size_t callbacks = host_.states.size();
    step(40);  // the reloaded scene starts its game by itself
    ASSERT_EQ(peepster_get_state(module_, &s), 0);
    EXPECT_EQ(s.game, PEEPSTER_GAME_PLAYING);
    EXPECT_GT(host_.states.size(), callbacks);
    for (size_t i = 1; i < host_.states.size(); ++i)
        EXPECT_EQ(host_.states[i].revision, host_.states[i - 1].revision + 1);
}

TEST_F(CApi, PointerUsesTopLeftOrigin) {
    step(1);
    peepster_pointer_down(module_, 10.f, 20.f);
    step(1);
    const engine::Input& input = engine::Engine::current().input();
    EXPECT_TRUE(input.pointerDown());
    // 20 pixels below the top of the 360-pixel view become y = 340 counted from the bottom, while
    // x stays as it is.
    EXPECT_EQ(input.pointerPosition(), (engine::Vec2{10.f, 360.f - 20.f}));
}

TEST_F(CApi, BadArgumentsAreRefused) {
    uint8_t pixel[4];
    EXPECT_EQ(peepster_step(nullptr, kStep), -1);
    EXPECT_EQ(peepster_host_call(nullptr, "GameRoot", "X", ""), -1);
    EXPECT_EQ(peepster_host_call(module_, "GameRoot", nullptr, ""), -1);
    EXPECT_EQ(peepster_render(nullptr, pixel, 1, 1, 0), -1);
    EXPECT_EQ(peepster_render(module_, nullptr, 1, 1, 0), -1);
    EXPECT_EQ(peepster_render(module_, pixel, 0, 1, 0), -1);
    EXPECT_EQ(peepster_render(module_, pixel, 2, 1, 4), -1);  // pitch below width * 4
    EXPECT_EQ(peepster_active_scene(nullptr, nullptr, 0), -1);
    EXPECT_EQ(peepster_set_draw_threads(nullptr, 2), -1);
    EXPECT_EQ(peepster_set_draw_threads(module_, 0), -1);
    peepster_destroy(nullptr);
    peepster_key_down(module_, 11);
    step(1);
}

// A pitch that is no multiple of 4, or a buffer that starts off a 4-byte boundary, draws the
// same pixels as a plain buffer, in every scene, and leaves the padding alone.
TEST_F(CApi, RenderDrawsIntoAnyPitchAndAnyAlignment) {
    for (const char* scene : {"Main", "RasterPreview", "Flapwing", "RotorAce", "Skyhop"}) {
        SCOPED_TRACE(scene);
        if (std::string(scene) != "Main") {
            peepster_host_call(module_, nullptr, "ReceiveGameConfigMessage",
                               config(60, scene).c_str());
            ASSERT_GT(stepUntilScene(scene, 200), 0);
            step(20);
        }
        constexpr int w = 64, h = 64;
        std::vector<uint8_t> plain(static_cast<size_t>(w) * h * 4);
        ASSERT_EQ(peepster_render(module_, plain.data(), w, h, 0), 0);
        for (const int pitch : {257, 258, 259, 263}) {
            for (const size_t shift : {size_t{0}, size_t{1}, size_t{3}}) {
                SCOPED_TRACE("pitch " + std::to_string(pitch) + ", shift " + std::to_string(shift));
                std::vector<uint8_t> buffer(shift + static_cast<size_t>(pitch) * h, 0xAB);
                ASSERT_EQ(peepster_render(module_, buffer.data() + shift, w, h, pitch), 0);
                for (int y = 0; y < h; ++y) {
                    const uint8_t* row = buffer.data() + shift + static_cast<size_t>(y) * pitch;
                    ASSERT_EQ(
                        std::memcmp(row, plain.data() + static_cast<size_t>(y) * w * 4, w * 4), 0)
                        << y;
                    for (int i = w * 4; i < pitch && y + 1 < h; ++i) ASSERT_EQ(row[i], 0xAB) << y;
                }
            }
        }
    }
}

// However wide, flat or tall the screen, the view's sides stay within the largest side, and
// RotorAce lays itself out and draws (it used to make backdrop tiles without bound).
TEST_F(CApi, ScreenSidesAreBoundedWhateverTheHostSends) {
    peepster_host_call(module_, nullptr, "ReceiveGameConfigMessage",
                       config(60, "RotorAce").c_str());
    ASSERT_GT(stepUntilScene("RotorAce", 200), 0);
    const struct {
        int width, height, wantWidth, wantHeight;
    } cases[] = {
        {INT_MAX, 44, peepster::kMaxScreenSide, 44},
        {44, INT_MAX, 44, peepster::kMaxScreenSide},
        {INT_MIN, -5, 1, 1},
        {peepster::kMaxScreenSide + 1, 1, peepster::kMaxScreenSide, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        peepster_set_screen(module_, c.width, c.height, 0);
        EXPECT_EQ(engine::Engine::current().screenWidth(), c.wantWidth);
        EXPECT_EQ(engine::Engine::current().screenHeight(), c.wantHeight);
        step(3);
    }
    uint8_t pixel[4] = {};
    EXPECT_EQ(peepster_render(module_, pixel, peepster::kMaxScreenSide + 1, 1, 0), -1);
    std::vector<uint8_t> flat(static_cast<size_t>(peepster::kMaxScreenSide) * 4 * 2);
    EXPECT_EQ(peepster_render(module_, flat.data(), peepster::kMaxScreenSide, 2, 0), 0);
    EXPECT_EQ(activeScene(module_), "RotorAce");
}

// Host calls: a text over the limit is refused at once, one nested too deep when it is
// delivered; both with a log line, and the module goes on.
TEST_F(CApi, HostCallsBeyondTheLimitsAreRefused) {
    step(1);
    const std::string big(engine::kMaxJsonMessage + 1, ' ');
    EXPECT_EQ(peepster_host_call(module_, nullptr, "ReceiveGameConfigMessage", big.c_str()), -1);
    EXPECT_GE(host_.logIndex("peepster: host call refused"), 0);
    const std::string deep(140000, '[');
    for (const std::string& arg : {deep, "{\"SceneTime\":" + std::string(65, '[') + "}"})
        EXPECT_EQ(peepster_host_call(module_, nullptr, "ReceiveGameConfigMessage", arg.c_str()), 0);
    step(2);
    long refused = 0;
    for (const std::string& line : host_.log)
        refused += line.find("nested deeper than 64 levels") != std::string::npos;
    EXPECT_EQ(refused, 2);
    EXPECT_EQ(peepster_host_call(module_, nullptr, "ReceiveGameConfigMessage", config(5).c_str()),
              0);
    EXPECT_GT(stepUntilScene("RasterPreview", 100), 0);
}

TEST(CApiLife, CreateDestroyCreateStartsClean) {
    // Taken before the first create, so an engine object left over from any life shows as a higher
    // count after its destroy.
    const size_t objectsBefore = engine::detail::ObjectTable::liveCount();
    HostSide host;
    peepster_config c;
    peepster_config_defaults(&c);
    c.log_to_stderr = 0;
    c.on_message = &HostSide::onMessage;
    c.user_data = &host;

    for (int life = 0; life < 3; ++life) {
        SCOPED_TRACE(life);
        peepster_module* m = peepster_create(&c);
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(peepster::Module::alive());
        // Every life starts from the first state, whatever the last one left behind.
        EXPECT_EQ(StaticDate::time, 60);
        EXPECT_FALSE(StaticDate::receiveLocalData);
        EXPECT_TRUE(Pano_GameBase::IsMain);

        const std::string json = config(1);
        peepster_host_call(m, nullptr, "ReceiveGameConfigMessage", json.c_str());
        // 150 frames are three seconds, enough for the one-second run to end and "Main" to come
        // back.
        for (int i = 0; i < 150; ++i) peepster_step(m, kStep);
        // Dirty the process-wide state: countdown spent, a configuration kept, refresh pressed.
        Pano_GameBase::IsMain = false;
        EXPECT_EQ(activeScene(m), "Main");
        EXPECT_LE(StaticDate::time, 0);
        peepster_destroy(m);
        EXPECT_FALSE(peepster::Module::alive());
        EXPECT_EQ(engine::Engine::currentOrNull(), nullptr);
        EXPECT_EQ(engine::detail::ObjectTable::liveCount(), objectsBefore);
    }
    // The host outlives all three modules, so exactly one end message from each life must have
    // gathered here.
    EXPECT_EQ(host.messages, std::vector<std::string>(3, kEnd));
}

}  // namespace
