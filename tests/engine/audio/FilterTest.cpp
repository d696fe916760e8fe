/*
 * Measures filters, noise and envelopes by numbers taken from their output instead of comparing
 * stored samples. Sines sent through a filter give its gain at one frequency, and the energy of
 * sample-to-sample differences tells bright sound from dull. Noise also serves as the filter's
 * input when the cutoff moves. Generators are seeded, so each run sees the same samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/Envelope.h"
#include "engine/audio/Filter.h"
#include "engine/audio/NoiseSource.h"

using namespace dusk;

namespace {

constexpr int kRate = 44100;

/// RMS of a sine of `hz` after the filter, once it has settled.
double SineGain(const FilterSpec& shape, double hz) {
    StateVariableFilter filter(shape, kRate);
    double sum = 0;
    int counted = 0;
    for (int i = 0; i < kRate / 2; ++i) {
        float in = static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / kRate));
        float out = filter.Process(in, 0.0, i / double(kRate));
        // The first quarter second is left out so that the filter's start-up swing does not count;
        // the second quarter is averaged.
        if (i >= kRate / 4) sum += out * out, ++counted;
    }
    // A full-scale sine has an RMS of 1/√2, so the factor √2 makes an unchanged sine come out as
    // 1.
    return std::sqrt(sum / counted) * std::sqrt(2.0);
}

TEST(StateVariableFilter, PassesItsBandAndCutsTheRest) {
    struct Case {
        FilterType type;
        double hz;
        double lo, hi;
    } cases[] = {
        {FilterType::LowPass, 100, 0.95, 1.05},   {FilterType::LowPass, 8000, 0.0, 0.03},
        {FilterType::HighPass, 100, 0.0, 0.02},   {FilterType::HighPass, 8000, 0.95, 1.05},
        {FilterType::BandPass, 1000, 0.95, 1.05}, {FilterType::BandPass, 125, 0.0, 0.1},
        {FilterType::BandPass, 8000, 0.0, 0.1},
    };
    for (const Case& c : cases) {
        FilterSpec shape;
        shape.type = c.type;
        shape.cutoff = 1000;
        // 0.707 keeps the low and high pass flat, without a peak at the cutoff. The band pass is
        // narrower, so that 125 and 8000 Hz, three octaves either side of 1000, fall below 0.1.
        shape.q = c.type == FilterType::BandPass ? 4.0f : 0.707f;
        double gain = SineGain(shape, c.hz);
        EXPECT_GE(gain, c.lo) << static_cast<int>(c.type) << " at " << c.hz << " Hz";
        EXPECT_LE(gain, c.hi) << static_cast<int>(c.type) << " at " << c.hz << " Hz";
    }
}

/// Energy of the first difference over the energy of the signal: high for bright sounds.
double Brightness(const std::vector<float>& s, size_t from, size_t to) {
    double diff = 0, all = 0;
    // Unrelated neighbours differ by twice the energy of one sample, so white noise gives about 2
    // and a slow wave nearly 0. The range must hold some sound, or the result is zero divided by
    // zero.
    for (size_t i = from + 1; i < to; ++i) {
        diff += (s[i] - s[i - 1]) * (s[i] - s[i - 1]);
        all += s[i] * s[i];
    }
    return diff / all;
}

TEST(StateVariableFilter, SweepMovesTheCutoffAndHighResonanceStaysBounded) {
    FilterSpec shape;
    shape.type = FilterType::LowPass;
    shape.cutoff = 8000;
    shape.cutoffEnd = 200;
    shape.q = 30;  // the top of the range: rings hard, must not run away
    StateVariableFilter filter(shape, kRate);
    RandomGenerator rng(1);
    NoiseSource white(rng, NoiseColor::White);
    std::vector<float> out(kRate);
    // The second argument is the progress through the sound, from 0 to just under 1, and carries
    // the cutoff from 8000 to 200 Hz.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = filter.Process(white.Next(), double(i) / out.size(), i / double(kRate));
    for (float s : out) ASSERT_TRUE(std::isfinite(s) && std::abs(s) < 50.0f);
    EXPECT_GT(Brightness(out, 0, kRate / 10), 10 * Brightness(out, kRate * 9 / 10, kRate));
}

TEST(NoiseSource, DarkerColoursHaveLessTopAndTheSeedRepeats) {
    // Each call builds a new generator, so equal seeds must give equal samples.
    auto draw = [](NoiseColor color, uint32_t seed) {
        RandomGenerator rng(seed);
        NoiseSource noise(rng, color);
        std::vector<float> s(kRate);
        for (float& v : s) v = noise.Next();
        return s;
    };
    auto white = draw(NoiseColor::White, 1), pink = draw(NoiseColor::Pink, 1),
         brown = draw(NoiseColor::Brown, 1);
    EXPECT_GT(Brightness(white, 0, kRate), 3 * Brightness(pink, 0, kRate));
    EXPECT_GT(Brightness(pink, 0, kRate), 3 * Brightness(brown, 0, kRate));
    for (const auto* s : {&white, &pink, &brown}) {
        float peak = 0;
        for (float v : *s) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.3f) << "each colour is written at about the same level";
        EXPECT_LE(peak, 1.0f);
    }
    EXPECT_EQ(draw(NoiseColor::Pink, 1), pink);
    EXPECT_NE(draw(NoiseColor::Pink, 2), pink);
}

TEST(Envelope, AttackDecaySustainHoldRelease) {
    // The stages end at 0.1, 0.3, 0.6 and 1.0 s. The attack values are linear, while decay and
    // release fit the square of what remains: halfway through decay 0.5 + 0.5 × 0.5² = 0.625,
    // halfway through release 0.5 × 0.5² = 0.125.
    Envelope e{.attack = 0.1f, .decay = 0.2f, .sustain = 0.5f, .hold = 0.3f, .release = 0.4f};
    struct Case {
        double t;
        float level;
    } cases[] = {{-0.01, 0.0f}, {0.0, 0.0f},  {0.05, 0.5f}, {0.1, 1.0f},   {0.2, 0.625f},
                 {0.3, 0.5f},   {0.45, 0.5f}, {0.6, 0.5f},  {0.8, 0.125f}, {1.0, 0.0f}};
    for (const Case& c : cases) EXPECT_NEAR(e.At(c.t), c.level, 1e-3) << "t = " << c.t;
    EXPECT_FLOAT_EQ(e.Length(), 1.0f);
}

}  // namespace
