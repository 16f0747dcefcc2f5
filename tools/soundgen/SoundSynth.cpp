/*
 * Renders sounds by adding layers into one float buffer. Tone, Noise and Babble turn seconds into
 * sample positions, shape each layer with Envelope and add to what is there, so layers may overlap
 * and their order hardly matters. Parts past the end of the buffer are dropped. The sum can exceed
 * 1, so Normalize belongs after the last layer.
 */
#include "tools/soundgen/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Quintara::Tools {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// xorshift32: small, seeded and identical on every machine.
struct Random {
    // Must not be 0: the shifts and xors would then yield 0 forever. Callers replace a zero seed
    // with 1.
    std::uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state) / float(0xFFFFFFFFu) * 2.0f - 1.0f;
    }
};

// Phase counts whole cycles, and only its fraction is used. Triangle and Saw begin at an extreme
// (1 and -1), so a note starts without a jump only because the envelope starts at 0.
double Shape(SoundSynth::Wave wave, double phase) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case SoundSynth::Wave::Sine:
            return std::sin(kTwoPi * p);
        case SoundSynth::Wave::Square:
            return p < 0.5 ? 0.7 : -0.7;
        case SoundSynth::Wave::Triangle:
            return 4.0 * std::fabs(p - 0.5) - 1.0;
        case SoundSynth::Wave::Saw:
            return 2.0 * p - 1.0;
    }
    return 0.0;
}

}  // namespace

SoundSynth::SoundSynth(double seconds) : samples_(std::size_t(std::lround(seconds * kRate)), 0.0f) {}

// Attack of 4 ms, exponential decay, and a linear release over the last 10% so the note ends at 0.
float SoundSynth::Envelope(double t, double duration, double decay) {
    if (t < 0 || t >= duration) return 0.0f;
    // Notes shorter than 16 ms use a quarter of their length, which keeps the attack from
    // overlapping the release.
    const double attack = std::min(0.004, duration * 0.25);
    const double a = t < attack ? t / attack : 1.0;
    const double release = duration * 0.1;
    const double r = t > duration - release ? (duration - t) / release : 1.0;
    // Decay is relative to the note's length: 4 leaves exp(-4), about 2%, at the end whatever the
    // duration, and the release takes that to 0.
    return float(a * r * std::exp(-decay * t / duration));
}

void SoundSynth::Tone(double start, double duration, double fromHz, double toHz, float gain, Wave wave, double decay) {
    // A negative start moves the note to 0; its beginning is not cut off.
    const std::size_t first = std::size_t(std::max(0.0, start * kRate));
    const std::size_t count = std::size_t(duration * kRate);
    double phase = 0;
    for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
        const double t = double(i) / kRate;
        const double hz = fromHz + (toHz - fromHz) * (t / duration);
        samples_[first + i] += gain * Envelope(t, duration, decay) * float(Shape(wave, phase));
        // Adding up the phase keeps the wave continuous while the frequency glides. Computing it
        // as hz times t would bend the pitch too far.
        phase += hz / kRate;
    }
}

void SoundSynth::Noise(double start, double duration, double cutoffHz, float gain, std::uint32_t seed) {
    Random random{seed ? seed : 1u};
    const std::size_t first = std::size_t(std::max(0.0, start * kRate));
    const std::size_t count = std::size_t(duration * kRate);
    // The share of the gap to the new random value closed per sample: 3000 Hz gives about 0.35,
    // and a higher cutoff follows the noise more closely.
    const float k = float(1.0 - std::exp(-kTwoPi * cutoffHz / kRate));
    float low = 0;
    for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
        low += k * (random.Next() - low);
        samples_[first + i] += gain * Envelope(double(i) / kRate, duration, 3.0) * low;
    }
}

void SoundSynth::Babble(double start, double duration, double baseHz, int syllables, std::uint32_t seed, float gain) {
    Random random{seed ? seed : 1u};
    const double syllable = duration / std::max(1, syllables);
    for (int s = 0; s < syllables; ++s) {
        // Pitch and formants are drawn once per syllable in a fixed order; changing the order
        // changes every voice clip made from the same seed.
        const double pitch = baseHz * (1.0 + 0.15 * random.Next());
        const double f1 = 500 + 250 * random.Next();  // vowel formants
        const double f2 = 1500 + 500 * random.Next();
        const std::size_t first = std::size_t((start + s * syllable) * kRate);
        // The last 15% of each syllable stays silent, which separates it from the next.
        const std::size_t count = std::size_t(syllable * 0.85 * kRate);
        double phase = 0;
        // Two resonators (second-order band passes) over a saw source.
        double y1a = 0, y1b = 0, y2a = 0, y2b = 0;
        auto coefficients = [](double f) {
            const double r = 0.97;
            // Feedback factors for the last two outputs, with a peak near f. The radius r must
            // stay below 1, or the output would grow instead of dying away.
            return std::pair{2 * r * std::cos(kTwoPi * f / kRate), -r * r};
        };
        const auto [a1, b1] = coefficients(f1);
        const auto [a2, b2] = coefficients(f2);
        for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
            const double t = double(i) / kRate;
            const double x = Shape(Wave::Saw, phase);
            // The pitch falls within a syllable, from 220 Hz to about 183 Hz by the time the sound
            // stops at 85%.
            phase += pitch * (1.0 - 0.2 * t / syllable) / kRate;
            const double o1 = x + a1 * y1a + b1 * y1b;
            y1b = y1a;
            y1a = o1;
            const double o2 = x + a2 * y2a + b2 * y2b;
            y2b = y2a;
            y2a = o2;
            samples_[first + i] += gain * Envelope(t, syllable * 0.85, 1.5) * float(0.03 * o1 + 0.02 * o2);
        }
    }
}

void SoundSynth::Normalize(float peak) {
    float loudest = 0;
    for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
    // A silent buffer has no peak to scale and would divide by zero.
    if (loudest <= 0) return;
    const float scale = peak / loudest;
    for (float& s : samples_) s *= scale;
}

}  // namespace Quintara::Tools
