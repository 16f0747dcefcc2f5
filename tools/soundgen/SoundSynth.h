#pragma once
#include <cstdint>
#include <vector>

namespace Quintara::Tools {

// A mono buffer of float samples (-1..1) at a fixed rate with the few building blocks the
// game's effects are made of. Everything is deterministic: noise comes from a seeded generator.
class SoundSynth {
public:
    static constexpr int kRate = 44100;

    explicit SoundSynth(double seconds);

    std::vector<float>& samples() { return samples_; }
    const std::vector<float>& samples() const { return samples_; }
    double seconds() const { return double(samples_.size()) / kRate; }

    enum class Wave { Sine, Square, Triangle, Saw };

    // A note from `start` for `duration` seconds whose frequency glides from `fromHz` to `toHz`,
    // shaped by a short attack and an exponential decay that reaches silence at its end.
    void Tone(double start, double duration, double fromHz, double toHz, float gain, Wave wave = Wave::Sine,
              double decay = 4.0);
    // Filtered noise (one-pole low pass at `cutoffHz`) with the same envelope.
    void Noise(double start, double duration, double cutoffHz, float gain, std::uint32_t seed);
    // A voice-like babble: a buzzing source through two moving formants, in syllables.
    void Babble(double start, double duration, double baseHz, int syllables, std::uint32_t seed, float gain);

    // Scales so the loudest sample reaches `peak`.
    void Normalize(float peak);

private:
    static float Envelope(double t, double duration, double decay);
    std::vector<float> samples_;
};

}  // namespace Quintara::Tools
