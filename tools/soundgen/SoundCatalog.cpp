/*
 * Defines each sound as a recipe and renders the whole set to disk. The helpers build a SoundSynth
 * in the same order: size the buffer, mix in tones, noise or babble, then normalize, so the gains
 * inside a helper only set the balance between its layers. Entries pairs the names with these
 * recipes, and Generate runs them one by one, writing each result as a mono WAV file and a
 * manifest line. Random parts take fixed seeds, which keeps the output repeatable.
 */
#include "tools/soundgen/SoundCatalog.h"

#include <cmath>
#include <fstream>
#include <system_error>

#include "tools/soundgen/WavWriter.h"

namespace Quintara::Tools {
namespace {

using Wave = SoundSynth::Wave;

// Equal temperament: 12 semitones double the frequency, so 12 gives 880 Hz and 3 gives about 523
// Hz.
double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// The quieter layer runs an octave higher and decays faster (3 against 2), so the sound starts
// bright and grows duller.
SoundSynth Sweep(double seconds, double fromHz, double toHz, Wave wave = Wave::Sine) {
    SoundSynth s(seconds);
    s.Tone(0, seconds, fromHz, toHz, 0.8f, wave, 2.0);
    s.Tone(0, seconds, fromHz * 2, toHz * 2, 0.2f, Wave::Sine, 3.0);
    s.Normalize(0.7f);
    return s;
}

// Notes start `step` seconds apart and each lasts `ring` seconds; the buffer ends with the last
// one, so four notes at 0.08 and 0.25 take 0.49 s. A step of 0 plays them as a chord. The list
// must not be empty, since size() - 1 is unsigned and would wrap.
SoundSynth Notes(const std::vector<int>& semitones, double step, double ring, Wave wave = Wave::Triangle) {
    SoundSynth s(step * double(semitones.size() - 1) + ring);
    for (std::size_t i = 0; i < semitones.size(); ++i)
        s.Tone(step * double(i), ring, Note(semitones[i]), Note(semitones[i]), 0.6f, wave, 4.0);
    s.Normalize(0.7f);
    return s;
}

// The tone drops by a fifth of its frequency over the full length, while the noise fills only the
// first half and gives the click its edge.
SoundSynth Click(double seconds, double hz, double noiseCutoff, std::uint32_t seed) {
    SoundSynth s(seconds);
    s.Tone(0, seconds, hz, hz * 0.8, 0.6f, Wave::Sine, 6.0);
    s.Noise(0, seconds * 0.5, noiseCutoff, 0.5f, seed);
    s.Normalize(0.6f);
    return s;
}

SoundSynth Sparkle(std::uint32_t seed) {
    SoundSynth s(0.6);
    std::uint32_t r = seed;
    for (int i = 0; i < 8; ++i) {
        // A linear congruential step that relies on unsigned wraparound. The note comes from the
        // top four bits, because the low bits of such a generator repeat after short periods; they
        // give 0 to 15, so semitones 15 to 30.
        r = r * 1664525u + 1013904223u;
        const int semitone = 15 + int(r >> 28);  // high notes, two octaves above A4 and up
        // The eighth note starts at 0.35 s and lasts 0.25 s, which just fills the 0.6 s buffer. A
        // longer note would be cut before its release.
        s.Tone(0.05 * i, 0.25, Note(semitone), Note(semitone), 0.4f, Wave::Sine, 5.0);
    }
    s.Normalize(0.7f);
    return s;
}

// A package's crown: a rising major arpeggio that rings out under a high shimmer.
SoundSynth Crown() {
    // Must hold both layers: the arpeggio ends at 0.35 + 0.7 = 1.05 s and the shimmer at 0.69 +
    // 0.4 = 1.09 s.
    SoundSynth s(1.2);
    const int notes[] = {3, 7, 10, 15, 19, 22};  // C5 E5 G5 C6 E6 G6
    for (int i = 0; i < 6; ++i) s.Tone(0.07 * i, 0.7, Note(notes[i]), Note(notes[i]), 0.5f, Wave::Triangle, 3.0);
    for (int i = 0; i < 4; ++i) s.Tone(0.45 + 0.08 * i, 0.4, Note(27 + 2 * i), Note(27 + 2 * i), 0.2f, Wave::Sine, 5.0);
    s.Normalize(0.7f);
    return s;
}

// Two falling square pulses with a gap of 50 ms between them.
SoundSynth Buzz() {
    SoundSynth s(0.4);
    s.Tone(0.0, 0.15, 150, 140, 0.5f, Wave::Square, 1.0);
    s.Tone(0.2, 0.18, 150, 130, 0.5f, Wave::Square, 1.0);
    s.Normalize(0.6f);
    return s;
}

// Each syllable gets 0.18 s, with 0.05 s of silence before and after the speech: 6 syllables make
// 1.18 s.
SoundSynth Voice(double baseHz, int syllables, std::uint32_t seed) {
    SoundSynth s(0.18 * syllables + 0.1);
    s.Babble(0.05, 0.18 * syllables, baseHz, syllables, seed, 1.0f);
    s.Normalize(0.7f);
    return s;
}

// Four bars of 4/4 at 120 beats per minute over C, A minor, F, G: a bass note on every beat
// and an arpeggio in eighths. Every note ends inside its own slot, so the loop joins cleanly.
SoundSynth MusicLoop() {
    constexpr double beat = 0.5;
    SoundSynth s(16 * beat);
    const int roots[4] = {-21, -24, -28, -26};                                 // C3, A2, F2, G2
    const int chords[4][3] = {{3, 7, 10}, {0, 3, 7}, {-4, 0, 3}, {-2, 2, 5}};  // C4 E4 G4 …
    for (int bar = 0; bar < 4; ++bar) {
        for (int b = 0; b < 4; ++b) {
            const double t = (bar * 4 + b) * beat;
            s.Tone(t, beat * 0.9, Note(roots[bar]), Note(roots[bar]), 0.5f, Wave::Triangle, 3.0);
            for (int e = 0; e < 2; ++e) {
                // Eight eighths cycle through three chord notes, so each bar picks 0 1 2 0 1 2 0 1
                // and starts again from the first note.
                const int pick = chords[bar][(b * 2 + e) % 3];
                s.Tone(t + e * beat / 2, beat / 2 * 0.9, Note(pick + 12), Note(pick + 12), 0.25f, Wave::Sine, 4.0);
            }
        }
    }
    s.Normalize(0.6f);
    return s;
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. It holds functions, and no sound is computed until make is called.
const std::vector<SoundCatalog::Entry>& SoundCatalog::Entries() {
    static const std::vector<Entry> entries = {
        {"snd_popup_in", false, [] { return Sweep(0.15, 420, 880); }},
        {"snd_popup_out", false, [] { return Sweep(0.15, 880, 420); }},
        {"snd_cell_pencil", false, [] { return Click(0.06, 660, 3000, 11); }},
        {"snd_cell_cross", false, [] { return Click(0.07, 220, 6000, 12); }},
        {"snd_cell_clean", false, [] { return Sweep(0.05, 520, 360); }},
        {"snd_booster_present", false,
         [] {
             return Notes({3, 7, 10, 15}, 0.08, 0.25);
         }},
        {"snd_booster_tile_highlight", false, [] { return Notes({19}, 0.0, 0.12, Wave::Sine); }},
        {"snd_booster_selection_close", false,
         [] {
             return Notes({10, 3}, 0.08, 0.12);
         }},
        {"snd_booster_selection_rotate", false, [] { return Click(0.05, 1200, 8000, 13); }},
        {"snd_booster_scatteredtiles_use", false, [] { return Sparkle(7); }},
        {"snd_ingame_hint_lottery_seq", false, [] { return Click(0.06, 880, 5000, 14); }},
        {"snd_ingame_hint_complete", false,
         [] {
             // Step 0 makes this a chord, unlike the same four notes in snd_booster_present.
             return Notes({3, 7, 10, 15}, 0.0, 0.5);
         }},
        {"snd_booster_chooseline_button_in", false, [] { return Click(0.08, 500, 4000, 15); }},
        {"snd_booster_chooseline_show", false, [] { return Sweep(0.3, 300, 1200, Wave::Triangle); }},
        {"snd_booster_errorscan_noerror", false,
         [] {
             return Notes({7, 14}, 0.12, 0.2);
         }},
        {"snd_booster_errorscan_error", false, [] { return Buzz(); }},
        {"snd_coin_collect", false,
         [] {
             return Notes({24, 31}, 0.04, 0.1, Wave::Sine);
         }},
        {"snd_coin_counter", false, [] { return Click(0.05, 1400, 6000, 16); }},
        {"snd_map_crown", false, [] { return Crown(); }},
        {"loc_zuvo_1_line", false, [] { return Voice(220, 6, 21); }},
        {"loc_zuvo_2_line", false, [] { return Voice(240, 8, 22); }},
        {"bgm_main", true, [] { return MusicLoop(); }},
    };
    return entries;
}

bool SoundCatalog::Generate(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The error code is tested rather than the return value, which is also false when the folder
    // already exists.
    if (ec) {
        error = "cannot create " + folder.string() + ": " + ec.message();
        return false;
    }
    // A failed open is not reported here: the stream stays in its failed state, later output does
    // nothing, and the flush after the loop reports it.
    std::ofstream manifest(folder / "manifest.txt", std::ios::trunc);
    for (const Entry& entry : Entries()) {
        const SoundSynth sound = entry.make();
        const std::string file = entry.name + ".wav";
        // Stops at the first failure; clips and manifest lines already written stay in the folder.
        if (!WavWriter::Write(folder / file, sound.samples(), SoundSynth::kRate, 1)) {
            error = "cannot write " + (folder / file).string();
            return false;
        }
        manifest << entry.name << '\t' << file << '\t' << sound.seconds() << '\n';
    }
    if (!manifest.flush()) {
        error = "cannot write " + (folder / "manifest.txt").string();
        return false;
    }
    return true;
}

}  // namespace Quintara::Tools
