#pragma once
// The HUD over RotorAce seen as a player sees it: where the value rows stand on screen, the lane
// the helicopter flies in (from the view's left edge, from the ground up to where it coasts),
// and the checks every placement of the rows must pass.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "games/rotorace/rotorace_enemy_soldier.h"
#include "rotorace_fixture.h"

namespace rotorace_test {

inline constexpr const char* kShownRows[] = {"Time", "Score", "Level", "PassScore"};
inline const std::string kHud = "Pano_GameBase/";

inline engine::Rect unite(const engine::Rect& a, const engine::Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}

inline std::string str(const engine::Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) +
           " x " + std::to_string(r.h) + ")";
}

/// Where the HUD rows stand and where the helicopter flies, on screen.
class RotorAceHudTest : public RotorAceTest {
protected:
    engine::GameObject& hudNode(const std::string& path) {
        engine::GameObject* hud = engine().findByName("Pano_GameBase");
        engine::GameObject* o = hud ? hud->find(path.substr(kHud.size())) : nullptr;
        if (!o) ADD_FAILURE() << "no " << path;
        return o ? *o : *hud;
    }
    engine::Rect screenRect(const std::string& path) {
        return hudNode(path).getComponent<engine::RectTransform>()->screenRect();
    }
    float canvasScale() {
        return hudNode(kHud + "LeftControl")
            .getComponent<engine::RectTransform>()
            ->canvas()
            ->scaleFactor();
    }

    /// The world rectangle the shown helicopter's picture covers now.
    engine::Rect helicopterPicture() {
        for (auto* r : player().gameObject().getComponentsInChildren<engine::SpriteRenderer>())
            if (r->gameObject().name().rfind("Helicopter", 0) == 0) return r->bounds();
        ADD_FAILURE() << "no helicopter picture shown";
        return {};
    }
    /// The helicopter's picture with its drones' where they fly (above and below it).
    engine::Rect lanePicture() {
        engine::Rect picture = helicopterPicture();
        for (const char* name : {"Drones1", "Drones2"})
            if (engine::GameObject* d = engine().findByName(name); d && d->activeInHierarchy())
                for (auto* r : d->getComponentsInChildren<engine::SpriteRenderer>())
                    picture = unite(picture, r->bounds());
        return picture;
    }
    /// Flies the started game's helicopter as high as it goes (the pointer held until it has
    /// long stopped rising) and down onto the ground: the world rectangle its picture and its
    /// drones' covered.
    engine::Rect flyTheLane() {
        engine::Rect lane = lanePicture();
        press();
        for (int i = 0; i < 240; ++i, step()) lane = unite(lane, lanePicture());
        release();
        for (int i = 0; i < 240; ++i, step()) lane = unite(lane, lanePicture());
        EXPECT_FALSE(player().Dead);
        return lane;
    }
    /// The lane on screen, in pixels: from the screen's left edge to the right side of the
    /// world rectangle `lane`, at its heights. Empty if that side lies left of the screen.
    engine::Rect laneOnScreen(const engine::Rect& lane) {
        const engine::Camera* camera = engine::Camera::main();
        const engine::Vec3 low = camera->worldToScreenPoint({lane.xMax(), lane.y, 0.f});
        const engine::Vec3 high = camera->worldToScreenPoint({lane.xMax(), lane.yMax(), 0.f});
        return {0.f, low.y, std::max(low.x, 0.f), high.y - low.y};
    }
    /// Screen y (pixels) of the highest point of a soldier's picture at its highest hover.
    float soldierTopOnScreen() {
        for (const auto& t : engine().activeScene()->templates()) {
            const auto* soldier = t->getComponent<Helicopter_EnemySoldier>();
            if (!soldier || t->name() != "EnemySoldier1") continue;
            float above = 0.f;
            for (auto* r : t->getComponentsInChildren<engine::SpriteRenderer>(true))
                above = std::max(above, r->bounds().yMax() - t->transform().position().y);
            return engine::Camera::main()
                ->worldToScreenPoint({0.f, soldier->maxPosSpawn + above, 0.f})
                .y;
        }
        ADD_FAILURE() << "no soldier template";
        return 0.f;
    }

    /// What every placement of the rows must keep: four rows of the same size, on screen, apart
    /// from each other and from the buttons, clear of the lane; `lines` lines of them.
    void expectRowsClear(const engine::Rect& lane, int lines) {
        const engine::Rect screen{0.f, 0.f, static_cast<float>(engine().screenWidth()),
                                  static_cast<float>(engine().screenHeight())};
        const engine::Rect buttons = screenRect(kHud + "RightControl");
        const float scale = canvasScale();
        std::vector<engine::Rect> rows;
        std::map<int, int> rowsAt;  // rows by the screen y of their top
        for (const char* name : kShownRows) {
            SCOPED_TRACE(name);
            const engine::Rect r = screenRect(kHud + "LeftControl/" + name);
            EXPECT_FALSE(r.overlaps(lane)) << str(r) << " covers the lane " << str(lane);
            EXPECT_FALSE(r.overlaps(buttons)) << str(r);
            EXPECT_TRUE(r.x >= 0.f && r.y >= 0.f && r.xMax() <= screen.w + 0.5f &&
                        r.yMax() <= screen.h + 0.5f)
                << str(r);
            // Readable: the rows keep their canvas size, and so their fonts' room.
            EXPECT_NEAR(r.w / scale, 214.f, 0.5f);
            EXPECT_NEAR(r.h / scale, 48.f, 0.5f);
            for (const engine::Rect& other : rows) EXPECT_FALSE(r.overlaps(other)) << str(r);
            rows.push_back(r);
            ++rowsAt[static_cast<int>(std::lround(r.yMax()))];
        }
        // Lines of equal length (2 + 2, not 3 + 1); `lines` 0 takes any number of them.
        if (lines == 0) lines = static_cast<int>(rowsAt.size());
        EXPECT_EQ(static_cast<int>(rowsAt.size()), lines);
        for (const auto& [top, count] : rowsAt) EXPECT_EQ(count, 4 / lines) << "line at " << top;
    }
};

}  // namespace rotorace_test
