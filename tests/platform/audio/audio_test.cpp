/*
 * Checks how long sources play, how loud they are, what happens without a sound card, and what
 * samples the synthesiser makes. The playback tests build a source from text and move the loop's
 * virtual clock, so their durations are exact and need no waiting. The synthesiser tests work on
 * the samples themselves, in which the values of the channels alternate. The device tests set
 * environment variables before they open the device, because the library reads them on its first
 * call.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/assets/content.h"
#include "platform/assets/instantiate.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synthesis/synthesiser.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/loop.h"

namespace Engine {
namespace {

// 16-bit PCM, so that the sounds can be heard and measured outside the game.
void WriteWave(const std::filesystem::path& file, const Synthesis::Samples& samples) {
    std::ofstream out(file, std::ios::binary);
    // Writes the lowest bytes of the value as they lie in memory, which gives the byte order of a
    // WAV file only on a little-endian machine.
    const auto put = [&](uint32_t value, int bytes) { out.write(reinterpret_cast<const char*>(&value), bytes); };
    const auto data = static_cast<uint32_t>(samples.Values.size() * 2);
    const auto channels = static_cast<uint32_t>(samples.Channels);
    out << "RIFF";
    // The size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk and 8
    // for the head of the data chunk make 36, and the samples come on top.
    put(36 + data, 4);
    out << "WAVEfmt ";
    put(16, 4), put(1, 2), put(channels, 2), put(Synthesis::SampleRate, 4);
    put(Synthesis::SampleRate * channels * 2, 4), put(channels * 2, 2), put(16, 2);
    out << "data";
    put(data, 4);
    // The value has to lie between -1 and 1. Beyond that it wraps round: 1.5 would become 49151,
    // which a player reads as -16385.
    for (const float value : samples.Values) put(static_cast<uint16_t>(std::lround(value * 32767)), 2);
}

// The clip lasts half a second, and the durations in the playback tests are chosen around that.
Ref<AudioSource> Source(const std::string& fields) {
    Content::AddText("source", "AudioSource: {clip: {length: 0.5, voices: [{decay: 0.4}]}, " + fields + "}");
    return InstantiateContent("source")->GetComponent<AudioSource>();
}

TEST(AudioSource, PlaysForItsLengthOnTheVirtualClockWithoutADevice) {
    const Ref<AudioSource> source = Source("playOnEnable: true");
    Loop::RunFor(0.45f);
    EXPECT_TRUE(source->IsPlaying());
    Loop::RunFor(0.1f);
    EXPECT_FALSE(source->IsPlaying());

    source->SetLoop(true);
    source->Play();
    Loop::RunFor(2);
    EXPECT_TRUE(source->IsPlaying());
    source->GetNode().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
}

// A playing source is moved on from what the playback keeps of it, which must follow its pitch and its looping.
TEST(AudioSource, PitchAndLoopingSetWhilePlayingCountFromThen) {
    // After 1.2 seconds the clip is 0.2 into its third round, with 0.3 left. At half pitch that
    // lasts 0.6 seconds, so the source still plays after 0.5 and has ended after 0.7.
    const Ref<AudioSource> source = Source("playOnEnable: true, loop: true");
    Loop::RunFor(1.2f);
    source->SetLoop(false);
    source->SetPitch(0.5f);
    Loop::RunFor(0.5f);
    EXPECT_TRUE(source->IsPlaying()) << "a quarter of a second on, of the three tenths left";
    Loop::RunFor(0.2f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioSource, MoreSourcesThanChannelsAllPlayAndEnd) {
    // The null driver of OpenAL Soft needs no sound card, so a device opens on any machine.
    setenv("ALSOFT_DRIVERS", "null", 1);
    ASSERT_TRUE(Audio::OpenDevice());
    const Ref<AudioSource> first = Source("playOnEnable: true");
    std::vector<Ref<AudioSource>> sources;
    for (int i = 0; i < 60; ++i) sources.push_back(Instantiate(*first));
    // These frames add up to 0.4 seconds, short of the clip's end; the 0.2 that follow go past it.
    Loop::StepFrames(4000, 0.0001f);
    EXPECT_TRUE(std::ranges::all_of(sources, &AudioSource::IsPlaying));
    Loop::RunFor(0.2f);
    EXPECT_TRUE(std::ranges::none_of(sources, &AudioSource::IsPlaying));
}

// A machine without a sound card, as the game meets it: the sound system finds no card and the library no device.
// Run in a process of its own, since the library settles its drivers and its log on its first call.
[[noreturn]] void OpenWithoutACard(const std::string& emptyConfiguration) {
    setenv("ALSOFT_DRIVERS", "alsa", 1);
    setenv("ALSA_CONFIG_PATH", emptyConfiguration.c_str(), 1);
    // Keeps plain log lines off the console while listeners still receive them. The libraries'
    // complaints can so be counted here and yet be absent from the error output that the test
    // reads.
    Log::SetConsoleLevel(LogType::Warning);
    const Tracked listening;
    std::vector<std::pair<LogType, std::string>> lines;
    Log::Received().Add(
        &listening, [&](const std::string& text, const std::string&, LogType type) { lines.emplace_back(type, text); });
    const bool opened = Audio::OpenDevice();
    const auto said = [&](LogType type, const std::string& start) {
        return std::ranges::count_if(
            lines, [&](const auto& line) { return line.first == type && line.second.starts_with(start); });
    };
    const bool routed = said(LogType::Log, "ALSA lib ") > 0 && said(LogType::Log, "AL lib: (EE)") > 0;
    const bool toldOnce = said(LogType::Warning, "There is no sound device") == 1;
    // Prints nothing when all went well, since the caller matches this output; otherwise it tells
    // which of the three conditions failed.
    std::fprintf(stderr, "%s%s%s", opened ? "opened a device\n" : "", routed ? "" : "the complaints were not logged\n",
                 toldOnce ? "" : "the missing device was not told once\n");
    std::fflush(stderr);
    // Leaves at once, without running destructors or exit handlers, and so the output is flushed
    // beforehand.
    std::_Exit(!opened && routed && toldOnce ? 0 : 1);
}

TEST(SoundDevice, WhatTheLibrariesSayOfAMissingCardIsLoggedAndTheTerminalIsToldItOnce) {
    // This style starts the test program afresh for the child instead of only forking, so a device
    // opened by an earlier test leaves no trace in it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string emptyConfiguration = Profile::Folder() + "/asound.conf";
    std::ofstream(emptyConfiguration).put('\n');
    using testing::HasSubstr;
    EXPECT_EXIT(OpenWithoutACard(emptyConfiguration), testing::ExitedWithCode(0),
                testing::AllOf(testing::StartsWith("Warning: There is no sound device"),
                               testing::Not(HasSubstr("ALSA")), testing::Not(HasSubstr("AL lib"))));
}

TEST(AudioSource, LoudnessIsVolumeTimesMixerTimesDistanceAndSnapshotsKeepVolumes) {
    const Ref<AudioSource> source = Source(
        "volume: 0.5, spatialBlend: 1, maxDistance: 21, rolloffMode: Linear, mixer: sounds/mixers/game, group: Sfx");
    Node::Create()->AddComponent<AudioListener>()->GetTransform().SetPosition({11, 0, 0});
    AudioMixer& mixer = source->Output()->Mixer();
    ASSERT_TRUE(mixer.SetVolume("GameMaster", -17));
    EXPECT_FALSE(mixer.SetVolume("Master", 0));
    // The factors are volume, mixer and distance, 0.025 in all. The distance gives a half because
    // 11 lies midway between 1 and the maximum of 21.
    EXPECT_NEAR(source->AudibleGain(), 0.5f * 0.1f * 0.5f, 1e-4f);

    mixer.TransitionTo("Stop", 0.1f);
    Loop::RunFor(0.2f);
    EXPECT_EQ(source->AudibleGain(), 0);
    // A transition of no length takes hold without a step of the loop. That the gain is 0.025
    // again shows that the volume set above outlived both snapshots.
    mixer.TransitionTo("Play", 0);
    EXPECT_NEAR(source->AudibleGain(), 0.025f, 1e-4f);
}

TEST(Synthesiser, NoteSoundsAtItsPitchAndInItsStep) {
    const auto samples =
        Synthesis::Synthesise({.length = 3, .tempo = 60, .voices = {{.sustain = 1, .notes = ". A3 .", .step = 1}}});
    // Counts how often the wave rises through 0.1 within one second, which is once per cycle for a
    // plain tone and never for silence. It indexes by sample rate alone and so takes the sound to
    // have one channel.
    const auto cycles = [&](int second) {
        int count = 0;
        for (int i = second * Synthesis::SampleRate + 1; i < (second + 1) * Synthesis::SampleRate; ++i) {
            count += samples.Values[i - 1] < 0.1f && samples.Values[i] >= 0.1f;
        }
        return count;
    };
    EXPECT_EQ(cycles(0), 0);
    // At tempo 60 a step of one beat lasts a second, so the note fills the middle second, and A3
    // is 220 Hz.
    EXPECT_NEAR(cycles(1), 220, 1);
    EXPECT_THROW(Synthesis::Check({.voices = {{.notes = "A3 H2"}}}), FormatError);
}

// The largest step between neighbouring samples of one channel, leaving out the steepest thousandth.
float UsualLargestStep(const std::vector<float>& values, int channels) {
    std::vector<float> steps;
    for (size_t i = channels; i < values.size(); ++i) steps.push_back(std::abs(values[i] - values[i - channels]));
    // With 5000 steps this is index 4995, which leaves four above it, so a few sharp attacks do
    // not loosen the limit for the loop. There must be more values than channels, or there is no
    // step to return.
    const auto rank = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 999 / 1000);
    std::ranges::nth_element(steps, rank);
    return *rank;
}

// Works on the exact bits and their order, so sounds that differ in a single sample are very
// unlikely to share a result.
uint64_t Fingerprint(const std::vector<float>& values) {
    uint64_t hash = 14695981039346656037u;
    for (const float value : values) hash = (hash ^ std::bit_cast<uint32_t>(value)) * 1099511628211u;
    return hash;
}

// With the variable SOUNDS naming a folder, every sound is also written there as a WAV file.
TEST(Synthesiser, EverySoundOfTheGameIsAudibleAndNeitherClipsNorClicks) {
    const auto clips = Content::LoadAll<AudioClip>("sounds");
    // An empty folder would otherwise pass every check below.
    ASSERT_FALSE(clips.empty());
    const char* folder = std::getenv("SOUNDS");
    std::set<uint64_t> fingerprints;
    for (const Ref<AudioClip>& clip : clips) {
        SCOPED_TRACE(clip->Name());
        const Synthesis::Samples samples = Synthesis::Synthesise(clip->GetRecipe());
        if (folder) WriteWave(std::filesystem::path(folder) / (clip->Name() + ".wav"), samples);
        const auto& [channels, values] = samples;
        double energy = 0;
        for (const float value : values) energy += value * value;
        EXPECT_TRUE(std::ranges::all_of(values, [](float value) { return std::abs(value) < 1; }));
        EXPECT_GT(std::sqrt(energy / static_cast<double>(values.size())), 0.015);
        // Compares the first channel's first value with its last, which stands one whole frame
        // before the end.
        EXPECT_NEAR(values.front(), values[values.size() - channels], 0.06f);
        EXPECT_TRUE(fingerprints.insert(Fingerprint(values)).second) << "sounds like another key";
        if (!clip->GetRecipe().loop) continue;
        // When a loop starts over, each channel jumps from its last value to its first. That jump
        // may be no larger than the steps the sound usually makes, or it would be heard.
        const float usual = UsualLargestStep(values, channels);
        for (int channel = 0; channel < channels; ++channel)
            EXPECT_LE(std::abs(values[channel] - values[values.size() - channels + channel]), usual)
                << "its loop clicks";
    }
}

}
}
