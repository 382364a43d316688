/*
 * Checks the start panel: its title, the press that starts a game, the automatic start and the
 * shrinking that follows. Recorder components stand in for game managers; they add a routine to
 * the panel's delegate on waking, and each routine appends a name to a shared list, so the list
 * shows which routines ran, how often and in what order. The last test exercises the delegate
 * alone, with an engine of its own.
 */
#include "frame/pano_main_base.h"

#include <gtest/gtest.h>

#include "frame/frame_fixture.h"

namespace {

using frame_test::FrameTest;

/// Stands in for a game manager: adds its start routine to the panel on creation.
class StartRecorder : public engine::Component {
public:
    explicit StartRecorder(std::vector<std::string>* calls = nullptr, std::string name = "game")
        : calls_(calls), name_(std::move(name)) {}
    // Without a panel in the scene nothing is registered, which lets the delegate test add the
    // same component by hand.
    void awake() override {
        if (auto* panel = engine::Engine::current().findObjectOfType<Pano_MainBase>())
            panel->MyDelegate.add(this, &StartRecorder::StartGame);
    }
    void StartGame() {
        if (calls_) calls_->push_back(name_);
    }

private:
    // Borrowed, and may be null, in which case calls go unrecorded. The panel tests point it at a
    // fixture member, which outlives the engine because TearDown destroys the engine first.
    std::vector<std::string>* calls_;
    std::string name_;
};

class StartPanelTest : public FrameTest {
protected:
    // Four of these frames make exactly half a second, so the automatic start can be pinned to a
    // single frame.
    static constexpr double kEighth = 0.125;

    /// "Game": a start panel (title `title`, empty for the default) and `recorders` managers.
    void loadGame(std::string title = {}, int recorders = 1) {
        engine().sceneRegistry().add("Game", [this, title, recorders](engine::Scene& s) {
            engine::GameObject& canvas = frame_test::makeCanvas(s);
            engine::GameObject& panel = frame_test::uiChild(canvas, "Pano_MainBase");
            engine::GameObject& set = frame_test::uiChild(panel, "MainPanelSet");
            frame_test::textChild(set, "Image_Title", "editor title");
            // Centred on the panel's pivot, so that it stays under the pointer while it shrinks.
            auto& start = frame_test::buttonChild(set, "Button_StartGame");
            auto* rect = start.getComponent<engine::RectTransform>();
            rect->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            rect->setSizeAndPosition({100.f, 60.f}, {0.f, 0.f});
            frame_test::uiChild(set, "ChooseManager");
            auto& base = panel.addComponent<Pano_MainBase>();
            // An empty title leaves the component's own default in place, which the title test
            // expects to be "Peepster".
            if (!title.empty()) base.Title = title;
            for (int i = 0; i < recorders; ++i)
                s.createObject("Manager" + std::to_string(i))
                    .addComponent<StartRecorder>(&calls, "game" + std::to_string(i));
        });
        engine().loadSceneAsync("Game", false);
        step(1, kEighth);
    }
    Pano_MainBase& panel() { return *engine().findObjectOfType<Pano_MainBase>(); }
    void press() {
        // The centre is read anew for each press, from the button's current rectangle. The two
        // frames take 0.25 s, so a second press straight after still falls within the shrink.
        const engine::Vec2 at = panel().btu_StartGame->getComponent<engine::RectTransform>()->screenRect().center();
        engine().input().queuePointerDown(at);
        engine().input().queuePointerUp(at);
        step(2, kEighth);
    }

    std::vector<std::string> calls;
};

TEST_F(StartPanelTest, FindsItsWidgetsAndShowsTheTitle) {
    for (const std::string title : {"", "Flapwing"}) {
        loadGame(title);
        ASSERT_NE(panel().Image_Title.get(), nullptr);
        EXPECT_EQ(panel().Image_Title->text(), title.empty() ? "Peepster" : title);
        EXPECT_FALSE(panel().gameObject().find("MainPanelSet/ChooseManager")->activeSelf());
        // One enabling gives one listener; each pass loads a new panel, so the count does not
        // build up across titles.
        EXPECT_EQ(panel().btu_StartGame->listenerCount(), 1u);
    }
}

TEST_F(StartPanelTest, WaitsForThePressWhileIsMain) {
    Pano_GameBase::IsMain = true;
    loadGame();
    // Two seconds, four times the delay of the automatic start, pass without a call while IsMain
    // is true.
    step(16, kEighth);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(panel().transform().localScale(), (engine::Vec3{1, 1, 1}));
    press();
    EXPECT_EQ(calls, (std::vector<std::string>{"game0"}));
}

TEST_F(StartPanelTest, StartsByItselfHalfASecondAfterEnabling) {
    Pano_GameBase::IsMain = false;
    loadGame();  // enabled in this frame
    // These frames reach 0.375 s after enabling, and the single one further down reaches 0.5 s,
    // where the routine runs.
    step(3, kEighth);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(panel().transform().localScale(), (engine::Vec3{1, 1, 1}));
    step(1, kEighth);
    EXPECT_EQ(calls, (std::vector<std::string>{"game0"}));
    // Another 0.75 s outlasts the half-second shrink. The panel ends at zero scale but stays
    // active.
    step(6, kEighth);
    EXPECT_EQ(panel().transform().localScale(), (engine::Vec3{0, 0, 0}));
    EXPECT_TRUE(panel().gameObject().activeSelf());
}

TEST_F(StartPanelTest, EachPressRunsTheRoutinesAgainInRegistrationOrder) {
    loadGame({}, 2);
    press();
    press();  // within the half-second shrink
    EXPECT_EQ(calls, (std::vector<std::string>{"game0", "game1", "game0", "game1"}));
}

TEST_F(StartPanelTest, WithoutRoutinesThePressOnlyShrinks) {
    // With no managers the delegate is empty, so the press must cope with having nothing to call.
    loadGame({}, 0);
    press();
    step(8, kEighth);
    EXPECT_EQ(panel().transform().localScale(), (engine::Vec3{0, 0, 0}));
}

TEST_F(StartPanelTest, EveryReactivationAddsTheListenerAgain) {
    loadGame();
    engine::GameObject& object = panel().gameObject();
    // Enabling adds a listener and disabling takes none away, so one off-and-on leaves two and a
    // single press runs the routine twice.
    object.setActive(false);
    object.setActive(true);
    EXPECT_EQ(panel().btu_StartGame->listenerCount(), 2u);
    press();
    EXPECT_EQ(calls, (std::vector<std::string>{"game0", "game0"}));
}

// Uses no fixture, so it builds its own engine and switches log output off and back on itself.
TEST(MyContinueGameDelegateTest, RunsInOrderAndSkipsRoutinesOfGoneOwners) {
    engine::Log::setStderr(false);
    engine::Engine e;
    e.setRenderingEnabled(false);
    std::vector<std::string> calls;
    e.sceneRegistry().add("S", [&](engine::Scene& s) {
        s.createObject("a").addComponent<StartRecorder>(&calls, "a");
        s.createObject("b").addComponent<StartRecorder>(&calls, "b");
    });
    e.loadSceneAsync("S", false);
    e.step(0.1);
    Pano_MainBase::MyContinueGameDelegate list;
    EXPECT_FALSE(list);
    // The expected order relies on index 0 being "a", the object created first.
    auto recorders = e.findObjectsOfType<StartRecorder>();
    ASSERT_EQ(recorders.size(), 2u);
    list.add(recorders[0], &StartRecorder::StartGame);
    // A plain callable has no owner, so it stays in the list whatever is destroyed.
    list += [&] { calls.push_back("plain"); };
    list.add(recorders[1], &StartRecorder::StartGame);
    list();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "plain", "b"}));
    calls.clear();
    e.destroy(recorders[0]->gameObject());
    // Runs a frame so the destruction takes effect before the list is called again. The entry for
    // "a" is then skipped, while the others keep their order.
    e.step(0.1);
    list();
    EXPECT_EQ(calls, (std::vector<std::string>{"plain", "b"}));
    engine::Log::setStderr(true);
}

}  // namespace
