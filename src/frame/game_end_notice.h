#pragma once
// The end of a game, seen: a short notice ("胜利!" when the game was won, "再来一次" when it was
// lost) over the game for the moments before its scene reloads, so that a player knows what
// happened before the start panel comes back.

#include <string>

#include "engine/core/ref.h"
#include "engine/core/singleton.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

/// Scene data of GameEndNotice: what a copy of it keeps (see engine::Component).
struct GameEndNoticeData {
    /// The text shown after a won game and after a lost one, in the game's language.
    std::string wonText = "胜利!";
    std::string lostText = "再来一次";
    /// The notice: a plate with the text on it, inactive until a game ends.
    engine::Ref<engine::GameObject> plate;
    engine::Ref<engine::Text> text;
};

/// One per game scene (scene data: the frame builds it). Reach it through Show().
class GameEndNotice
    : public engine::ComponentWith<GameEndNoticeData, SceneSingleton<GameEndNotice>> {
public:

    /// Shows the scene's notice for a won or a lost game (nothing without one). It stays until
    /// the scene reloads.
    static void Show(bool won);
};
