/*
 * Fills a scene with a camera, a tiled backdrop, a few world sprites and a HUD, and supplies the
 * small components that keep them moving. Pictures go through picture(), which swaps in a
 * generated checkerboard when loading yields nothing. At run time SlideLeft shifts the backdrop
 * and Flap moves the texture window of a material that two birds share. A click on the button
 * reaches ClickCounter, which updates a label and plays the bird's particle burst, so the bird and
 * the label are created before the button is wired.
 */
#include "sample_scene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/loop_animation.h"
#include "engine/render/particle_burst.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace sample {
namespace {

using namespace engine;

// A checkerboard for pictures that are not drawn yet.
SpritePtr standIn(uint8_t r, uint8_t g, uint8_t b) {
    constexpr int n = 64;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Squares are 16 pixels wide, so the 64-pixel picture is a 4 by 4 board. Pixel (20, 5)
            // gives 1 + 0, which is odd, so it stays black.
            bool on = ((x / 16) + (y / 16)) % 2 == 0;
            uint8_t* p = &px[static_cast<size_t>((y * n + x) * 4)];
            p[0] = on ? r : 0;
            p[1] = on ? g : 0;
            p[2] = on ? b : 0;
            p[3] = 255;
        }
    return makeSprite(Texture::fromPixels(n, n, px.data()), 100.f, "stand-in");
}

SpritePtr picture(const char* path, uint8_t r, uint8_t g, uint8_t b) {
    SpritePtr s = loadSprite(path);
    return s ? s : standIn(r, g, b);
}

/// Slides the raster to the left as the raster background does: the lower-left corner moves.
class SlideLeft : public Component {
public:
    float speed = 120.f;  // canvas units per second
    void update() override {
        // Only offsetMin moves while offsetMax stays, so the rectangle grows to the left and its
        // right edge stays put.
        if (auto* rt = getComponent<RectTransform>()) {
            rt->offsetMin.x -= speed * Engine::current().deltaTime();
            // At 120 units per second the wrap comes after about 171 seconds; it stops the
            // rectangle from widening without end.
            if (rt->offsetMin.x <= -20.f * 1024.f) rt->offsetMin.x = 0.f;
        }
    }
};

/// Steps a shared material through the cells of a three-frame strip.
class Flap : public Component {
public:
    // Changing this material changes each renderer that holds it, so one Flap is enough for
    // several birds.
    MaterialPtr material;
    float interval = 0.12f;
    void update() override {
        if (!material) return;
        elapsed_ += Engine::current().deltaTime();
        // The interval must be above zero. With 0.12, an elapsed time of 0.30 gives 2.5, so cell
        // 2, and 0.37 gives 3, which wraps to cell 0.
        int cell = static_cast<int>(elapsed_ / interval) % 3;
        material->mainTextureOffset = {static_cast<float>(cell) / 3.f, 0.f};
    }

private:
    float elapsed_ = 0.f;
};

/// Counts the button's clicks into a label and bursts particles.
class ClickCounter : public Component {
public:
    Ref<Text> label;
    Ref<ParticleBurst> burst;
    int clicks = 0;
    // Runs as the Button's listener. The count rises first, so the label shows the click just
    // made; a label or burst that yields null is skipped.
    void onClick() {
        ++clicks;
        if (Text* t = label.get()) t->setText("点击次数: " + std::to_string(clicks));
        if (ParticleBurst* b = burst.get()) b->play();
    }
};

// Creates a child with its anchors, pivot, size and position set. Callers that stretch a child
// over its parent pass anchors {0, 0} and {1, 1} with an empty size, then zero both offsets.
RectTransform& node(GameObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax,
                    Vec2 pivot, Vec2 size, Vec2 position) {
    auto& rt = parent.createChild(name).addComponent<RectTransform>();
    rt.setAnchors(anchorMin, anchorMax);
    rt.pivot = pivot;
    rt.setSizeAndPosition(size, position);
    return rt;
}

Text& label(GameObject& parent, const char* name, const char* text, int size, Vec2 position,
            Text::Align align) {
    // Anchor and pivot are both the top-left corner, so a position of {24, -16} means 24 units in
    // from the left and 16 down from the top.
    RectTransform& rt = node(parent, name, {0, 1}, {0, 1}, {0, 1}, {520, 60}, position);
    auto& t = rt.gameObject().addComponent<Text>();
    t.setText(text);
    t.fontSize = size;
    t.color = Color::white();
    t.alignment = align;
    return t;
}

}  // namespace

void buildSampleScene(Scene& s) {
    GameObject& camera = s.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0, 0, -10});
    auto& cam = camera.addComponent<Camera>();
    cam.orthographicSize = 5;
    cam.backgroundColor = {0.1f, 0.1f, 0.15f, 1};

    // The raster: a backdrop canvas (negative order draws behind the world).
    GameObject& back = s.createObject("Canvas_BG");
    back.addComponent<Canvas>().sortingOrder = -100;
    back.addComponent<CanvasScaler>();
    RectTransform& bg = node(back, "BG", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    bg.offsetMin = {};
    bg.offsetMax = {};
    auto& raster = bg.gameObject().addComponent<Image>();
    raster.sprite = picture("BackgroundPicture/thebigsquare_blackandred", 200, 0, 0);
    // Tiling fills the growing rectangle with more repeats; a stretched picture would distort as
    // SlideLeft widens it.
    raster.type = Image::Type::Tiled;
    raster.color = {1, 1, 1, 0.85f};
    bg.gameObject().addComponent<SlideLeft>();

    // The world. The birds share one material that shows one cell of the three-frame strip.
    SpritePtr strip = picture("Flapwing/bird_0", 240, 200, 0);
    // A copy, so narrowing the rectangle leaves the loaded sprite as it was.
    auto cell = std::make_shared<Sprite>(*strip);
    cell->rect.w = strip->rect.w / 3.f;
    auto wings = std::make_shared<Material>();
    wings->mainTexture = strip->texture;
    // Shows a third of the texture width; Flap sets the offset to 0, 1/3 or 2/3 to choose which
    // third.
    wings->mainTextureScale = {1.f / 3.f, 1.f};

    GameObject& bird = s.createObject("Bird");
    bird.transform().setPosition({-4, 0.5f, 0});
    bird.transform().setLocalScale({1.5f, 1.5f, 1});
    auto& birdRenderer = bird.addComponent<SpriteRenderer>();
    birdRenderer.sprite = cell;
    birdRenderer.material = wings;
    bird.addComponent<Flap>().material = wings;
    auto& bob = bird.addComponent<LoopAnimation>();
    bob.clip = LoopAnimation::Clip::Bob;
    bob.amplitude = 0.4f;
    bob.period = 1.2f;
    bob.playOnEnable = true;
    auto& burst = bird.addComponent<ParticleBurst>();
    // Stays quiet until ClickCounter calls play().
    burst.playOnEnable = false;
    burst.startColor = {1, 0.9f, 0.2f, 1};
    burst.count = 40;

    // Positions step right and up: (-1, -3), (1.5, -2.4), (4, -1.8).
    for (int i = 0; i < 3; ++i) {
        GameObject& pipe = s.createObject("Pipe" + std::to_string(i));
        pipe.transform().setPosition(
            {-1.f + 2.5f * static_cast<float>(i), -3.f + 0.6f * static_cast<float>(i), 0});
        pipe.addComponent<SpriteRenderer>().sprite = picture("Flapwing/pipe_0", 0, 200, 0);
    }
    GameObject& turned = s.createObject("Turned");
    turned.transform().setPosition({5.5f, 2.f, 0});
    turned.transform().setLocalEulerAngles({0, 0, 30});
    turned.addComponent<SpriteRenderer>().sprite = picture("Skyhop/player_0", 0, 100, 240);
    GameObject& mirrored = s.createObject("Mirrored");
    mirrored.transform().setPosition({2.5f, 2.5f, 0});
    mirrored.transform().setLocalScale({-1, 1, 1});
    auto& mirroredRenderer = mirrored.addComponent<SpriteRenderer>();
    mirroredRenderer.sprite = cell;
    // Sharing the material makes this bird flap in step with the first without a Flap of its own.
    mirroredRenderer.material = wings;
    GameObject& gem = s.createObject("Diamond");
    gem.transform().setPosition({-6.5f, -2.5f, 0});
    gem.addComponent<SpriteRenderer>().sprite = picture("Skyhop/diamond", 0, 220, 220);
    auto& pulse = gem.addComponent<LoopAnimation>();
    pulse.clip = LoopAnimation::Clip::Pulse;
    pulse.amplitude = 0.2f;
    pulse.playOnEnable = true;

    // The HUD.
    GameObject& hud = s.createObject("Canvas_HUD");
    hud.addComponent<Canvas>().sortingOrder = 10;
    hud.addComponent<CanvasScaler>();
    label(hud, "Title", "Peepster 渲染示例", 40, {24, -16}, Text::Align::UpperLeft);
    label(hud, "Time", "剩余时间 01:50", 32, {24, -70}, Text::Align::UpperLeft);
    Text& clicks = label(hud, "Clicks", "点击次数: 0", 28, {24, -116}, Text::Align::UpperLeft);

    RectTransform& button =
        node(hud, "Button_StartGame", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {260, 80}, {0, 40});
    auto& face = button.gameObject().addComponent<Image>();
    face.sprite = loadSprite("UI/button");
    // A missing picture leaves a flat blue face here instead of the checkerboard that picture()
    // would give.
    if (!face.sprite) face.color = {0.2f, 0.5f, 0.9f, 1};
    auto& counter = button.gameObject().addComponent<ClickCounter>();
    counter.label = &clicks;
    counter.burst = &burst;
    button.gameObject().addComponent<Button>().addListener(&counter, &ClickCounter::onClick);
    RectTransform& caption =
        node(button.gameObject(), "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    caption.offsetMin = {};
    caption.offsetMax = {};
    auto& text = caption.gameObject().addComponent<Text>();
    text.setText("开始游戏");
    text.fontSize = 34;
    text.color = Color::white();
}

}  // namespace sample
