/*
 * Runs the side panels of a game scene: value rows on the left, buttons on the right, and the
 * countdown that ends the training run. Widgets are looked up once in awake and kept as references
 * that are tested before use, so a scene lacking one still works. After that, start fills the
 * rows, begins the music and notes which run the scene belongs to, and update takes one off the
 * shared StaticDate::time for each tick due. Refresh and back-to-start both reload the scene and
 * differ only in the log line and the static IsMain they leave for the next start panel.
 */
#include "frame/pano_game_base.h"

#include <array>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "frame/static_date.h"
#include "frame/training_clock.h"
#include "frame/training_report.h"
#include "frame/vanta_or_move.h"
#include "resources/resource_manager.h"

namespace {

struct RowPaths {
    const char* title;
    const char* value;
};

// Row i is child i of "LeftControl"; the paths are relative to it.
constexpr std::array<RowPaths, Pano_GameBase::kRows> kRowPaths = {{
    {"Time/Text_Title", "Time/Text_Time"},
    {"Score/Text_Title", "Score/Text_Score"},
    {"Level/Text_Title", "Level/Text_Level"},
    {"PassScore/Text_Title", "PassScore/Text_PassScore"},
    {"NextLevel/Text_Title", "NextLevel/Text_NextLevel"},
}};

// Null when the parent, the object or its Text is missing, so awake can call it without checking
// that LeftControl was found.
engine::Text* textAt(engine::GameObject* parent, const char* path) {
    engine::GameObject* o = parent ? parent->find(path) : nullptr;
    return o ? o->getComponent<engine::Text>() : nullptr;
}

engine::Button* buttonAt(engine::GameObject* parent, const char* name) {
    engine::GameObject* o = parent ? parent->findChild(name) : nullptr;
    return o ? o->getComponent<engine::Button>() : nullptr;
}

void reloadActiveScene() {
    engine::Engine& engine = engine::Engine::current();
    Singleton<ResourceManager>::GetInstance()._resourceLoader.LoadSceneAsync(engine.activeSceneName(), false);
}

}  // namespace

void Pano_GameBase::awake() {
    engine::GameObject* left = gameObject().findChild("LeftControl");
    engine::GameObject* right = gameObject().findChild("RightControl");
    LeftControl = left ? &left->transform() : nullptr;
    RightControl = right ? &right->transform() : nullptr;

    // An entry is added for each row even when its widget is missing, so that list index and row
    // number stay equal; clearing first keeps that true if the lists already held entries.
    ShowTitleName.clear();
    SetTextName.clear();
    for (const RowPaths& row : kRowPaths) {
        ShowTitleName.emplace_back(textAt(left, row.title));
        SetTextName.emplace_back(textAt(left, row.value));
    }

    Button_Refresh = buttonAt(right, "Button_Refresh");
    Button_SetMain = buttonAt(right, "Button_SetMain");
    Button_Music = buttonAt(right, "Button_Music");
    if (engine::Button* b = Button_Refresh.get()) b->addListener(this, &Pano_GameBase::Button_RefreshOnClick);
    if (engine::Button* b = Button_SetMain.get()) b->addListener(this, &Pano_GameBase::Button_SetMainOnClick);
    if (engine::Button* b = Button_Music.get()) b->addListener(this, &Pano_GameBase::Button_MusicOnClick);
}

void Pano_GameBase::start() {
    engine::GameObject* left = LeftControl ? &LeftControl->gameObject() : nullptr;
    // With three titles, rows 0 to 2 are shown and rows 3 and 4 hidden; titles past the fifth are
    // ignored. Indexing ShowTitleName unchecked relies on awake having added kRows entries.
    for (int i = 0; i < kRows; ++i) {
        const auto row = static_cast<size_t>(i);
        engine::GameObject* rowObject = left ? left->child(row) : nullptr;
        if (row < GameingChooseList.size()) {
            if (engine::Text* title = ShowTitleName[row].get()) title->setText(GameingChooseList[row]);
            if (rowObject) rowObject->setActive(true);
        } else if (rowObject) {
            rowObject->setActive(false);
        }
    }
    audioSource = getComponent<engine::AudioSource>();
    // Needs audioSource set first: without one it returns and no track starts.
    Button_MusicOnClick();
    run_ = TrainingClock::Run();
    // The countdown starts with this frame, and so does the run's clock in the report.
    TrainingReport::SceneStarted();
}

void Pano_GameBase::update() {
    // The run's clock, not this HUD's own: the part of a second collected before a reload of
    // the scene counts toward the next tick, and so does what a frame brings beyond a second.
    const bool tick = TrainingClock::TickDue(engine::Engine::current(), run_);
    // Copied before the early return, so Timer follows the clock on frames without a tick as well.
    Timer = static_cast<float>(TrainingClock::Collected());
    if (!tick) return;
    StaticDate::time -= 1;
    // A tick that takes the time from 1 to 0 ends the run at once; the row below is still written
    // afterwards.
    if (StaticDate::time <= 0) {
        engine::log(std::string(VantaOrMove::kEndMessage));
        Button_Quit();
    }
    SetValueText(0, StaticDate::GetSecondTrianTime());
}

void Pano_GameBase::onDestroy() {
    // These must be the same object and method pairs that awake added.
    if (engine::Button* b = Button_Refresh.get()) b->removeListener(this, &Pano_GameBase::Button_RefreshOnClick);
    if (engine::Button* b = Button_SetMain.get()) b->removeListener(this, &Pano_GameBase::Button_SetMainOnClick);
    if (engine::Button* b = Button_Music.get()) b->removeListener(this, &Pano_GameBase::Button_MusicOnClick);
}

void Pano_GameBase::SetValueText(int index, std::string str) {
    if (index < 0) {
        // A row below 0 is a caller's mistake worth a line; rows above 4 are silently none.
        engine::log("SetValueText: index " + std::to_string(index) + " is out of range (0 to 4)");
        return;
    }
    if (index >= kRows) return;
    const auto row = static_cast<size_t>(index);
    // Covers a call made before awake has filled the list.
    if (row >= SetTextName.size()) return;
    if (engine::Text* value = SetTextName[row].get()) value->setText(std::move(str));
}

void Pano_GameBase::Button_Quit() {
    engine::log("Button_Quit");
    // Static on purpose: the registered receiver may belong to a scene that is already gone.
    VantaOrMove::MoveCommon(VantaOrMove::kEndMessage);
}

void Pano_GameBase::Button_RefreshOnClick() {
    // Must be set before the reload: Pano_MainBase::onEnable reads it in the new scene and, when
    // false, schedules the start itself.
    IsMain = false;
    engine::log("刷新按钮");
    TrainingReport::GameEnded(GameOutcome::Refreshed);
    reloadActiveScene();
}

void Pano_GameBase::Button_SetMainOnClick() {
    engine::log("主界面");
    IsMain = true;
    TrainingReport::GameEnded(GameOutcome::Refreshed);
    reloadActiveScene();
}

void Pano_GameBase::Button_MusicOnClick() {
    engine::AudioSource* source = audioSource.get();
    if (!source) return;
    source->clip = Singleton<ResourceManager>::GetInstance().loadResource<engine::AudioClip>(
        "BackgroundMusic/" + StaticDate::GetBackgroundMusicDicRandName());
    source->play();
}
