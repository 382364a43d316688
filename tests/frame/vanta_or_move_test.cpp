#include "frame/vanta_or_move.h"

#include <gtest/gtest.h>

#include "frame/frame_fixture.h"
#include "frame/log_line.h"

namespace {

using frame_test::FrameTest;

class VantaOrMoveTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame_test::registerScenes(engine());
        loadNow("Main");
    }
    int endMessages() {
        int n = 0;
        for (const auto& m : engine().host().sent()) n += m == VantaOrMove::kEndMessage;
        return n;
    }
};

/// Counts its wake-ups.
class WakeProbe : public engine::Component {
public:
    void awake() override { ++woken; }
    static inline int woken = 0;
};

TEST_F(VantaOrMoveTest, FirstReceiverIsPersistentAndTheRestOfMainStillWakes) {
    // "Main" again, with a probe on a root after the receiver's: the receiver leaves the scene
    // while the scene is waking, which must not make the engine skip the root behind it.
    WakeProbe::woken = 0;
    makeEngine({});
    engine().sceneRegistry().add("MainProbe", [](engine::Scene& s) {
        s.createObject("VantaOrMove").addComponent<VantaOrMove>();
        s.createObject("Probe").addComponent<WakeProbe>();
        s.createObject("Probe2").addComponent<WakeProbe>();
    });
    loadNow("MainProbe");
    EXPECT_EQ(WakeProbe::woken, 2);
    auto* receiver = engine().findObjectOfType<VantaOrMove>();
    ASSERT_NE(receiver, nullptr);
    EXPECT_TRUE(engine().isPersistent(receiver->gameObject()));
    EXPECT_EQ(SceneSingleton<VantaOrMove>::Instance().get(), receiver);
}

TEST_F(VantaOrMoveTest, ValidConfigurationSetsTimeAndLoadsTheScene) {
    engine::LogCapture log;
    const std::string json = frame_test::configJson(110);
    frame_test::postConfig(engine(), json);
    step();  // delivered
    EXPECT_TRUE(log.has("原生传来配置参数:" + json));
    EXPECT_EQ(StaticDate::time, 110);
    step();  // activated
    EXPECT_EQ(engine().activeSceneName(), "Flapwing");
    // The receiver came along; the time row shows the countdown after one second.
    EXPECT_NE(engine().findObjectOfType<VantaOrMove>(), nullptr);
    step(4);
    ASSERT_NE(frame_test::hudValue(engine(), 0), nullptr);
    EXPECT_EQ(frame_test::hudValue(engine(), 0)->text(), "01:49");
}

TEST_F(VantaOrMoveTest, NonPositiveSceneTimeIsLoggedAndChangesNothing) {
    for (int sceneTime : {0, -5}) {
        SCOPED_TRACE(sceneTime);
        StaticDate::time = 33;
        engine::LogCapture log;
        frame_test::postConfig(engine(), frame_test::configJson(sceneTime));
        step(3);
        EXPECT_TRUE(log.has("游戏场景时小于零:" + std::to_string(sceneTime)));
        EXPECT_EQ(StaticDate::time, 60);
        ASSERT_TRUE(StaticDate::receiveLocalData.has_value());
        EXPECT_EQ(StaticDate::receiveLocalData->SceneTime, sceneTime);
        EXPECT_EQ(engine().activeSceneName(), "Main");
    }
}

TEST_F(VantaOrMoveTest, TextThatDoesNotParseLoadsNothing) {
    frame_test::postConfig(engine(), "{\"SceneTime\": 30,");
    step(3);
    EXPECT_FALSE(StaticDate::receiveLocalData.has_value());
    EXPECT_EQ(StaticDate::time, 60);
    EXPECT_EQ(engine().activeSceneName(), "Main");
}

TEST_F(VantaOrMoveTest, UnknownSceneIsLoggedAndStays) {
    engine::LogCapture log;
    frame_test::postConfig(engine(), frame_test::configJson(45, "NoSuchGame"));
    step(3);
    EXPECT_TRUE(log.has("场景不存在: NoSuchGame"));
    EXPECT_EQ(engine().activeSceneName(), "Main");
    // The countdown keeps what the receive steps set.
    EXPECT_EQ(StaticDate::time, 45);
}

TEST_F(VantaOrMoveTest, ReceivedTextIsLoggedAsSentSaveControlCharacters) {
    struct Case {
        std::string sent, logged;
    };
    const std::vector<Case> cases = {
        // What hosts' JSON writers produce stays exactly as it came: escapes, spaces, Chinese.
        {R"({ "SceneTime": 5, "SceneName": "Fl\u0061pwing", "RasterName": "a\\b 中文" })",
         R"({ "SceneTime": 5, "SceneName": "Fl\u0061pwing", "RasterName": "a\\b 中文" })"},
        // Only what would break the log into lines is written out.
        {"{\"SceneTime\":\n 5,\r\"SceneName\":\"Flap\x01wing\"}\n",
         "{\"SceneTime\":\\n 5,\\r\"SceneName\":\"Flap\\x01wing\"}\\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        engine::LogCapture log;
        frame_test::postConfig(engine(), c.sent);
        step();
        EXPECT_TRUE(log.has("原生传来配置参数:" + c.logged)) << log.lines().front();
        for (const auto& line : log.lines()) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
}

TEST_F(VantaOrMoveTest, SecondConfigurationInARowWins) {
    frame_test::postConfig(engine(), frame_test::configJson(110, "Flapwing", 1, "a_blue", 100));
    frame_test::postConfig(engine(), frame_test::configJson(70, "Skyhop", 4, "b_green", 20));
    step(2);
    EXPECT_EQ(StaticDate::time, 70);
    ASSERT_TRUE(StaticDate::receiveLocalData.has_value());
    EXPECT_EQ(StaticDate::receiveLocalData->RasterTypeID, 4);
    EXPECT_EQ(StaticDate::receiveLocalData->RasterName, "b_green");
    EXPECT_FLOAT_EQ(StaticDate::receiveLocalData->RasterSpeed, 20.f);
    // Both loads were asked for in that order; the later one is the scene that stays, and its
    // raster runs as the second configuration says.
    step();
    EXPECT_EQ(engine().activeSceneName(), "Skyhop");
    auto* raster = engine().findObjectOfType<BackgroundRunning>();
    ASSERT_NE(raster, nullptr);
    EXPECT_EQ(raster->gType, BGType::Forward);
    EXPECT_FLOAT_EQ(raster->BGSpeed, 220.f);
    EXPECT_EQ(raster->TextureName, "b_green");
}

// A scene gets the configuration when it is built: one that parses but starts no run (SceneTime
// 0) becomes the run's configuration without touching the running raster; the next load of the
// scene (a restart after a game) builds its raster with it.
TEST_F(VantaOrMoveTest, AConfigurationTakesEffectAtTheNextSceneLoad) {
    frame_test::postConfig(engine(), frame_test::configJson(100, "Flapwing", 1, "a_blue", 100));
    step(2);
    ASSERT_EQ(engine().activeSceneName(), "Flapwing");
    frame_test::postConfig(engine(), frame_test::configJson(0, "Flapwing", 4, "b_green", 20));
    step();
    ASSERT_TRUE(StaticDate::receiveLocalData.has_value());
    EXPECT_EQ(StaticDate::receiveLocalData->RasterName, "b_green");
    const BackgroundRunning* raster = engine().findObjectOfType<BackgroundRunning>();
    ASSERT_NE(raster, nullptr);
    EXPECT_EQ(raster->gType, BGType::Down);
    EXPECT_EQ(raster->TextureName, "a_blue");
    EXPECT_FLOAT_EQ(raster->BGSpeed, 300.f);

    Singleton<ResourceManager>::GetInstance()._resourceLoader.LoadSceneAsync("Flapwing", false);
    step(2);
    raster = engine().findObjectOfType<BackgroundRunning>();
    ASSERT_NE(raster, nullptr);
    EXPECT_EQ(raster->gType, BGType::Forward);
    EXPECT_EQ(raster->TextureName, "b_green");
    EXPECT_FLOAT_EQ(raster->BGSpeed, 220.f);
}

TEST_F(VantaOrMoveTest, SameSceneConfiguredAgainRestartsTheCountdown) {
    frame_test::postConfig(engine(), frame_test::configJson(100));
    step(2);
    step(12);  // three ticks
    EXPECT_EQ(StaticDate::time, 97);
    engine::Ref<Pano_GameBase> firstHud = engine().findObjectOfType<Pano_GameBase>();
    frame_test::postConfig(engine(), frame_test::configJson(100));
    step(2);
    EXPECT_EQ(engine().activeSceneName(), "Flapwing");
    EXPECT_TRUE(firstHud.destroyed());  // the scene was loaded again, not kept
    EXPECT_NE(engine().findObjectOfType<Pano_GameBase>(), nullptr);
    EXPECT_EQ(StaticDate::time, 100);
    step(4);
    EXPECT_EQ(StaticDate::time, 99);
}

TEST_F(VantaOrMoveTest, MoveCommonSendsTheMessageThenLoadsMain) {
    frame_test::postConfig(engine(), frame_test::configJson(100));
    step(2);
    ASSERT_EQ(engine().activeSceneName(), "Flapwing");
    VantaOrMove::MoveCommon("bye");
    ASSERT_EQ(engine().host().sent().size(), 1u);
    EXPECT_EQ(engine().host().sent().back(), "bye");
    step();
    EXPECT_EQ(engine().activeSceneName(), "Main");
}

// The road a training run takes twice: the second "Main" makes a second, non-persistent receiver
// that becomes the registered instance; loading the game scene destroys it, and the HUD still
// ends the run through it.
TEST_F(VantaOrMoveTest, EndOfRunWorksThroughAReceiverWhoseObjectIsGone) {
    frame_test::postConfig(engine(), frame_test::configJson(100));
    step(2);
    VantaOrMove::MoveCommon(VantaOrMove::kEndMessage);
    step();
    ASSERT_EQ(engine().activeSceneName(), "Main");
    ASSERT_EQ(engine().findObjectsOfType<VantaOrMove>().size(), 2u);
    VantaOrMove* second = SceneSingleton<VantaOrMove>::Instance().get();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(engine().isPersistent(second->gameObject()));

    frame_test::postConfig(engine(), frame_test::configJson(1));
    step(2);
    ASSERT_EQ(engine().activeSceneName(), "Flapwing");
    EXPECT_TRUE(SceneSingleton<VantaOrMove>::Instance().destroyed());

    step(4);  // the one tick ends the run
    EXPECT_EQ(endMessages(), 2);
    step();
    EXPECT_EQ(engine().activeSceneName(), "Main");
}

TEST_F(VantaOrMoveTest, BackInMainBothReceiversReactToDebugKeys) {
    frame_test::postConfig(engine(), frame_test::configJson(100));
    step(2);
    VantaOrMove::MoveCommon(VantaOrMove::kEndMessage);
    step();
    ASSERT_EQ(engine().findObjectsOfType<VantaOrMove>().size(), 2u);
    const int before = endMessages();
    engine().input().queueKeyDown(1);
    step();
    EXPECT_EQ(endMessages() - before, 2);
}

TEST_F(VantaOrMoveTest, DebugKeyTwoStartsTheSampleRun) {
    engine().input().queueKeyDown(2);
    step(2);
    EXPECT_EQ(engine().activeSceneName(), "Flapwing");
    EXPECT_EQ(StaticDate::time, 110);
    ASSERT_TRUE(StaticDate::receiveLocalData.has_value());
    EXPECT_EQ(*StaticDate::receiveLocalData, VantaOrMove::SampleConfig());
}

TEST_F(VantaOrMoveTest, LoadTextRevealsTheLoadingTextOverAndOver) {
    auto* receiver = engine().findObjectOfType<VantaOrMove>();
    ASSERT_NE(receiver, nullptr);
    engine::Text* text = receiver->LoadText.get();
    ASSERT_NE(text, nullptr);
    // Over 3 s with the default ease-out: at 1 s (frame 4, the loading frame included), 3 of the
    // 6 code points are shown, followed by the rest of the old text; near the end, all of it and
    // nothing of the longer old text; then it starts again from the old text.
    std::string atOneSecond;
    bool sawFull = false;
    for (int frame = 2; frame <= 16; ++frame) {
        step(1);
        if (frame == 4) atOneSecond = text->text();
        sawFull = sawFull || text->text() == VantaOrMove::kLoadingText;
    }
    EXPECT_EQ(atOneSecond, "加载中ding");
    EXPECT_TRUE(sawFull);
    EXPECT_EQ(text->text(), "加载中ding");  // 4 s: one second into the second loop
}

TEST(OneLogLineTest, EscapesWhatWouldBreakTheLine) {
    // OneLogLine can be read back (back-slashes doubled); ControlsEscaped keeps everything else.
    struct Case {
        std::string in, oneLine, controls;
    };
    const std::vector<Case> cases = {
        {"plain {\"a\":1}", "plain {\"a\":1}", "plain {\"a\":1}"},
        {"中文配置", "中文配置", "中文配置"},
        {"a\nb\r\tc", "a\\nb\\r\\tc", "a\\nb\\r\\tc"},
        {"back\\slash \\u4e2d", "back\\\\slash \\\\u4e2d", "back\\slash \\u4e2d"},
        {std::string("nul\0x", 5), "nul\\x00x", "nul\\x00x"},
        {"\x7f", "\\x7F", "\\x7F"},
        {"\xff\xfe", "\\xFF\\xFE", "\\xFF\\xFE"},                // not UTF-8
        {"\xe4\xb8", "\\xE4\\xB8", "\\xE4\\xB8"},                // cut sequence
        {"\xc0\xaf", "\\xC0\\xAF", "\\xC0\\xAF"},                // overlong '/'
        {"\xed\xa0\x80", "\\xED\\xA0\\x80", "\\xED\\xA0\\x80"},  // surrogate
        {"\xc2\x85", "\\xC2\\x85", "\\xC2\\x85"},                // NEL
        {"\xe2\x80\xa8", "\\xE2\\x80\\xA8", "\\xE2\\x80\\xA8"},  // line separator
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OneLogLine(c.in), c.oneLine) << c.oneLine;
        EXPECT_EQ(ControlsEscaped(c.in), c.controls) << c.controls;
    }
}

}  // namespace
