#pragma once
// "Flapwing", the bird game: the shared frame, then the course, the bird, the camera and the
// game manager.

#include "frame/receive_local_data.h"

namespace engine {
class Scene;
}

namespace scenes {

/// The builder of "Flapwing": builds the scene into `scene` (which is being built), for the
/// training run's configuration `config` (the raster takes its values from it).
void buildFlapwing(engine::Scene& scene, const SceneConfig& config);

/// The course as laid out (world units), for the bot, tests and benchmarks.
namespace flapwing {
/// Background segments in the loop; the move triggers recycle them.
inline constexpr int kSegments = 4;
/// x of the first segment's left end; each segment is Bird_MoveTrigger::kSegmentLength long.
inline constexpr float kCourseStartX = -10.f;
/// Height of the segments' origin: the pipe pairs' local y (-0.4 to -0.1) is taken from here.
inline constexpr float kCourseY = 3.5f;
/// Where the bird rests before the first tap.
inline constexpr float kBirdStartX = -3.5f;
inline constexpr float kBirdStartY = 3.5f;
/// Gap between the two pipes of a pair before the difficulty widens it.
inline constexpr float kGap = 2.2f;
/// Top of the ground bound and bottom of the ceiling bound: leaving that band is a death.
inline constexpr float kGroundY = -1.2f;
inline constexpr float kCeilingY = 5.2f;
/// Half the view height on screens wider than about 4:5 (scenes::ViewFit).
inline constexpr float kOrthographicSize = 3.5f;
/// Half the view width that narrower screens still see: the view grows taller instead, so the
/// bird (1.99 behind the camera's centre) keeps about 0.8 to the left edge and 4.8 of course
/// ahead. Up to 9:21 the view's top stays below the upper pipes' far end.
inline constexpr float kMinHalfWidth = 2.8f;
/// How far the ground fill reaches below the pictures' lower edge.
inline constexpr float kGroundFillDepth = 30.f;
}  // namespace flapwing

}  // namespace scenes
