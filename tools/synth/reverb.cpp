#include "reverb.h"

#include <array>
#include <cstddef>

namespace peepster::synth {

namespace {

class Comb {
public:
    explicit Comb(std::size_t delay) : buffer_(delay) {}

    float process(float x) {
        const float out = buffer_[pos_];
        damped_ = out * (1.0F - kDamping) + damped_ * kDamping;
        buffer_[pos_] = x + damped_ * kFeedback;
        pos_ = pos_ + 1 == buffer_.size() ? 0 : pos_ + 1;
        return out;
    }

private:
    static constexpr float kFeedback = 0.8F;
    static constexpr float kDamping = 0.3F;
    std::vector<float> buffer_;
    std::size_t pos_ = 0;
    float damped_ = 0.0F;
};

class AllPass {
public:
    explicit AllPass(std::size_t delay) : buffer_(delay) {}

    float process(float x) {
        const float delayed = buffer_[pos_];
        buffer_[pos_] = x + delayed * kGain;
        pos_ = pos_ + 1 == buffer_.size() ? 0 : pos_ + 1;
        return delayed - x * kGain;
    }

private:
    static constexpr float kGain = 0.5F;
    std::vector<float> buffer_;
    std::size_t pos_ = 0;
};

}  // namespace

std::vector<float> loopedReverb(const std::vector<float>& loop) {
    // Mutually prime delays (in samples) so the echoes do not pile up on one period.
    std::array<Comb, 4> combs{Comb(557), Comb(593), Comb(641), Comb(677)};
    std::array<AllPass, 2> allPasses{AllPass(113), AllPass(277)};
    std::vector<float> wet(loop.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < loop.size(); ++i) {
            float sum = 0.0F;
            for (Comb& c : combs) {
                sum += c.process(loop[i]);
            }
            for (AllPass& a : allPasses) {
                sum = a.process(sum);
            }
            wet[i] = 0.25F * sum;
        }
    }
    return wet;
}

}  // namespace peepster::synth
