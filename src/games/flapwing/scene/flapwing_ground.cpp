#include "games/flapwing/scene/flapwing_ground.h"

namespace scenes {

void FlapwingGround::awake() {
    dress();
    // Woken after the game's manager, so this runs after its start routine.
    if (Pano_MainBase* p = panel.get()) p->MyDelegate.add(this, &FlapwingGround::dress);
}

void FlapwingGround::update() {
    dress();
}

void FlapwingGround::dress() {
    if (!source) return;
    if (strip) strip->mainTexture = source->mainTexture;
    if (!fill) return;
    for (const Look& look : looks)
        if (look.texture == source->mainTexture) fill->color = look.ground;
}

}  // namespace scenes
