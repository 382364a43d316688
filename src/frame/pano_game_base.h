#pragma once
// The HUD of every game scene: up to five value rows, the training countdown, background music
// and the refresh / back-to-start-panel / music buttons.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class AudioSource;
class Button;
class Text;
class Transform;
}  // namespace engine

/// Scene data of Pano_GameBase: what a copy of it keeps (see engine::Component).
struct Pano_GameBaseData {
    /// The HUD object's own audio source (taken on the first frame).
    engine::Ref<engine::AudioSource> audioSource;
    /// Child "LeftControl": the value rows, child i is row i.
    engine::Ref<engine::Transform> LeftControl;
    /// Child "RightControl": the buttons.
    engine::Ref<engine::Transform> RightControl;
    engine::Ref<engine::Button> Button_Refresh;
    engine::Ref<engine::Button> Button_SetMain;
    engine::Ref<engine::Button> Button_Music;
    /// Row titles, rows 0 to 4 (an entry reads none if the scene lacks that widget).
    std::vector<engine::Ref<engine::Text>> ShowTitleName;
    /// Row values, rows 0 to 4.
    std::vector<engine::Ref<engine::Text>> SetTextName;
    /// Titles of the rows this game shows (scene data); the rows beyond are hidden.
    std::vector<std::string> GameingChooseList;
};

/// HUD panel. Expects the children "LeftControl" (rows "Time", "Score", "Level", "PassScore",
/// "NextLevel" in that order, each with "Text_Title" and a value text) and "RightControl"
/// (buttons "Button_Refresh", "Button_SetMain", "Button_Music"), and an AudioSource on its own
/// object for the music.
class Pano_GameBase : public engine::ComponentWith<Pano_GameBaseData> {
public:
    /// Number of value rows.
    static constexpr int kRows = 5;

    /// True: a freshly loaded game scene waits on its start panel; false: it starts by itself.
    /// Process-wide, kept across scene loads and runs.
    static inline bool IsMain = true;
    /// Seconds collected toward the next countdown tick (the run's clock, TrainingClock, which
    /// carries them across reloads of the scene).
    float Timer = 0.f;

    Pano_GameBase() = default;

    /// Sets the value text of row `index` (0 to 4); other indices and missing widgets are ignored.
    void SetValueText(int index, std::string str);
    /// Ends the training run: logs "Button_Quit" and has VantaOrMove::MoveCommon send the end
    /// message and load "Main".
    void Button_Quit();
    /// Refresh: IsMain false, logs "刷新按钮", reloads the active scene (the game starts by itself).
    void Button_RefreshOnClick();
    /// Back to the start panel: logs "主界面", IsMain true, reloads the active scene.
    void Button_SetMainOnClick();
    /// Plays a random background track "BackgroundMusic/BGM_xx" from its start.
    void Button_MusicOnClick();

    /// Finds the widgets and adds the button listeners.
    void awake() override;
    /// Shows the rows of GameingChooseList, takes the audio source, starts a track.
    void start() override;
    /// The countdown: one tick per whole second of game time since the run's scene started
    /// (TrainingClock), what a frame brings beyond the second carried to the next.
    void update() override;
    /// Removes the button listeners.
    void onDestroy() override;

private:
    // The run this HUD's scene belongs to: a HUD left over from a run that a new configuration
    // replaced counts no more.
    uint64_t run_ = 0;
};
