/*
 * Renders a recipe into interleaved samples. Check comes first, because the code after it divides
 * by values and indexes lists that it has vetted. Each voice becomes a list of strikes, which are
 * added into a mono track; that track gets its echo and is then mixed into the output channels
 * and, by its reverb amount, into one shared send. The reverb of the send is added to each channel
 * before the ends are folded or faded, and scaling to the peak comes last, when the loudest sample
 * is known.
 */
#include "platform/audio/synthesis/synthesiser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/audio/synthesis/notes.h"
#include "platform/base/errors.h"

namespace Engine::Synthesis {
namespace {

using Track = std::vector<float>;

constexpr float Rate = SampleRate;
constexpr float Tau = 2 * std::numbers::pi_v<float>;
// Pitch, cutoff and envelope change slowly, so they are worked out once per block.
constexpr int Block = 16;
// What rings on past the end of a loop, to be folded back onto its start.
constexpr float LoopTail = 4;

int SampleCount(float seconds) { return static_cast<int>(std::lround(seconds * Rate)); }

// Falls by 60 dB as `share` goes from 0 to 1.
float Fall(float share) { return std::exp(-6.9f * share); }

// From the first value to the last, evenly as heard.
float Swept(const std::vector<float>& values, float share) {
    // Equal shares multiply by equal ratios: from 100 to 400, half way is 200. A single value
    // stays constant, and past a share of 1 the last value holds. The values must be above 0.
    return values.front() * std::pow(values.back() / values.front(), std::min(share, 1.0f));
}

class Oscillator {
public:
    // The lowest bit is set because the noise generator would stay at zero for ever if it began
    // there.
    Oscillator(Wave wave, float phase, uint32_t seed) : _wave(wave), _phase(phase), _noise(seed * 2654435761u | 1) {}

    // `step` is the share of a cycle per sample; `bend` shifts the phase for this sample only.
    float Next(float step, float bend = 0) {
        _phase += step;
        if (_phase >= 1) _phase -= 1;
        // Taking off the floor also wraps a negative bend: 0.1 - 0.3 becomes 0.8.
        const float phase = _phase + bend - std::floor(_phase + bend);
        switch (_wave) {
            case Wave::Sine: return std::sin(Tau * phase);
            case Wave::Triangle: return 4 * std::abs(phase - 0.5f) - 1;
            case Wave::Saw: return Saw(phase, step);
            // Two saws half a cycle apart: their slopes cancel and leave -1 in the first half and
            // 1 in the second.
            case Wave::Square: return Saw(phase, step) - Saw(phase < 0.5f ? phase + 0.5f : phase - 0.5f, step);
            default: return Noise();
        }
    }

private:
    // The jump is rounded over a sample on either side, which keeps its overtones from folding back as whistles.
    static float Saw(float phase, float step) {
        // Both corrections are zero further than one step from the jump. At the jump itself they
        // bring the value to 0, midway between 1 and -1.
        const float after = std::max(1 - phase / step, 0.0f);
        const float before = std::max(1 - (1 - phase) / step, 0.0f);
        return 2 * phase - 1 + after * after - before * before;
    }

    float Noise() {
        _noise ^= _noise << 13;
        _noise ^= _noise >> 17;
        _noise ^= _noise << 5;
        // Read as signed and divided by 2^31, the state lies between -1 and 1. Neither pitch nor
        // phase plays a part in noise.
        return static_cast<float>(static_cast<int32_t>(_noise)) / 2147483648.0f;
    }

    Wave _wave;
    float _phase;
    uint32_t _noise;
};

// A state-variable filter, which stays stable while its cutoff is swept.
class SweptFilter {
public:
    SweptFilter(Filter kind, float resonance) : _kind(kind), _damping(1 / resonance) {}

    void Tune(float cutoff) {
        // The tangent grows without bound as the cutoff nears half the sample rate, so it is held
        // at 0.45 of that rate.
        _gain = std::tan(Tau / 2 * std::min(cutoff / Rate, 0.45f));
        _scale = 1 / (1 + _gain * (_gain + _damping));
    }

    float Pass(float input) {
        const float band = _scale * (_band + _gain * (input - _low));
        const float low = _low + _gain * band;
        _band = 2 * band - _band;
        _low = 2 * low - _low;
        // Multiplying by the damping gives the band output a gain of 1 at the cutoff, whatever the
        // resonance.
        return _kind == Filter::Low ? low : _kind == Filter::Band ? band * _damping : input - _damping * band - low;
    }

private:
    Filter _kind;
    float _damping;
    float _gain = 0, _scale = 1, _band = 0, _low = 0;
};

// One sounding of a voice.
struct Strike {
    float Start = 0;
    float Hold = 0;
    float Frequency = 0;
    float Strength = 1;
};

float Envelope(const Voice& voice, float time, float hold) {
    // The least attack avoids a division by zero and still leaves a short ramp.
    const float rise = std::min(time / std::max(voice.attack, 0.0005f), 1.0f);
    const float body = voice.sustain + (1 - voice.sustain) * Fall(std::max(time - voice.attack, 0.0f) / voice.decay);
    // Without a sustain the hold and release have no effect, and the decay alone brings the voice
    // to silence.
    return rise * body * (voice.sustain > 0 ? Fall(std::max(time - hold, 0.0f) / voice.release) : 1);
}

void AddStrike(Track& track, const Voice& voice, const Strike& strike, float transposition, uint32_t seed) {
    // Follows the envelope's two cases, so holding a note with "-" does not lengthen a voice that
    // has no sustain.
    const float duration = voice.sustain > 0 ? strike.Hold + voice.release : voice.attack + voice.decay;
    const int first = SampleCount(strike.Start);
    // A strike is cut off at the end of the track. One that starts beyond it gets a negative
    // count, and the loop does not run.
    const int count = std::min(SampleCount(duration), static_cast<int>(track.size()) - first);
    const float spread = std::exp2(voice.detune / 1200);
    Oscillator centre(voice.wave, 0, seed), sharp(voice.wave, 0.31f, seed), flat(voice.wave, 0.67f, seed);
    Oscillator modulator(Wave::Sine, 0, seed);
    SweptFilter filter(voice.filter, voice.resonance);

    float level = 0;
    for (int block = 0; block < count; block += Block) {
        // The envelope is read at the block's end and the level moves there in a straight line, so
        // blocks meet without a step.
        const float time = static_cast<float>(block + Block) / Rate;
        const float share = time / (voice.sweep > 0 ? voice.sweep : duration);
        // A written note keeps its frequency throughout; only the voice's own pitch sweeps.
        const float pitch = strike.Frequency > 0 ? strike.Frequency : Swept(voice.pitch, share);
        const float step = std::min(pitch * transposition / Rate, 0.45f);
        const float slope = (Envelope(voice, time, strike.Hold) - level) / Block;
        if (!voice.cutoff.empty()) filter.Tune(Swept(voice.cutoff, share) * transposition);

        for (int i = block; i < std::min(block + Block, count); ++i) {
            level += slope;
            // The depth is in radians, hence the division by Tau. Scaling by the level makes the
            // overtones fade with the strike.
            const float bend = voice.fm.empty() ? 0 : modulator.Next(step * voice.fm[0]) * voice.fm[1] * level / Tau;
            float value = centre.Next(step, bend);
            if (voice.detune > 0) value = (value + sharp.Next(step * spread) + flat.Next(step / spread)) / 2;
            if (!voice.cutoff.empty()) value = filter.Pass(value);
            value *= level;
            if (voice.drive > 0) value = std::tanh(value * (1 + voice.drive));
            track[first + i] += value * voice.gain * strike.Strength;
        }
    }
}

std::vector<Strike> StrikesOf(const Recipe& recipe, const Voice& voice) {
    const Pattern pattern = ParsePattern(voice.notes);
    // Without notes there is one strike at the voice's own pitch. Returning here also matters for
    // the loop below, which would never advance by a pattern of zero steps.
    if (pattern.Steps == 0) return {{voice.start, voice.hold}};

    const double step = voice.step * 60.0 / recipe.tempo;
    // The half step keeps rounding from letting in a strike at the very end. At tempo 120 a step
    // of 0.25 beats lasts 0.125 s, so for a length of 1 the end is 0.9375: the step at 0.875
    // sounds and the one at 1 does not.
    const double end = (voice.until > 0 ? voice.until : recipe.length) - step / 2;
    std::vector<Strike> strikes;
    for (int firstStep = 0; voice.start + firstStep * step < end; firstStep += pattern.Steps) {
        for (const Note& note : pattern.Notes) {
            const double start = voice.start + (firstStep + note.Step) * step;
            // The end limits only where notes start; one that began before it keeps its full
            // length.
            if (start < end) strikes.push_back({float(start), float(note.Steps * step), note.Frequency, note.Strength});
        }
        if (!recipe.loop) break;
    }
    return strikes;
}

void AddEcho(Track& track, float delay, float feedback) {
    const size_t offset = SampleCount(delay);
    // Works in place from front to back, so repeats are themselves repeated: with feedback 0.5
    // they come at 0.5, 0.25 and so on.
    for (size_t i = offset; i < track.size(); ++i) track[i] += track[i - offset] * feedback;
}

// Damped combs side by side, then all-pass stages that smear their repeats. `skew` tells the two ears apart.
void AddReverb(Track& track, const Track& send, float seconds, int skew) {
    Track wet(track.size());
    for (int length : {1187, 1307, 1433, 1559, 1693, 1831}) {
        Track line(length + skew);
        // Longer lines go round less often and so keep more each time, which lets all of them fall
        // by 60 dB in the same `seconds`, before damping.
        const float feedback = Fall(static_cast<float>(line.size()) / Rate / seconds);
        float damped = 0;
        for (size_t i = 0, at = 0; i < wet.size(); ++i, at = at + 1 == line.size() ? 0 : at + 1) {
            wet[i] += line[at] / 4;
            damped += (line[at] - damped) * 0.6f;
            line[at] = send[i] + damped * feedback + 1e-12f;  // the offset keeps a dying tail out of slow subnormals
        }
    }
    for (int length : {241, 367, 557}) {
        Track line(length + skew);
        for (size_t i = 0, at = 0; i < wet.size(); ++i, at = at + 1 == line.size() ? 0 : at + 1) {
            const float delayed = line[at];
            line[at] = wet[i] + delayed / 2;
            wet[i] = delayed - line[at] / 2;
        }
    }
    for (size_t i = 0; i < track.size(); ++i) track[i] += wet[i];
}

void Mix(Track& into, const Track& track, float gain) {
    for (size_t i = 0; gain != 0 && i < track.size(); ++i) into[i] += track[i] * gain;
}

// A loop's tail rings on over its start; anything else is faded, so that neither ends in a click.
void Finish(Track& track, const Recipe& recipe) {
    const size_t length = SampleCount(recipe.length);
    // The tail can be longer than the loop and then wraps more than once: in a loop of 1 s, what
    // sounds at 2.5 s lands at 0.5 s. A sound that does not loop has no tail here.
    for (size_t i = length; i < track.size(); ++i) track[i % length] += track[i];
    track.resize(length);
    const size_t fade = recipe.loop ? 0 : length / 8;
    // Fades the last eighth, counting back from the final sample, which becomes 0.
    for (size_t i = 0; i < fade; ++i) track[length - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

Samples Interleave(const std::vector<Track>& channels, float peak) {
    // Starting above zero keeps a silent recipe from dividing by zero. Both channels share one
    // scale, which preserves the panning.
    float loudest = 1e-6f;
    for (const Track& channel : channels) {
        for (float value : channel) loudest = std::max(loudest, std::abs(value));
    }
    Samples samples{static_cast<int>(channels.size()), {}};
    samples.Values.reserve(channels.size() * channels[0].size());
    for (size_t i = 0; i < channels[0].size(); ++i) {
        for (const Track& channel : channels) samples.Values.push_back(channel[i] / loudest * peak);
    }
    return samples;
}

void Require(bool condition, const char* message) {
    if (!condition) throw InvalidDataError(message);
}

}

void Check(const Recipe& recipe) {
    // The tests state what must hold, so a value that is not a number fails them too.
    const auto positive = [](float value) { return value > 0; };
    Require(recipe.length >= 0.01f && recipe.length <= 300, "A sound lasts from 0.01 to 300 seconds");
    Require(recipe.peak > 0 && recipe.peak <= 1, "A sound's peak lies above 0 and at most at 1");
    Require(recipe.tempo > 0 && recipe.room > 0, "A sound's tempo and room must be above 0");
    for (const Voice& voice : recipe.voices) {
        Require(voice.start >= 0 && voice.attack >= 0, "A voice's start and attack cannot be negative");
        Require(voice.decay > 0 && voice.release > 0 && voice.step > 0 && voice.resonance > 0,
                "A voice's decay, release, step and resonance must be above 0");
        Require(!voice.pitch.empty() && std::ranges::all_of(voice.pitch, positive) &&
                    std::ranges::all_of(voice.cutoff, positive),
                "A voice's pitch and cutoff are frequencies above 0");
        Require(voice.fm.empty() || voice.fm.size() == 2, "A voice's fm is [ratio, depth]");
        Require(voice.echo.empty() || (voice.echo.size() == 2 && voice.echo[0] > 0 && voice.echo[1] < 1),
                "A voice's echo is [seconds, feedback below 1]");
        // The result is dropped; the call is there to throw on an unreadable note before any
        // rendering.
        ParsePattern(voice.notes);
    }
}

Samples Synthesise(const Recipe& recipe) {
    Check(recipe);
    const bool stereo = std::ranges::any_of(recipe.voices, [](const Voice& voice) { return voice.pan != 0; });
    const float transposition = std::exp2(recipe.transpose / 12);
    // Loops are rendered with extra time, so that echoes and reverb can ring out before Finish
    // folds them back.
    const Track silence(SampleCount(recipe.length) + (recipe.loop ? SampleCount(LoopTail) : 0));
    std::vector<Track> channels(stereo ? 2 : 1, silence);
    Track send = silence;

    uint32_t seed = static_cast<uint32_t>(recipe.seed) * 7919;
    for (const Voice& voice : recipe.voices) {
        Track track = silence;
        // Each strike has its own seed, so repeated noise hits differ, while the same recipe gives
        // the same samples again.
        for (const Strike& strike : StrikesOf(recipe, voice)) AddStrike(track, voice, strike, transposition, ++seed);
        if (!voice.echo.empty()) AddEcho(track, voice.echo[0], voice.echo[1]);
        // Panning only turns down the far side: at 0.5 the left gets 0.5 and the right 1, and at 0
        // both get 1.
        Mix(channels.front(), track, std::min(1 - voice.pan, 1.0f));
        if (stereo) Mix(channels.back(), track, std::min(1 + voice.pan, 1.0f));
        Mix(send, track, voice.reverb);
    }

    int skew = 0;
    for (Track& channel : channels) {
        AddReverb(channel, send, recipe.room, skew);
        Finish(channel, recipe);
        // The second channel's delay lines are 29 samples longer, so the same send rings
        // differently in each ear.
        skew += 29;
    }
    return Interleave(channels, recipe.peak);
}

}
