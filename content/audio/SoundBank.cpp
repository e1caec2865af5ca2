/*
 * Describes each sound as a recipe of timed notes and turns it into 16-bit mono samples on demand.
 * RegisterSounds works out each clip's length from its recipe, wraps the recipe in a callback and
 * registers the clip under "Audio/". When the callback runs, Synthesise mixes the notes one by one
 * into a single buffer. Length and mixing share the same rounding helpers, so they agree on the
 * sample count.
 */
#include "content/audio/SoundBank.h"

#include "engine/audio/Audio.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace vantrel::content {
namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// A voice: frequency sweep from f0 to f1 with an attack/decay envelope, sine or square-ish,
// with some noise mixed in.
struct Voice {
    double seconds = 0.2;
    double f0 = 440.0, f1 = 440.0;
    double noise = 0.0;     // 0..1 share of noise
    double square = 0.0;    // 0..1 share of a square wave
    double attack = 0.005;  // seconds
    double gain = 0.6;
};

// A voice placed in a clip.
struct Note {
    Voice voice;
    double startSec = 0.0;
};

struct Recipe {
    std::string name;
    std::vector<Note> notes;
};

// Rounds down to a whole sample: a start of 0.07 s is 1543.5 samples, so 1543.
size_t FirstSample(const Note& note) {
    return static_cast<size_t>(note.startSec * kRate);
}
size_t SampleCount(const Voice& v) {
    return static_cast<size_t>(v.seconds * kRate);
}

// Known before any sample is made: the clip's length must not wait for its synthesis.
size_t ClipSamples(const Recipe& r) {
    // The clip ends with the note that finishes last, not the last one listed. "compoundW" starts
    // its fifth note at 0.36 s for 0.25 s, so it lasts about 0.61 s. A recipe without notes gives
    // 0.
    size_t n = 0;
    for (const Note& note : r.notes) n = std::max(n, FirstSample(note) + SampleCount(note.voice));
    return n;
}

void Mix(std::vector<int16_t>& out, const Note& note, uint32_t& seed) {
    const Voice& v = note.voice;
    const size_t start = FirstSample(note);
    const size_t n = SampleCount(v);
    // Growth is filled with silence, since notes are added onto what is there.
    if (out.size() < start + n) out.resize(start + n, 0);
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double k = t / v.seconds;
        const double f = v.f0 + (v.f1 - v.f0) * k;
        // Summing the phase sample by sample keeps the wave unbroken while the frequency changes;
        // sin(2 * pi * f * t) with a moving f would sweep too far.
        phase += 2.0 * kPi * f / kRate;
        const double s = std::sin(phase);
        const double sq = s >= 0 ? 1.0 : -1.0;
        // The product wraps at 32 bits, which is well defined for unsigned values. The upper 24
        // bits over 2^23, less 1, give noise from -1 to just below 1.
        seed = seed * 1664525u + 1013904223u;
        const double nz = static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
        // Rises from 0 to 1 during the attack, then decays: a 0.2 s voice with a 0.005 s attack
        // ends near exp(-3.9), about 2% of its peak. An attack of 0 never reaches the division.
        double env = t < v.attack ? t / v.attack : std::exp(-4.0 * (t - v.attack) / v.seconds);
        const double x = ((1.0 - v.noise) * ((1.0 - v.square) * s + v.square * sq) + v.noise * nz) *
                         env * v.gain;
        // Half scale leaves room for overlap: a voice at gain 0.9 peaks near 14,745. The sum is
        // made in int and clamped, so loud overlaps clip instead of wrapping.
        const int sample = out[start + i] + static_cast<int>(x * 32767.0 * 0.5);
        out[start + i] = static_cast<int16_t>(std::clamp(sample, -32768, 32767));
    }
}

std::vector<int16_t> Synthesise(const Recipe& r) {
    std::vector<int16_t> out;
    out.reserve(ClipSamples(r));
    // The seed depends only on the name's length, so a recipe gives the same samples each time.
    uint32_t seed = 0x1234u + static_cast<uint32_t>(r.name.size());
    for (const Note& note : r.notes) Mix(out, note, seed);
    return out;
}

// A weapon shot: pitch and grit rise with the weapon tier.
Recipe Shot(const std::string& name, int tier) {
    // Tier 1 slides from 870 to 348 Hz with a 0.37 share of noise, tier 15 from 450 to 180 Hz with
    // 0.65.
    const double base = 900.0 - 30.0 * tier;
    return {
        name,
        {{{0.09 + 0.01 * (tier % 4), base, base * 0.4, 0.35 + 0.02 * tier, 0.3, 0.002, 0.7}, 0.0}}};
}

std::vector<Recipe> Recipes() {
    std::vector<Recipe> out;
    out.push_back({"buttonan", {{{0.08, 1200, 1500, 0, 0.2}, 0}}});
    out.push_back({"compoundB",
                   {{{0.12, 523, 523, 0, 0.1}, 0.0},
                    {{0.12, 659, 659, 0, 0.1}, 0.07},
                    {{0.2, 784, 1046, 0, 0.1}, 0.14}}});
    Recipe chord{"compoundW", {}};
    const double notes[] = {523, 659, 784, 1046, 1318};
    for (int i = 0; i < 5; ++i)
        chord.notes.push_back({{0.25, notes[i], notes[i], 0, 0.15}, 0.09 * i});
    out.push_back(chord);
    out.push_back({"bossCome",
                   {{{0.9, 110, 70, 0.1, 0.6, 0.02, 0.8}, 0.0},
                    {{0.9, 116, 74, 0.1, 0.6, 0.02, 0.6}, 0.45}}});
    out.push_back({"debut_die", {{{0.3, 300, 80, 0.5, 0.2}, 0}}});
    out.push_back(
        {"jinbiGet", {{{0.07, 1568, 1568, 0, 0}, 0.0}, {{0.15, 2093, 2093, 0, 0}, 0.05}}});
    out.push_back({"explode", {{{0.6, 90, 40, 0.85, 0, 0.003, 0.9}, 0}}});
    const char* shots[] = {"lv1_2_8_11", "lv3",        "lv4_7", "lv5",  "lv6",
                           "lv9_12",     "lv10_13_16", "lv14",  "lv15", "lv17",
                           "lv18_20",    "lv19",       "lv21",  "lv22", "lv23"};
    int tier = 0;
    // The tier is the place in this list, not the number in the name: "lv3" gets 2 and "lv23" gets
    // 15.
    for (const char* name : shots) out.push_back(Shot(name, ++tier));
    // Eight bars of a calm loop: a bass line under a slow arpeggio.
    Recipe bgm{"bgm", {}};
    const double bass[] = {110, 110, 87.3, 98};
    const double arp[] = {440, 523, 659, 523};
    for (int bar = 0; bar < 8; ++bar) {
        const double t0 = bar * 1.0;
        bgm.notes.push_back({{1.0, bass[bar % 4], bass[bar % 4], 0, 0.3, 0.02, 0.35}, t0});
        // In bars 2 and 6 each arpeggio note slides up from 0.8 of its pitch, such as 352 to 440
        // Hz; in the others it holds steady.
        for (int i = 0; i < 4; ++i)
            bgm.notes.push_back(
                {{0.25, arp[i] * (bar % 4 == 2 ? 0.8 : 1.0), arp[i], 0, 0, 0.01, 0.18},
                 t0 + 0.25 * i});
    }
    out.push_back(bgm);
    return out;
}

}  // namespace

const std::vector<std::string>& SoundNames() {
    // Written out by hand in the order of Recipes(); a sound added there has to be added here too.
    static const std::vector<std::string> names = {
        "buttonan", "compoundB",  "compoundW", "bossCome", "debut_die", "jinbiGet",
        "explode",  "lv1_2_8_11", "lv3",       "lv4_7",    "lv5",       "lv6",
        "lv9_12",   "lv10_13_16", "lv14",      "lv15",     "lv17",      "lv18_20",
        "lv19",     "lv21",       "lv22",      "lv23",     "bgm"};
    return names;
}

void RegisterSounds(engine::World& world) {
    engine::Resources& res = world.resources();
    // A backend that plays samples makes them while the window opens; a silent one (headless,
    // tests) never has them made.
    engine::AudioSystem* audio = world.GetSystem<engine::AudioSystem>();
    for (Recipe& recipe : Recipes()) {
        auto clip = std::make_shared<engine::AudioClip>();
        // Name and length are taken before the recipe is moved into the callback below, which then
        // owns it.
        clip->name = recipe.name;
        clip->sampleRate = kRate;
        clip->channels = 1;
        clip->length = static_cast<float>(ClipSamples(recipe)) / kRate;
        clip->synthesised = std::make_shared<engine::LazySamples>(
            [r = std::move(recipe)] { return Synthesise(r); });
        if (audio) audio->backend().Prepare(clip);
        const std::string path = "Audio/" + clip->name;
        res.Register<engine::AudioClip>(path, std::move(clip));
    }
}

}  // namespace vantrel::content
