#include "reverb.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "dsp.h"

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
    auto process = [&](float x) {
        float sum = 0.0F;
        for (Comb& c : combs) {
            sum += c.process(x);
        }
        for (AllPass& a : allPasses) {
            sum = a.process(sum);
        }
        return 0.25F * sum;
    };
    // Warm up on the loop's last seconds only: the tail falls by 60 dB in under a second, so
    // anything older than this is far below one 16-bit step.
    const std::size_t warmUp = std::min(loop.size(), secondsToSamples(4.0));
    for (std::size_t i = loop.size() - warmUp; i < loop.size(); ++i) {
        process(loop[i]);
    }
    std::vector<float> wet(loop.size());
    for (std::size_t i = 0; i < loop.size(); ++i) {
        wet[i] = process(loop[i]);
    }
    return wet;
}

}  // namespace peepster::synth
