// The training report's record of a run: which calls count, how games open and close, what the
// JSON holds. The frame's and the games' calls are made here as they make them.

#include "frame/training_report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "frame/frame_fixture.h"

namespace {

using nlohmann::json;

class TrainingReportTest : public frame_test::FrameTest {
protected:
    static ReceiveLocalData record(int seconds = 60) {
        ReceiveLocalData r;
        r.SceneTime = seconds;
        r.SceneName = "Flapwing";
        r.RasterTypeID = 2;
        r.RasterName = "blockette_stripes_blue";
        r.RasterSpeed = 180.f;
        return r;
    }
    /// Starts a run whose scene comes up now; the clock is the engine's.
    void startRun(std::string_view received = R"({"SceneTime":60})") {
        TrainingReport::RunStarted(received, record());
        TrainingReport::SceneStarted();
    }
    static json report() { return json::parse(TrainingReport::ToJson()); }
};

TEST_F(TrainingReportTest, WithoutARunEverythingIsEmptyAndCallsAreIgnored) {
    TrainingReport::GameStarted();
    TrainingReport::GameScore(5);
    TrainingReport::GameEnded(GameOutcome::Died);
    TrainingReport::RunEnded();
    EXPECT_FALSE(TrainingReport::HasRun());
    EXPECT_EQ(report(), json::parse(R"({"configuration":null,"stimulus":null,"scene":null,
                                        "configuredSeconds":0,"trainedSeconds":0,"ended":false,
                                        "games":[]})"));
}

TEST_F(TrainingReportTest, GamesOpenAndCloseOnceEachAndTheEndClosesTheLast) {
    startRun();
    step(2);
    TrainingReport::GameStarted();
    TrainingReport::GameLevel(3);
    TrainingReport::GameScore(4);
    step(8);
    TrainingReport::GameEnded(GameOutcome::Died);
    TrainingReport::GameEnded(GameOutcome::Won);  // a game ends once
    TrainingReport::GameScore(99);                // and keeps its score
    TrainingReport::GameStarted();
    TrainingReport::GameScore(2);
    step(4);
    TrainingReport::GameStarted();  // started again while open: the open one was cut short
    step(2);
    TrainingReport::RunEnded();
    TrainingReport::GameStarted();  // after the end nothing changes
    TrainingReport::RunEnded();

    const json r = report();
    EXPECT_TRUE(r["ended"]);
    EXPECT_DOUBLE_EQ(r["trainedSeconds"].get<double>(), 4.0);
    const json expected = json::parse(R"([
        {"startedAt":0.5,"endedAt":2.5,"score":4,"level":3,"outcome":"died"},
        {"startedAt":2.5,"endedAt":3.5,"score":2,"outcome":"refreshed"},
        {"startedAt":3.5,"endedAt":4.0,"score":0,"outcome":"training ended"}])");
    EXPECT_EQ(r["games"], expected) << r.dump(2);
}

TEST_F(TrainingReportTest, ARunInProgressShowsItsTimeSoFarAndTheOpenGame) {
    startRun();
    TrainingReport::GameStarted();
    step(6);
    const json r = report();
    EXPECT_FALSE(r["ended"]);
    EXPECT_DOUBLE_EQ(r["trainedSeconds"].get<double>(), 1.5);
    ASSERT_EQ(r["games"].size(), 1u);
    EXPECT_TRUE(r["games"][0]["endedAt"].is_null());
    EXPECT_EQ(r["games"][0]["outcome"], "playing");
}

// Through the frame: the receiver starts the run, the raster background says what is in force,
// and the figures of its picture are measured.
TEST_F(TrainingReportTest, ConfigurationAsReceivedAndAsInForce) {
    frame_test::registerScenes(engine());
    loadNow("Main");
    // Received text is kept byte for byte, escapes and all.
    const std::string received =
        R"({"SceneTime":60, "SceneName":"Flapwing", "RasterTypeID":2, "RasterName":"\u0062lockette_stripes_blue", "RasterSpeed":180})";
    frame_test::postConfig(engine(), received);
    step();  // delivered: the run is on, its scene not up yet
    json r = report();
    EXPECT_EQ(r["configuration"]["received"], received);
    EXPECT_TRUE(r["configuration"]["inForce"]["RasterTypeID"].is_null())
        << "the raster is not in force before the raster background checked it";
    EXPECT_TRUE(r["stimulus"].is_null());
    step(2);
    ASSERT_EQ(engine().activeSceneName(), "Flapwing");
    r = report();
    EXPECT_EQ(r["scene"], "Flapwing");
    EXPECT_EQ(r["configuredSeconds"], 60);
    EXPECT_EQ(r["configuration"]["inForce"],
              json::parse(R"({"SceneTime":60,"SceneName":"Flapwing","RasterTypeID":2,
                              "RasterName":"stripes_blue","blockette":true,"RasterSpeed":180.0,
                              "speedInForce":380.0})"));
    const json& stimulus = r["stimulus"];
    ASSERT_TRUE(stimulus.is_object()) << r.dump(2);
    const double period = stimulus["periodUnits"].get<double>();
    EXPECT_GT(period, 0.0);
    EXPECT_NEAR(stimulus["temporalHz"].get<double>(), 380.0 / period, 1e-3);
    EXPECT_EQ(stimulus["aboveFlashGuideline"], 380.0 / period > 3.0);
}

TEST_F(TrainingReportTest, ANewRunStartsAFreshReport) {
    startRun();
    TrainingReport::GameStarted();
    TrainingReport::RunEnded();
    TrainingReport::RunStarted(R"({"SceneTime":5})", record(5));
    const json r = report();
    EXPECT_FALSE(r["ended"]);
    EXPECT_EQ(r["configuredSeconds"], 5);
    EXPECT_TRUE(r["games"].empty());
    EXPECT_DOUBLE_EQ(r["trainedSeconds"].get<double>(), 0.0) << "its scene is not up yet";
}

// Text from the host that is not UTF-8 still gives a report that parses, and every value in it
// is the one written: each broken byte becomes U+FFFD ("\uFFFD" here), and what stands around it,
// a whole Chinese letter and the ASCII after a cut-off sequence included, is kept.
TEST_F(TrainingReportTest, TextThatIsNotUtf8StillGivesAReadableReportOfTheValuesWritten) {
    ReceiveLocalData r = record(45);
    r.SceneName = "Fl\xff" "ap";
    TrainingReport::RunStarted("{\"SceneName\":\"\xe6\x9d\xa1\xfe\xe6\x9d\"}x", r);
    TrainingReport::SceneStarted();
    TrainingReport::GameStarted();
    TrainingReport::GameScore(7);
    step(2);
    TrainingReport::RunEnded();
    json doc;
    ASSERT_NO_THROW(doc = report());
    EXPECT_EQ(doc["configuration"]["received"], "{\"SceneName\":\"条\uFFFD\uFFFD\"}x");
    EXPECT_EQ(doc["configuration"]["inForce"]["SceneName"], "Fl\uFFFDap");
    EXPECT_EQ(doc["configuration"]["inForce"]["SceneTime"], 45);
    EXPECT_EQ(doc["scene"], "Fl\uFFFDap");
    EXPECT_EQ(doc["configuredSeconds"], 45);
    EXPECT_TRUE(doc["ended"]);
    EXPECT_DOUBLE_EQ(doc["trainedSeconds"].get<double>(), 0.5);
    ASSERT_EQ(doc["games"].size(), 1u);
    EXPECT_EQ(doc["games"][0]["score"], 7);
    EXPECT_EQ(doc["games"][0]["outcome"], "training ended");
}

}  // namespace
