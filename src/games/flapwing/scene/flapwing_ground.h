#pragma once
// The bird game's ground in front of the pipes and below the course pictures. The pictures end
// a little under the road, and a pipe reaches further down than that, so a low camera (or a
// tall screen) would show the raster under the road with the pipes running into it. The scene
// draws the picture's ground strip again in front of the pipes and fills the world below it in
// the ground's colour; this component keeps both dressed like the background the game chose.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "frame/pano_main_base.h"

namespace scenes {

/// Scene data of FlapwingGround: what a copy of it keeps (see engine::Component).
struct FlapwingGroundData {
    /// One background picture and the colour of its ground (its strip's lowest rows).
    struct Look {
        engine::TexturePtr texture;
        engine::Color ground;
    };
    /// The backgrounds' shared material, which the game dresses at every start.
    engine::MaterialPtr source;
    /// The strip in front of the pipes: shows the source's texture through its own window.
    engine::MaterialPtr strip;
    /// The plain fill below it: takes the ground colour of the source's picture.
    engine::MaterialPtr fill;
    /// The known backgrounds.
    std::vector<Look> looks;
    /// The start panel whose routines dress the game (optional): the ground follows right
    /// after them, in the same frame, so that no frame draws its strip from the old picture
    /// (which the game puts away as it dresses).
    engine::Ref<Pano_MainBase> panel;
};

/// Anywhere in the bird game's scene.
class FlapwingGround : public engine::ComponentWith<FlapwingGroundData> {
public:
    void awake() override;
    void update() override;

    /// Takes the source's picture and ground colour.
    void dress();
};

}  // namespace scenes
