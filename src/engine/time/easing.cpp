/*
 * Clamps the time, then applies a polynomial or cosine curve running from 0 to 1.
 */
#include "engine/time/easing.h"

#include <algorithm>
#include <cmath>

namespace engine {

float ease(Ease e, float t) {
    t = std::clamp(t, 0.f, 1.f);
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.f - t);
        // The halves meet: at t = 0.5 the second gives -1 + 3 * 0.5 = 0.5.
        case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : -1.f + (4.f - 2.f * t) * t;
        case Ease::OutCubic: { float u = t - 1.f; return u * u * u + 1.f; }
        case Ease::InOutSine: return 0.5f * (1.f - std::cos(3.14159265f * t));
    }
    return t;
}

}  // namespace engine
