#pragma once
// "Flapwing", the bird game: the shared frame, then the course, the bird, the camera and the
// game manager.

namespace engine {
class SceneRegistry;
}

namespace scenes {

/// Registers the scene "Flapwing".
void registerFlapwingScene(engine::SceneRegistry& registry);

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
/// Half the view height.
inline constexpr float kOrthographicSize = 3.5f;
}  // namespace flapwing

}  // namespace scenes
