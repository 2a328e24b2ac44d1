#pragma once
// A small deterministic synthesiser: every clip and tune of the game is rendered from a recipe of layered
// oscillators, envelopes, sweeps, filters, echo and distortion. The same recipe gives the same samples on
// every machine (our own noise generator, no library randomness).
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace sh::synth {

// A value that moves from `from` to `to` over its span (a pitch or cutoff sweep); constant when equal.
struct Sweep {
    enum class Curve { Linear, Exponential };
    float from = 0, to = 0;
    Curve curve = Curve::Exponential;
    // t in [0, 1].
    float At(float t) const;
    bool constant() const { return from == to; }
};

enum class Wave { Sine, Square, Saw, Triangle, WhiteNoise, PinkNoise, BrownNoise, Crackle };

// Times in seconds. The gate is the note's (or layer's) held time; release follows it.
struct Envelope {
    float attack = 0.005f, decay = 0, sustain = 1, release = 0.05f;
    float At(float t, float gate) const;
};

struct Filter {
    enum class Kind { LowPass1, HighPass1, LowPass, HighPass, BandPass };
    Kind kind = Kind::LowPass;
    Sweep cutoff{1000, 1000};  // Hz
    float q = 0.707f;
};
struct Delay {
    float time = 0.25f;  // seconds
    float feedback = 0.3f;
    float mix = 0.3f;
};
struct Distortion {
    float drive = 2;
    float mix = 1;
};
using Effect = std::variant<Filter, Delay, Distortion>;

// One sounding event of a layer: start and held length in seconds, frequency in Hz (0 for noise).
struct Note {
    float start = 0, length = 0, freq = 0, velocity = 1;
};

struct Layer {
    Wave wave = Wave::Sine;
    Sweep freq{440, 440};  // Hz over each voice's length; notes multiply it (freq 1 = the note's pitch)
    float duty = 0.5f;     // square waves
    float density = 200;   // crackle pops per second
    float gain = 1;
    float start = 0;    // seconds from the recipe's start
    float length = -1;  // held seconds of a single voice; below 0: to the end minus the release
    Envelope env;
    float vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
    float tremoloRate = 0, tremoloDepth = 0;  // Hz, 0..1
    // Repeated voices (footsteps, rain drops, clicks): count, spacing and random spread.
    int repeat = 1;
    float interval = 0.1f, timeJitter = 0, pitchJitter = 0, gainJitter = 0;
    // When set, the layer plays these instead of one voice (tunes).
    std::vector<Note> notes;
    std::vector<Effect> effects;
};

struct Recipe {
    std::string name;
    float duration = 1;  // seconds
    int sampleRate = 22050;
    float gain = 1;
    float normalize = 0;  // peak to scale to, 0 = leave as mixed
    // Wrap the tail (echo, release) onto the start, and crossfade layers that last the whole clip across
    // the seam, so the clip loops without a click.
    bool loop = false;
    std::uint32_t seed = 1;
    std::vector<Layer> layers;
    std::vector<Effect> effects;  // on the mix
};

// Mono samples in [-1, 1], duration x sampleRate long.
std::vector<float> Render(const Recipe& recipe);

// What Render will take, known without rendering, so a loader can refuse a recipe that would exhaust the
// machine: the length of the mix (the clip and any looped tail) and the samples computed by all voices and
// effects (its time).
struct RenderCost {
    double mixSamples = 0;
    double work = 0;
};
RenderCost CostOf(const Recipe& recipe);
std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples);

// Frequency of a note name ("A4" = 440 Hz, "C#3", "Eb2"); 0 for a name that is not a note.
float NoteFrequency(const std::string& name);

}  // namespace sh::synth
