/*
 * Renders a sound recipe to float samples. Each layer's notes are synthesised voice by voice into
 * a scratch buffer, which is crossfaded at the seam if the layer fills a loop, run through the
 * layer's effects and added to the mix. The mix then passes the recipe's effects, the wrapping of
 * a loop's tail, a low cut and the final scaling. Random draws come from generators seeded by the
 * recipe and taken in a fixed order, so adding or moving a draw changes the sound. CostOf
 * estimates the work from the same durations without rendering.
 */
#include "platform/Synth.h"

#include <algorithm>
#include <cmath>

#include "platform/Math.h"

namespace sh::synth {

namespace {
constexpr float kTwoPi = 6.28318530718f;
// Seconds over which a loop's seam is blended.
constexpr float kLoopCrossfade = 0.04f;

// xorshift32: small, fast and the same everywhere.
struct Noise {
    std::uint32_t s;
    // Zero must be replaced: shifting and xoring zero gives zero for ever, so the generator would
    // never leave it.
    explicit Noise(std::uint32_t seed) : s(seed ? seed : 0x9e3779b9u) {}
    std::uint32_t Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    // Dropping 8 bits leaves 24, which a float holds exactly, so the result runs from -1 to just
    // below 1.
    float Bipolar() { return static_cast<float>(Next() >> 8) * (2.f / 16777216.f) - 1.f; }
    float Unit() { return static_cast<float>(Next() >> 8) * (1.f / 16777216.f); }
};

// Hashes two numbers into one seed, so that neighbouring layers or notes get widely different
// streams. It never returns 0, which Noise would swap for its fixed fallback seed.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b) {
    std::uint32_t h = a * 0x85ebca6bu ^ (b + 0x9e3779b9u + (a << 6) + (a >> 2));
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    return h ? h : 1;
}

// Removes the step of a naive saw or square near its discontinuity.
float PolyBlep(float t, float dt) {
    // t is the phase in cycles and dt the phase step per sample, so only the samples within one
    // step of the wrap are changed. The correction runs from -1 at t = 0 to 0 at t = dt, and from
    // 0 up to 1 just before the wrap.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.f;
    }
    if (t > 1.f - dt) {
        t = (t - 1.f) / dt;
        return t * t + t + t + 1.f;
    }
    return 0.f;
}

class Oscillator {
public:
    Oscillator(Wave w, float duty, float density, int rate, std::uint32_t seed)
        : wave(w), duty(duty), popChance(density / static_cast<float>(rate)), noise(seed) {}

    float Next(float freq, float invRate) {
        // Half a cycle per sample is the highest frequency the rate can carry. The limit also
        // means that one subtraction below is enough to bring the phase back under 1.
        float dt = std::min(freq * invRate, 0.5f);
        float out = 0;
        switch (wave) {
            case Wave::Sine:
                out = std::sin(kTwoPi * phase);
                break;
            case Wave::Saw:
                out = 2.f * phase - 1.f - PolyBlep(phase, dt);
                break;
            case Wave::Square: {
                out = phase < duty ? 1.f : -1.f;
                out += PolyBlep(phase, dt);
                // The square also falls at duty, so the phase is shifted to put that edge at 0 and
                // corrected with the opposite sign. Phase 0.3 with duty 0.5 becomes -0.2, wrapped
                // to 0.8.
                float shifted = phase - duty;
                if (shifted < 0) shifted += 1.f;
                out -= PolyBlep(shifted, dt);
                break;
            }
            case Wave::Triangle:
                out = phase < 0.5f ? 4.f * phase - 1.f : 3.f - 4.f * phase;
                break;
            case Wave::WhiteNoise:
                out = noise.Bipolar();
                break;
            case Wave::PinkNoise: {
                // Paul Kellet's economy pink filter.
                float w = noise.Bipolar();
                b0 = 0.99765f * b0 + w * 0.0990460f;
                b1 = 0.96300f * b1 + w * 0.2965164f;
                b2 = 0.57000f * b2 + w * 1.0526913f;
                out = (b0 + b1 + b2 + w * 0.1848f) * 0.25f;
                break;
            }
            case Wave::BrownNoise:
                // Leaky integration: red noise without the sub-audio drift of a pure integrator.
                b0 = (b0 + 0.04f * noise.Bipolar()) * 0.985f;
                out = b0 * 2.2f;
                break;
            case Wave::Crackle:
                // popChance is density divided by the sample rate, so density is the average
                // number of pops per second. Each pop is a random jump that shrinks to 0.82 of
                // itself every sample, leaving about 14% after ten.
                if (noise.Unit() < popChance) b0 += noise.Bipolar();
                out = b0;
                b0 *= 0.82f;
                break;
        }
        phase += dt;
        if (phase >= 1.f) phase -= 1.f;
        return out;
    }

private:
    Wave wave;
    float duty, popChance;
    Noise noise;
    float phase = 0, b0 = 0, b1 = 0, b2 = 0;
};

// Runs one effect over a whole buffer; sweeps span the buffer from `from` to `to` (sample indices).
void ApplyFilter(const Filter& f, std::vector<float>& buf, std::size_t from, std::size_t to, int rate) {
    // The cutoff has to stay below half the sample rate: beyond it sin(w) turns negative, alpha
    // with it, and the second-order filter would blow up.
    const float nyquist = rate * 0.49f;
    // An empty range gets a span of one sample, so the divisions below never divide by zero.
    const float span = to > from ? static_cast<float>(to - from) : 1.f;
    if (f.kind == Filter::Kind::LowPass1 || f.kind == Filter::Kind::HighPass1) {
        float y = 0, a = 0;
        for (std::size_t i = 0; i < buf.size(); ++i) {
            if (i % 16 == 0 || i == 0) {
                // Samples before `from` use the sweep's start and samples after `to` its end,
                // while the filter itself runs over the whole buffer, tail included.
                float t = std::clamp((static_cast<float>(i) - from) / span, 0.f, 1.f);
                float fc = std::clamp(f.cutoff.At(t), 1.f, nyquist);
                a = 1.f - std::exp(-kTwoPi * fc / rate);
            }
            // y closes the fraction a of its gap to the input on each sample, which is the low
            // pass. The high pass is what is left of the input once y is taken away.
            y += a * (buf[i] - y);
            buf[i] = f.kind == Filter::Kind::LowPass1 ? y : buf[i] - y;
        }
        return;
    }
    float b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < buf.size(); ++i) {
        // Only the coefficients are renewed every 16 samples. The history in x1 to y2 carries on,
        // so a sweep does not restart the filter.
        if (i % 16 == 0) {
            float t = std::clamp((static_cast<float>(i) - from) / span, 0.f, 1.f);
            float fc = std::clamp(f.cutoff.At(t), 10.f, nyquist);
            float w = kTwoPi * fc / rate;
            float cw = std::cos(w), alpha = std::sin(w) / (2.f * std::max(f.q, 0.05f));
            float a0 = 1.f + alpha;
            switch (f.kind) {
                case Filter::Kind::LowPass:
                    b0 = (1.f - cw) * 0.5f, b1 = 1.f - cw, b2 = b0;
                    break;
                case Filter::Kind::HighPass:
                    b0 = (1.f + cw) * 0.5f, b1 = -(1.f + cw), b2 = b0;
                    break;
                default:  // band pass, 0 dB peak gain
                    b0 = alpha, b1 = 0, b2 = -alpha;
                    break;
            }
            // Dividing by a0 here spares the loop a division per sample.
            b0 /= a0, b1 /= a0, b2 /= a0;
            a1 = -2.f * cw / a0, a2 = (1.f - alpha) / a0;
        }
        float x = buf[i];
        float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older values must move first, or the newer ones would overwrite them.
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        buf[i] = y;
    }
}

void ApplyEffect(const Effect& e, std::vector<float>& buf, std::size_t from, std::size_t to, int rate) {
    if (auto* f = std::get_if<Filter>(&e)) {
        ApplyFilter(*f, buf, from, to, rate);
    } else if (auto* d = std::get_if<Delay>(&e)) {
        // At least one sample, so that line[pos] exists even for a delay time of zero.
        std::size_t n = std::max<std::size_t>(1, static_cast<std::size_t>(d->time * rate));
        std::vector<float> line(n, 0.f);
        std::size_t pos = 0;
        for (float& s : buf) {
            float echo = line[pos];
            // Stores the input before the echo is mixed into it, so mix does not affect the
            // feedback. With feedback 0.5 a single 1 comes back as 1, 0.5, 0.25 and so on, each
            // times mix.
            line[pos] = s + echo * d->feedback;
            s += echo * d->mix;
            pos = pos + 1 == n ? 0 : pos + 1;
        }
    } else if (auto* x = std::get_if<Distortion>(&e)) {
        // Scales the curve so that an input of 1 still comes out as 1 whatever the drive.
        float norm = 1.f / std::tanh(x->drive);
        for (float& s : buf) s = s * (1.f - x->mix) + std::tanh(s * x->drive) * norm * x->mix;
    }
}

// Longest tail any effect chain may leave after the last voice, so echoes are not cut.
float TailSeconds(const std::vector<Effect>& effects) {
    float tail = 0;
    for (const auto& e : effects)
        if (auto* d = std::get_if<Delay>(&e)) {
            // Feedback of 1 or more would never die away, and its logarithm would give no usable
            // count.
            float fb = std::clamp(d->feedback, 0.f, 0.95f);
            // Until the echo falls 60 dB below the input.
            float repeats = fb > 0.01f ? std::log(0.001f) / std::log(fb) : 1.f;
            // Feedback 0.5 needs about 10 repeats, so a 0.25 s delay adds about 2.5 s; 0.95 would
            // need about 135 and is held to 40. Delays in a chain add up, since each one repeats
            // the tail of the one before.
            tail += d->time * std::min(repeats, 40.f);
        }
    return tail;
}

// A layer that sounds through the whole loop is not periodic by itself (its phase and noise at the end do
// not meet the start), so the sound it makes past the end fades out over the first samples while its start
// fades in. The sample before the seam then runs straight on into the sample after it. Raised-cosine
// weights keep a tone's level; noise dips at most 3 dB for a few ms.
void CrossfadeSeam(std::vector<float>& buf, std::size_t length, std::size_t fade) {
    if (fade == 0 || buf.size() < length + fade) return;
    for (std::size_t i = 0; i < fade; ++i) {
        float w = 0.5f - 0.5f * std::cos(Mathf::PI * static_cast<float>(i) / static_cast<float>(fade));
        buf[i] = buf[i] * w + buf[length + i] * (1.f - w);
    }
    // The overhang is now part of the start. Left in place, Render would add it there a second
    // time when it wraps the tail.
    std::fill(buf.begin() + static_cast<std::ptrdiff_t>(length), buf.end(), 0.f);
}

void RenderVoice(const Layer& layer, const Note& note, float pitch, float gain, int rate, std::uint32_t seed,
                 std::vector<float>& out) {
    const float invRate = 1.f / rate;
    const float total = note.length + layer.env.release;
    const auto first = static_cast<std::ptrdiff_t>(std::lround(note.start * rate));
    const auto count = static_cast<std::ptrdiff_t>(total * rate);
    Oscillator osc(layer.wave, layer.duty, layer.density, rate, seed);
    // A positive note frequency multiplies the layer's sweep, so a sweep value of 2 under a 220 Hz
    // note sounds at 440 Hz. Without one the sweep is itself in hertz.
    const float baseFreq = note.freq > 0 ? note.freq : 1.f;
    const float sweepSpan = std::max(total, 1e-4f);
    const bool sweeping = !layer.freq.constant();
    float freq = layer.freq.from * baseFreq * pitch;
    float vibrato = 1, tremolo = 1;
    for (std::ptrdiff_t k = 0; k < count; ++k) {
        std::ptrdiff_t idx = first + k;
        if (idx >= static_cast<std::ptrdiff_t>(out.size())) break;
        float t = k * invRate;
        if (sweeping && (k & 15) == 0) freq = layer.freq.At(t / sweepSpan) * baseFreq * pitch;
        // Vibrato and tremolo move slowly against the sample rate: stepping them every few samples is
        // inaudible and much cheaper.
        if (layer.vibratoDepth != 0 && (k & 7) == 0)
            vibrato = std::exp2(layer.vibratoDepth / 12.f * std::sin(kTwoPi * layer.vibratoRate * t));
        float s = osc.Next(freq * vibrato, invRate);
        // A start moved before zero still runs the oscillator for the lost samples, so the voice
        // enters at the phase it would have reached by then.
        if (idx < 0) continue;
        float amp = layer.env.At(t, note.length) * gain * note.velocity;
        // The factor swings between 1 and 1 - tremoloDepth, so tremolo only ever lowers the level
        // for depths from 0 to 1.
        if (layer.tremoloDepth != 0) {
            if ((k & 3) == 0)
                tremolo = 1.f - layer.tremoloDepth * 0.5f * (1.f - std::cos(kTwoPi * layer.tremoloRate * t));
            amp *= tremolo;
        }
        out[static_cast<std::size_t>(idx)] += s * amp;
    }
}
}  // namespace

float Sweep::At(float t) const {
    if (from == to) return from;
    // Equal steps of t give equal ratios: from 100 to 400, the halfway point is 200 here and 250
    // on the linear path. A ratio needs both ends positive, so other sweeps fall through to
    // linear.
    if (curve == Curve::Exponential && from > 0 && to > 0) return from * std::pow(to / from, t);
    return from + (to - from) * t;
}

float Envelope::At(float t, float gate) const {
    auto held = [&](float x) {
        if (x < attack) return attack > 0 ? x / attack : 1.f;
        x -= attack;
        if (x < decay) return 1.f + (sustain - 1.f) * (x / decay);
        return sustain;
    };
    if (t < gate) return held(t);
    if (release <= 0) return 0.f;
    float r = t - gate;
    if (r >= release) return 0.f;
    // The release starts from the level held when the gate closes, even in mid-attack, so there is
    // no jump: attack 0.1 with gate 0.05 releases from 0.5.
    return held(gate) * (1.f - r / release);
}

std::vector<float> Render(const Recipe& recipe) {
    const int rate = recipe.sampleRate;
    const std::size_t length = static_cast<std::size_t>(std::lround(recipe.duration * rate));
    float masterTail = TailSeconds(recipe.effects);
    float maxTail = 0;
    // Layers sound side by side, so the longest tail counts, not their sum. The recipe's own
    // effects come after them and their tail is added on top.
    for (const auto& l : recipe.layers) maxTail = std::max(maxTail, l.env.release + TailSeconds(l.effects));
    // Loops carry their tail around to the start; one-shots are cut at their duration. A layer that lasts
    // the whole loop sounds on past the end for the crossfade window, so the seam can blend into it.
    const std::size_t fade =
        recipe.loop ? std::min(length / 4, static_cast<std::size_t>(kLoopCrossfade * rate)) : 0;
    const float fadeSeconds = static_cast<float>(fade) / rate;
    const std::size_t tail = recipe.loop ? static_cast<std::size_t>((maxTail + masterTail) * rate) + fade : 0;
    std::vector<float> mix(length + tail, 0.f);
    std::vector<float> buf;

    for (std::size_t li = 0; li < recipe.layers.size(); ++li) {
        const Layer& layer = recipe.layers[li];
        buf.assign(mix.size(), 0.f);
        // Each layer has its own stream, so turning on jitter in one leaves the draws of the
        // others unchanged.
        Noise chance(Mix(recipe.seed, static_cast<std::uint32_t>(li) * 7919u + 17u));
        std::vector<Note> notes = layer.notes;
        const bool wholeLoop = recipe.loop && notes.empty() && layer.length < 0;
        if (notes.empty()) {
            float held = layer.length >= 0 ? layer.length
                         : wholeLoop       ? std::max(0.f, recipe.duration - layer.start) + fadeSeconds
                                           : std::max(0.f, recipe.duration - layer.start - layer.env.release);
            // A layer without notes plays as a single note at full velocity. Its frequency of 0
            // makes RenderVoice read the layer's sweep as hertz.
            notes.push_back({0, held, 0, 1});
        }
        float layerEnd = 0;
        for (int r = 0; r < std::max(1, layer.repeat); ++r) {
            float shift = layer.start + r * layer.interval;
            if (layer.timeJitter > 0) shift += chance.Bipolar() * layer.timeJitter;
            float pitch = layer.pitchJitter > 0 ? 1.f + chance.Bipolar() * layer.pitchJitter : 1.f;
            // Jitter only takes gain away: 0.2 gives between 0.8 and 1 times the layer's gain.
            float gain = layer.gain * (layer.gainJitter > 0 ? 1.f - chance.Unit() * layer.gainJitter : 1.f);
            for (std::size_t ni = 0; ni < notes.size(); ++ni) {
                Note n = notes[ni];
                // Skipped before chance.Next() is called, so silencing a note also changes the
                // seeds of the voices after it in this layer.
                if (n.velocity <= 0) continue;
                n.start += shift;
                layerEnd = std::max(layerEnd, n.start + n.length);
                RenderVoice(layer, n, pitch, gain, rate,
                            Mix(chance.Next(), static_cast<std::uint32_t>(ni * 31 + r)), buf);
            }
        }
        if (wholeLoop) CrossfadeSeam(buf, length, fade);
        // Sweeps in the layer's effects run from its start to the end of its last note, releases
        // not counted.
        auto from = static_cast<std::size_t>(std::max(0.f, layer.start) * rate);
        auto to = std::min(buf.size(), static_cast<std::size_t>(std::max(layerEnd, layer.start) * rate));
        for (const auto& e : layer.effects) ApplyEffect(e, buf, from, to, rate);
        for (std::size_t i = 0; i < mix.size(); ++i) mix[i] += buf[i];
    }
    for (const auto& e : recipe.effects) ApplyEffect(e, mix, 0, length, rate);

    std::vector<float> out(mix.begin(), mix.begin() + static_cast<std::ptrdiff_t>(length));
    // The modulo lets a tail longer than the loop wrap several times: with a length of 1000, tail
    // sample 2300 lands on 300.
    for (std::size_t i = 0; i < tail; ++i) out[i % std::max<std::size_t>(length, 1)] += mix[length + i];
    // Nothing below 20 Hz is heard; left in, it only eats headroom (and a phone speaker cannot play it).
    const Filter dcBlock{Filter::Kind::HighPass1, {20, 20}, 0.707f};
    if (recipe.loop && !out.empty()) {
        // Filtered from silence, the start would not match the end: run over two periods, keep the second.
        std::vector<float> twice(out);
        twice.insert(twice.end(), out.begin(), out.end());
        ApplyFilter(dcBlock, twice, 0, twice.size(), rate);
        std::copy(twice.begin() + static_cast<std::ptrdiff_t>(out.size()), twice.end(), out.begin());
    } else {
        ApplyFilter(dcBlock, out, 0, out.size(), rate);
    }
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    float scale = recipe.gain;
    // Near silence is not boosted. Otherwise the peak ends at normalize times gain: peak 0.3 with
    // normalize 0.9 and gain 0.5 gives a scale of 1.5 and a peak of 0.45.
    if (recipe.normalize > 0 && peak > 1e-6f) scale *= recipe.normalize / peak;
    for (float& s : out) s = std::clamp(s * scale, -1.f, 1.f);
    // Loops are left out because fading their end would put a dip at the seam.
    if (!recipe.loop) {
        // A short fade so a cut-off tail does not click.
        std::size_t cut = std::min<std::size_t>(out.size(), static_cast<std::size_t>(rate / 200));
        // i counts back from the end, so the last sample becomes 0 and the level rises to full
        // over the 5 ms before it.
        for (std::size_t i = 0; i < cut; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / cut;
    }
    return out;
}

RenderCost CostOf(const Recipe& recipe) {
    RenderCost cost;
    const double rate = recipe.sampleRate;
    float maxTail = 0;
    for (const auto& l : recipe.layers) maxTail = std::max(maxTail, l.env.release + TailSeconds(l.effects));
    double tail = recipe.loop ? (maxTail + TailSeconds(recipe.effects)) * rate : 0;
    cost.mixSamples = recipe.duration * rate + tail;
    for (const Layer& layer : recipe.layers) {
        // As Render: each voice runs to its end or the end of the mix, whichever comes first.
        double voices = 0;
        if (layer.notes.empty()) {
            double held = layer.length >= 0 ? layer.length : std::max(0.f, recipe.duration - layer.start);
            voices = std::min(cost.mixSamples, (held + layer.env.release) * rate);
        }
        for (const Note& n : layer.notes)
            voices += std::min(cost.mixSamples, static_cast<double>(n.length + layer.env.release) * rate);
        // Repeats multiply the voice samples. On top of that every layer pays for passes over the
        // whole mix, one more per effect, however short its notes are.
        cost.work += voices * std::max(1, layer.repeat) +
                     cost.mixSamples * static_cast<double>(2 + layer.effects.size());
    }
    cost.work += cost.mixSamples * static_cast<double>(4 + recipe.effects.size());
    return cost;
}

std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples) {
    std::vector<std::int16_t> pcm(samples.size());
    // Clamping before scaling keeps the result within -32767 to 32767, so the cast cannot wrap.
    // 0.5 becomes 16384.
    for (std::size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.f, 1.f) * 32767.f));
    return pcm;
}

// Reads a letter, an optional # or b, an optional minus and one octave digit, and returns 0 for
// anything else. The first character is always the letter, so "bb3" is B flat.
float NoteFrequency(const std::string& name) {
    if (name.size() < 2) return 0;
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return 0;
    int semi = kSemitone[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#')
        ++semi, ++i;
    else if (name[i] == 'b')
        --semi, ++i;
    if (i >= name.size()) return 0;
    int octave = 0;
    bool negative = false;
    if (name[i] == '-') negative = true, ++i;
    // Exactly one character may remain, so "C10" gives 0. The length is tested first, which keeps
    // "C-" from being read past its end.
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
    octave = (name[i] - '0') * (negative ? -1 : 1);
    // Counts semitones with A4 as 69: "A4" is 5 * 12 + 9 = 69, giving 440 Hz, and "C4" is 60,
    // giving about 261.6 Hz.
    int midi = (octave + 1) * 12 + semi;
    return 440.f * std::exp2((midi - 69) / 12.f);
}

}  // namespace sh::synth
