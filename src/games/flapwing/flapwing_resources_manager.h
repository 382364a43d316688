#pragma once
// The sprite lists the bird game dresses its materials from.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite.h"

/// Scene data of Bird_ResourcesManager: what a copy of it keeps (see engine::Component).
struct Bird_ResourcesManagerData {
    /// Bird skins (3-frame texture strips); at least 5 entries.
    std::vector<engine::SpritePtr> SkinList;
    /// Course backgrounds; at least 4 entries.
    std::vector<engine::SpritePtr> BGList;
    /// Pipes; at least 2 entries.
    std::vector<engine::SpritePtr> PillarList;
};

/// Scene data only: the skins of the bird, the backgrounds and the pipes. Bird_GameManager picks
/// one entry of each list per game through its skin table.
class Bird_ResourcesManager : public engine::ComponentWith<Bird_ResourcesManagerData> {
};
