/*
 * Reads the JSON text of a recipe file into Recipe values, refusing what it does not know or
 * cannot afford to render. ParseRecipes is the way in: it checks the version, then ReadRecipe
 * builds each sound from its layers, note strings and effects. They all walk the document through
 * Node, which carries the path to the current value. A problem is thrown as a DataError from deep
 * inside and caught in ParseRecipes, which adds the file name and returns it. CheckBankBudget is a
 * separate step for the recipes of many files together.
 */
#include "platform/SynthRecipe.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <initializer_list>
#include <map>
#include <stdexcept>

namespace sh::synth {

namespace {
using json = nlohmann::ordered_json;

// A JSON node with the path that leads to it, for messages.
struct Node {
    // Refers into the parsed document, so a Node must not outlive it.
    const json& j;
    std::string path;

    // The file is left empty because a Node does not know it; ParseRecipes fills it in.
    [[noreturn]] void Fail(const std::string& what) const { throw DataError{{}, path, what}; }
    // at() throws the JSON library's own exception for a missing key, which carries no path of
    // ours. Call Has or Need first. Key "freq" under "layers[0]" gets the path "layers[0].freq".
    Node operator[](const std::string& key) const {
        return {j.at(key), path.empty() ? key : path + "." + key};
    }
    Node At(std::size_t i) const { return {j.at(i), path + "[" + std::to_string(i) + "]"}; }
    bool Has(const std::string& key) const { return j.contains(key); }

    // Refusing unknown keys keeps a misspelt optional one from silently falling back to its
    // default. It is also the check that the node is an object, so readers call it before they
    // look up optional keys.
    void Keys(std::initializer_list<const char*> allowed) const {
        if (!j.is_object()) Fail("expected an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* a : allowed) known = known || it.key() == a;
            if (!known) Fail("unknown key \"" + it.key() + "\"");
        }
    }
    Node Need(const std::string& key) const {
        if (!j.contains(key)) Fail("missing \"" + key + "\"");
        return (*this)[key];
    }
    // The range is tested on the double, before narrowing, so a value too large for a float is
    // refused and not converted.
    float Number(float lo, float hi) const {
        if (!j.is_number()) Fail("expected a number");
        auto v = j.get<double>();
        if (!std::isfinite(v) || v < lo || v > hi)
            Fail("must be between " + Trim(lo) + " and " + Trim(hi) + ", not " + j.dump());
        return static_cast<float>(v);
    }
    // The fallback is returned without a range check. Callers rely on this for defaults that mean
    // "not given" and lie outside the range, such as a length of -1 or a tempo of 0.
    float Number(const std::string& key, float fallback, float lo, float hi) const {
        return Has(key) ? (*this)[key].Number(lo, hi) : fallback;
    }
    // std::to_string writes six decimals, so 0.5 arrives as "0.500000" and leaves as "0.5".
    // Stripping ends once the dot is gone, which keeps the zeros before it: "20000.000000" becomes
    // "20000".
    static std::string Trim(float v) {
        std::string s = std::to_string(v);
        while (s.find('.') != std::string::npos && (s.back() == '0' || s.back() == '.')) {
            bool dot = s.back() == '.';
            s.pop_back();
            if (dot) break;
        }
        return s;
    }
};

std::string Samples(double n) {
    return std::to_string(static_cast<long long>(n));
}

// A plain number becomes a sweep with equal ends, which counts as constant. An object must give
// both ends, each held to the same range, and keeps the exponential curve of Sweep unless it names
// another.
Sweep ReadSweep(const Node& n, float lo, float hi) {
    if (n.j.is_number()) {
        float v = n.Number(lo, hi);
        return {v, v};
    }
    n.Keys({"from", "to", "curve"});
    Sweep s;
    s.from = n.Need("from").Number(lo, hi);
    s.to = n.Need("to").Number(lo, hi);
    if (n.Has("curve")) {
        Node c = n["curve"];
        std::string v = c.j.is_string() ? c.j.get<std::string>() : "";
        if (v == "linear")
            s.curve = Sweep::Curve::Linear;
        else if (v == "exp")
            s.curve = Sweep::Curve::Exponential;
        else
            c.Fail("expected \"linear\" or \"exp\", not " + c.j.dump());
    }
    return s;
}

Effect ReadEffect(const Node& n) {
    if (!n.j.is_object()) n.Fail("expected an object");
    // The type is read before Keys runs because it decides which keys are allowed: "q" is fine on
    // a filter but an error on a delay. Optional values fall back to the defaults of the effect's
    // own struct.
    Node typeNode = n.Need("type");
    std::string type = typeNode.j.is_string() ? typeNode.j.get<std::string>() : "";
    static const std::map<std::string, Filter::Kind> kFilters = {{"lowpass", Filter::Kind::LowPass},
                                                                 {"highpass", Filter::Kind::HighPass},
                                                                 {"bandpass", Filter::Kind::BandPass},
                                                                 {"lowpass1", Filter::Kind::LowPass1},
                                                                 {"highpass1", Filter::Kind::HighPass1}};
    if (auto it = kFilters.find(type); it != kFilters.end()) {
        n.Keys({"type", "cutoff", "q"});
        Filter f;
        f.kind = it->second;
        f.cutoff = ReadSweep(n.Need("cutoff"), 1, 40000);
        f.q = n.Number("q", f.q, 0.05f, 50);
        return f;
    }
    if (type == "delay") {
        n.Keys({"type", "time", "feedback", "mix"});
        Delay d;
        d.time = n.Need("time").Number(0.001f, 5);
        d.feedback = n.Number("feedback", d.feedback, 0, 0.95f);
        d.mix = n.Number("mix", d.mix, 0, 1);
        return d;
    }
    if (type == "distortion") {
        n.Keys({"type", "drive", "mix"});
        Distortion d;
        d.drive = n.Need("drive").Number(0.1f, 100);
        d.mix = n.Number("mix", d.mix, 0, 1);
        return d;
    }
    // Fail is marked noreturn, so this path needs no return value.
    typeNode.Fail("unknown effect " + typeNode.j.dump() +
                  " (lowpass, highpass, bandpass, lowpass1, highpass1, delay, distortion)");
}

// Effects keep the order in which the file lists them.
std::vector<Effect> ReadEffects(const Node& n) {
    if (!n.j.is_array()) n.Fail("expected a list of effects");
    std::vector<Effect> out;
    for (std::size_t i = 0; i < n.j.size(); ++i) out.push_back(ReadEffect(n.At(i)));
    return out;
}

// "A2:2 C3+E3:1:0.7 r:1 (E2:0.5 G2:0.5)x4": note or chord, beats, optional velocity; groups repeat.
class NoteParser {
public:
    // `beat` is the length of one beat in seconds, and `legato` is the share of a note's written
    // length that it is held. The node is kept by reference and must live until Parse is done.
    NoteParser(const Node& n, float beat, float legato) : node(n), beat(beat), legato(legato) {}

    // Splits the text into tokens, then lets Group place the notes. An opening bracket is a token
    // of its own, while a closing one starts a token that runs on to the next space or bracket, so
    // its repeat count stays attached: "(E2:0.5 G2:0.5)x4" gives "(", "E2:0.5", "G2:0.5" and
    // ")x4".
    std::vector<Note> Parse() {
        std::vector<std::string> tokens;
        std::string text = node.j.get<std::string>(), cur;
        for (char c : text) {
            if (c == '(') {
                if (!cur.empty()) tokens.push_back(cur), cur.clear();
                tokens.push_back("(");
            } else if (c == ')') {
                if (!cur.empty()) tokens.push_back(cur), cur.clear();
                cur = ")";
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                if (!cur.empty()) tokens.push_back(cur), cur.clear();
            } else {
                cur += c;
            }
        }
        if (!cur.empty()) tokens.push_back(cur);
        std::size_t pos = 0;
        // The running time is kept in beats and turned into seconds only when a note is stored.
        float t = 0;
        std::vector<Note> out;
        Group(tokens, pos, t, out, 0);
        if (pos != tokens.size()) node.Fail("unmatched \")\"");
        return out;
    }

private:
    // Reads tokens until the text ends or its own group closes. `pos`, `t` and `out` are shared by
    // all levels of the recursion, so an inner group appends to the same list and moves the same
    // clock.
    void Group(const std::vector<std::string>& tok, std::size_t& pos, float& t, std::vector<Note>& out,
               int depth) {
        while (pos < tok.size()) {
            const std::string& s = tok[pos];
            if (s == "(") {
                // Each level of brackets is one more recursive call, so the cap keeps a long run
                // of "(" from using up the stack.
                if (depth + 1 > kMaxGroupDepth)
                    node.Fail("groups nested deeper than " + std::to_string(kMaxGroupDepth));
                ++pos;
                std::size_t startNote = out.size();
                float startT = t;
                Group(tok, pos, t, out, depth + 1);
                // The inner call returns either at the closing token or at the end of the text;
                // the latter means the bracket was left open.
                if (pos >= tok.size()) node.Fail("unclosed \"(\"");
                const std::string& close = tok[pos++];
                int times = 1;
                if (close.size() > 2 && close[1] == 'x')
                    times = std::atoi(close.c_str() + 2);
                else if (close != ")")
                    node.Fail("bad group end \"" + close + "\" (write \")x3\")");
                // atoi gives 0 when no digits follow the x, so ")xa" is refused here along with
                // ")x0".
                if (times < 1 || times > 1000) node.Fail("bad repeat count in \"" + close + "\"");
                // Checked before copying, because nested repeats multiply quickly. Two notes in
                // the group with x4 and nothing before them come to 2 + 2 * 3 = 8.
                if (out.size() + (out.size() - startNote) * static_cast<std::size_t>(times - 1) >
                    static_cast<std::size_t>(kMaxNotesPerLayer))
                    node.Fail("more than " + std::to_string(kMaxNotesPerLayer) + " notes once \"" + close +
                              "\" is repeated");
                // The notes are copied out first, since appending to `out` may move its storage
                // while it is being read.
                std::vector<Note> body(out.begin() + static_cast<std::ptrdiff_t>(startNote), out.end());
                float len = t - startT;
                // The first pass is already in `out`, so copies start at 1. For a group of 1 beat
                // at 0.5 s per beat, x4 shifts them by 0.5, 1 and 1.5 s.
                for (int k = 1; k < times; ++k)
                    for (Note n : body) {
                        n.start += len * beat * k;
                        out.push_back(n);
                    }
                // The length comes from the clock and not from the notes, so rests inside the
                // group are repeated too.
                t = startT + len * times;
                continue;
            }
            // `pos` stays on the closing token, because the caller reads the repeat count from it.
            if (s[0] == ')') {
                if (depth == 0) node.Fail("unmatched \")\"");
                return;
            }
            Token(s, t, out);
            ++pos;
        }
    }

    // Adds the notes of one token at time `t` and then moves `t` on by its beats. At 0.5 s per
    // beat and legato 0.9, "C3+E3:1:0.7" stores two notes with the same start, each held 0.45 s at
    // velocity 0.7.
    void Token(const std::string& s, float& t, std::vector<Note>& out) {
        std::vector<std::string> parts;
        std::size_t a = 0;
        for (std::size_t b; (b = s.find(':', a)) != std::string::npos; a = b + 1)
            parts.push_back(s.substr(a, b - a));
        parts.push_back(s.substr(a));
        if (parts.size() < 2 || parts.size() > 3)
            node.Fail("bad note \"" + s + "\" (write NOTE:beats[:velocity])");
        char* end = nullptr;
        float beats = std::strtof(parts[1].c_str(), &end);
        // strtof leaves `end` at the first character it could not use, so anything after the
        // number is an error. Writing the test as !(beats > 0) also refuses NaN.
        if (*end || !(beats > 0)) node.Fail("bad beat count in \"" + s + "\"");
        float velocity = 1;
        if (parts.size() == 3) {
            velocity = std::strtof(parts[2].c_str(), &end);
            if (*end || velocity < 0 || velocity > 4) node.Fail("bad velocity in \"" + s + "\"");
        }
        // A rest stores nothing but still advances the clock below.
        if (parts[0] != "r") {
            std::size_t c = 0;
            // Walks the names between plus signs. When no further plus is found, `d` is npos:
            // substr then takes the remainder, and `c` becomes npos to end the loop.
            for (std::size_t d; c != std::string::npos; c = d == std::string::npos ? d : d + 1) {
                d = parts[0].find('+', c);
                std::string name = parts[0].substr(c, d == std::string::npos ? d : d - c);
                float f = NoteFrequency(name);
                if (f <= 0) node.Fail("unknown note \"" + name + "\" in \"" + s + "\"");
                // Tested for each note and not once per token, since a chord adds several.
                if (out.size() >= static_cast<std::size_t>(kMaxNotesPerLayer))
                    node.Fail("more than " + std::to_string(kMaxNotesPerLayer) + " notes");
                out.push_back({t * beat, beats * beat * legato, f, velocity});
            }
        }
        // Legato does not count here: it changes how long a note is held, not when the next one
        // starts. Above 1, a note overlaps its successor.
        t += beats;
    }

    const Node& node;
    float beat, legato;
};

// `tempo` is in beats per minute, with 0 meaning that the recipe gave none; that is an error only
// for a layer with notes.
Layer ReadLayer(const Node& n, float tempo) {
    n.Keys({"osc", "freq", "duty", "density", "gain", "start", "length", "env", "vibrato", "tremolo",
            "repeat", "notes", "legato", "effects"});
    Layer l;
    Node osc = n.Need("osc");
    static const std::map<std::string, Wave> kWaves = {
        {"sine", Wave::Sine},         {"square", Wave::Square},    {"saw", Wave::Saw},
        {"triangle", Wave::Triangle}, {"white", Wave::WhiteNoise}, {"pink", Wave::PinkNoise},
        {"brown", Wave::BrownNoise},  {"crackle", Wave::Crackle}};
    auto w = osc.j.is_string() ? kWaves.find(osc.j.get<std::string>()) : kWaves.end();
    if (w == kWaves.end())
        osc.Fail("unknown oscillator " + osc.j.dump() +
                 " (sine, square, saw, triangle, white, pink, brown, crackle)");
    l.wave = w->second;
    // Noise and crackle may leave out "freq"; these four waves may do so only when notes supply
    // the pitch.
    const bool tonal =
        l.wave == Wave::Sine || l.wave == Wave::Square || l.wave == Wave::Saw || l.wave == Wave::Triangle;
    const bool hasNotes = n.Has("notes");
    // With notes, "freq" is a factor on each note's pitch, hence the lower ceiling and the default
    // of 1: a factor of 2 turns A4 from 440 into 880 Hz. Without notes it is the pitch itself in
    // Hz.
    if (n.Has("freq"))
        l.freq = ReadSweep(n["freq"], hasNotes ? 0.01f : 0.01f, hasNotes ? 16.f : 20000.f);
    else if (hasNotes)
        l.freq = {1, 1};
    else if (tonal)
        n.Fail("missing \"freq\" (a " + osc.j.get<std::string>() + " oscillator needs a pitch)");
    l.duty = n.Number("duty", l.duty, 0.01f, 0.99f);
    l.density = n.Number("density", l.density, 0.1f, 20000);
    l.gain = n.Number("gain", l.gain, 0, 16);
    l.start = n.Number("start", l.start, 0, 600);
    // A negative length cannot be written in the file. Leaving the key out keeps the -1 that
    // stands for "to the end minus the release".
    l.length = n.Number("length", l.length, 0, 600);
    if (n.Has("env")) {
        Node e = n["env"];
        e.Keys({"attack", "decay", "sustain", "release"});
        l.env.attack = e.Number("attack", l.env.attack, 0, 60);
        l.env.decay = e.Number("decay", l.env.decay, 0, 60);
        l.env.sustain = e.Number("sustain", l.env.sustain, 0, 1);
        l.env.release = e.Number("release", l.env.release, 0, 60);
    }
    if (n.Has("vibrato")) {
        Node v = n["vibrato"];
        v.Keys({"rate", "depth"});
        l.vibratoRate = v.Need("rate").Number(0, 200);
        l.vibratoDepth = v.Need("depth").Number(0, 24);
    }
    if (n.Has("tremolo")) {
        Node v = n["tremolo"];
        v.Keys({"rate", "depth"});
        l.tremoloRate = v.Need("rate").Number(0, 200);
        l.tremoloDepth = v.Need("depth").Number(0, 1);
    }
    if (n.Has("repeat")) {
        Node r = n["repeat"];
        r.Keys({"count", "interval", "jitter", "pitch", "gain"});
        // The count is read as a float and cut to a whole number, so 2.7 means 2 voices.
        l.repeat = static_cast<int>(r.Need("count").Number(1, 10000));
        l.interval = r.Need("interval").Number(0, 60);
        l.timeJitter = r.Number("jitter", 0, 0, 10);
        l.pitchJitter = r.Number("pitch", 0, 0, 0.9f);
        l.gainJitter = r.Number("gain", 0, 0, 1);
    }
    if (hasNotes) {
        Node notes = n["notes"];
        if (!notes.j.is_string()) notes.Fail("expected a string of notes like \"A2:2 r:1 C3+E3:1\"");
        if (tempo <= 0) notes.Fail("notes need the recipe's \"tempo\" (beats per minute)");
        float legato = n.Number("legato", 0.9f, 0.05f, 4);
        // 60 / tempo is the seconds per beat: a tempo of 120 gives 0.5.
        l.notes = NoteParser(notes, 60.f / tempo, legato).Parse();
    } else if (n.Has("legato")) {
        // Reported instead of ignored, so that a setting without effect does not go unnoticed.
        n["legato"].Fail("only used with \"notes\"");
    }
    if (n.Has("effects")) l.effects = ReadEffects(n["effects"]);
    return l;
}

// Builds one sound. The cost check comes last because it needs the finished layers and effects,
// and it still runs before anything is rendered.
Recipe ReadRecipe(const Node& n, const std::string& name) {
    n.Keys({"duration", "sampleRate", "gain", "normalize", "loop", "seed", "tempo", "layers", "effects"});
    Recipe r;
    r.name = name;
    r.duration = n.Need("duration").Number(0.01f, 600);
    r.sampleRate = static_cast<int>(n.Number("sampleRate", static_cast<float>(r.sampleRate), 8000, 96000));
    r.gain = n.Number("gain", r.gain, 0, 16);
    r.normalize = n.Number("normalize", r.normalize, 0, 1);
    if (n.Has("loop")) {
        if (!n["loop"].j.is_boolean()) n["loop"].Fail("expected true or false");
        r.loop = n["loop"].j.get<bool>();
    }
    // Without a seed each recipe still gets its own noise, fixed by its name.
    std::uint32_t h = 2166136261u;
    // The cast to unsigned char gives the same hash whether plain char is signed or not, and the
    // unsigned arithmetic wraps in a defined way, so a name leads to the same seed on every
    // platform.
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    // Number returns a float, which holds whole numbers exactly up to 16777216. Taking the hash
    // modulo 1000000 keeps the default seed well inside that.
    r.seed = static_cast<std::uint32_t>(n.Number("seed", static_cast<float>(h % 1000000u), 0, 1e9f));
    // The fallback of 0 lies outside the allowed range on purpose: ReadLayer takes it as "no
    // tempo".
    float tempo = n.Number("tempo", 0, 1, 2000);
    Node layers = n.Need("layers");
    if (!layers.j.is_array() || layers.j.empty()) layers.Fail("expected a non-empty list of layers");
    for (std::size_t i = 0; i < layers.j.size(); ++i) r.layers.push_back(ReadLayer(layers.At(i), tempo));
    if (n.Has("effects")) r.effects = ReadEffects(n["effects"]);
    RenderCost cost = CostOf(r);
    if (cost.mixSamples > kMaxRecipeSamples)
        n.Fail("too long to render: " + Samples(cost.mixSamples) + " samples, the limit is " +
               Samples(kMaxRecipeSamples) + " (shorten \"duration\" or the echo tail)");
    if (cost.work > kMaxRecipeWork)
        n.Fail("too costly to render: " + Samples(cost.work) + " voice samples, the limit is " +
               Samples(kMaxRecipeWork) + " (fewer repeats, notes or shorter layers)");
    return r;
}
}  // namespace

// Recipes that each pass the limits in ReadRecipe can still be too much together, so this adds up
// their costs. A total equal to the limit is accepted. The error names the folder, as no single
// file is to blame.
std::optional<DataError> CheckBankBudget(const std::vector<Recipe>& recipes, const std::string& folder) {
    double samples = 0, work = 0;
    for (const Recipe& r : recipes) {
        RenderCost c = CostOf(r);
        samples += c.mixSamples;
        work += c.work;
    }
    if (samples > kMaxBankSamples)
        return DataError{folder, "",
                         "the sounds together are too long: " + Samples(samples) + " samples, the limit is " +
                             Samples(kMaxBankSamples)};
    if (work > kMaxBankWork)
        return DataError{folder, "",
                         "the sounds together are too costly to render: " + Samples(work) +
                             " voice samples, the limit is " + Samples(kMaxBankWork)};
    return std::nullopt;
}

Loaded<RecipeFile> ParseRecipes(const std::string& jsonText, const std::string& fileName) {
    json doc;
    try {
        doc = json::parse(jsonText);
    } catch (const json::exception& e) {  // also a number beyond a double ("1e999")
        return DataError{fileName, "", std::string("not valid JSON: ") + e.what()};
    }
    try {
        // The version is checked before the keys, so a file refused for its version is reported as
        // such and not for a key that this format does not know.
        if (auto bad = CheckVersion(doc, fileName, kRecipeFormat)) return *bad;
        Node root{doc, ""};
        root.Keys({"version", "sounds"});
        Node sounds = root.Need("sounds");
        if (!sounds.j.is_object()) sounds.Fail("expected an object of recipes by name");
        RecipeFile out;
        // ordered_json keeps the order of the file, so the recipes come out as they were written.
        // The lookup through `sounds` gives each one a path that includes its name.
        for (auto it = sounds.j.begin(); it != sounds.j.end(); ++it)
            out.recipes.push_back(ReadRecipe(sounds[it.key()], it.key()));
        return out;
    } catch (DataError& e) {
        e.file = fileName;
        return e;
    } catch (const json::exception& e) {
        // Catches what the JSON library throws on its own during reading; such an error has its
        // message but no path.
        return DataError{fileName, "", e.what()};
    }
}

}  // namespace sh::synth
