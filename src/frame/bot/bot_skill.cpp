#include "frame/bot/bot_skill.h"

#include <cmath>

namespace peepster {

// Reaction times as measured for simple visual choices: a five- to seven-year-old around
// 0.35 s, an adult 0.25 s, a trained player under 0.2 s. Aim and timing spreads follow the same
// ratio; a child overlooks about one hazard in eight.
std::optional<BotSkill> BotSkill::byName(std::string_view name, uint64_t seed) {
    BotSkill s;
    if (name == "child") {
        s = {"child", 0.35f, 0.45f, 0.08f, 0.12f, seed};
    } else if (name == "adult") {
        s = {"adult", 0.25f, 0.2f, 0.04f, 0.04f, seed};
    } else if (name == "expert") {
        s = {"expert", 0.17f, 0.08f, 0.02f, 0.01f, seed};
    } else {
        return std::nullopt;
    }
    return s;
}

uint64_t BotDice::next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

float BotDice::uniform() {
    return static_cast<float>(next() >> 40) * (1.f / 16777216.f);
}

float BotDice::normal(float spread) {
    if (spread <= 0.f) return 0.f;
    // Box-Muller; the first draw is kept off 0 for the logarithm.
    const float u1 = 1.f - uniform();
    const float u2 = uniform();
    return spread * std::sqrt(-2.f * std::log(u1)) * std::cos(6.2831853f * u2);
}

bool BotDice::chance(float p) {
    if (p <= 0.f) return false;
    return uniform() < p;
}

}  // namespace peepster
