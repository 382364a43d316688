/*
 * Copies the source's texture onto the strip every frame and tints the fill to match.
 */
#include "scenes/flapwing_ground.h"

namespace scenes {

void FlapwingGround::awake() {
    dress();
}

void FlapwingGround::update() {
    dress();
}

void FlapwingGround::dress() {
    if (!source) return;
    if (strip) strip->mainTexture = source->mainTexture;
    if (!fill) return;
    // With no matching look the fill keeps its colour.
    for (const Look& look : looks)
        if (look.texture == source->mainTexture) fill->color = look.ground;
}

}  // namespace scenes
