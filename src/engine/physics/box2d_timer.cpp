// Box2D's step profile, switched off. Box2D times every part of every step with b2Timer
// (about 18 clock reads a step, 25 ns each on an x86 host: a fifth of a Skyhop frame) and
// only its profile (b2World::GetProfile) reads the figures, which nothing here looks at.
// These definitions take the place of the library's: Box2D calls its timer through the
// dynamic linker, and a definition in the program (or in libpeepster.so, which exports these
// three) is found before the library's own. The profile then reads zeros.

#pragma GCC visibility push(default)
#include <box2d/b2_timer.h>

b2Timer::b2Timer() = default;

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const {
    return 0.f;
}
#pragma GCC visibility pop
