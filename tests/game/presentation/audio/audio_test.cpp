/*
 * Drives the audio manager, and the music, cue and listener classes beside it, through simulated
 * frames, then reads the AudioSource components and the captured log to see what was played. Clips
 * arrive some frames after they are requested, so a test that needs one at once loads it first.
 * One-shots are placed at chosen positions, which tells the surviving copies apart. Time is
 * advanced through Loop, which also ticks the manager, so the expected moments follow from the
 * clip lengths.
 */
#include <gtest/gtest.h>

#include <random>

#include "game/presentation/audio/audio_listener_controller.h"
#include "game/presentation/audio/audio_manager.h"
#include "game/presentation/audio/audio_source_control.h"
#include "game/presentation/audio/background_audion_manager.h"
#include "game/presentation/audio/ui_audio_manager.h"
#include "game/settings/data/resources_data_context.h"
#include "platform/base/audience.h"
#include "platform/base/loop.h"
#include "platform/base/preferences.h"
#include "platform/scene/scene.h"
#include "tests/support/log_capture.h"

namespace GameLayer::AudioSystem {
namespace {

using namespace Engine;
using GameCore::AudioSystem::Mixer::AudioConfig3D;
using enum AudioGroupType;
using Track = BackgroundAudionManager::SoundType;

constexpr AudioMixerType Game = AudioMixerType::Game;
constexpr const char* Shot = "shot_lance_1";  // one second long

class GameAudio : public testing::Test, public Tracked {
protected:
    // The tests hear what a machine with a sound device would.
    explicit GameAudio(bool audible = true) {
        if (audible) Audience::ActAsHeard();
        Start();
    }

    // Called again, this acts as a restart: the manager is replaced while configs, tables and
    // stored preferences stay. The new manager is built before the assignment destroys the old
    // one.
    void Start() {
        audio = std::make_unique<AudioManager>(
            configs.GetLazyConfig<GameCore::AudioSystem::Mixer::AudioMixerConfiguration>(), tables);
        audio->Initialize();
        // The lambda reads the member at each tick, so it reaches whichever manager is current.
        Loop::On(Phase::Update, audio.get(), [this] { audio->Tick(); });
    }

    void Load(const char* clip) {
        audio->PreloadClip(clip);
        Loop::StepFrames(2);
    }

    static std::vector<Ref<AudioSource>> Playing() {
        auto sources = FindComponents<AudioSource>();
        std::erase_if(sources, [](const auto& source) { return !source->IsPlaying(); });
        return sources;
    }

    float Volume(AudioGroupType group) {
        // NaN compares unequal to any number, so a read that left it untouched fails the caller's
        // expectation.
        float decibels = NaN;
        audio->GetAudioMixerGroup(Game, group).TryGetVolume(decibels);
        return decibels;
    }

    // Members are destroyed in reverse order: the manager goes first, before the tables and
    // configs it was built from, and the log goes last.
    Testing::LogCapture log;
    GameCore::Configuration::ConfigManager configs;
    GameCore::DataContexts::ResourceManagement::ResourcesDataContext tables;
    std::unique_ptr<AudioManager> audio;
};

TEST_F(GameAudio, RequestsShareOneLoadAndAreAnsweredLatestFirst) {
    std::string heard;
    const auto note = [&](char mark) { return Callback<uint32_t>(this, [&heard, mark](uint32_t) { heard += mark; }); };
    // An unknown clip fails at once, before a frame has passed. The two requests for Shot wait for
    // the load and are answered in reverse, hence "!ba"; a '?' would mean that the wrong callback
    // of a pair ran.
    audio->PreloadClip("nothing", note('?'), note('!'));
    audio->PreloadClip(Shot, note('a'), note('?'));
    audio->PreloadClip(Shot, note('b'), note('?'));
    EXPECT_EQ(heard, "!");
    Loop::StepFrames(2);
    EXPECT_EQ(heard, "!ba");
    EXPECT_TRUE(audio->AudioClipIsLoaded("SHOT_lance_1"));

    audio->UnloadClip(Shot);
    // Playing a clip that is not loaded gives silence and a warning, but it also starts the load,
    // which is complete two frames later.
    audio->OneShot(Shot, Game, Sfx, 1, 0, 2);
    EXPECT_TRUE(Playing().empty());
    EXPECT_TRUE(log.HasWarning("Sound clip shot_lance_1 not yet loaded"));
    Loop::StepFrames(2);
    EXPECT_TRUE(audio->AudioClipIsLoaded(Shot));
}

class Unheard : public GameAudio {
protected:
    Unheard() : GameAudio(false) {}
};

// Where nothing can be heard, a one-shot is neither placed nor loaded, while a load that is asked for still comes.
TEST_F(Unheard, OneShotIsNeitherPlacedNorLoaded) {
    // Inactive sources are counted too, so a copy that was made and then put away would also show.
    const size_t sources = FindComponents<AudioSource>(Search::IncludeInactive).size();
    audio->OneShotFrom(Shot, Game, Sfx, {1, 0, 0}, {}, AudioConfig3D::Default, 7, 1);
    Loop::StepFrames(2);
    EXPECT_FALSE(audio->AudioClipIsLoaded(Shot));
    Load(Shot);
    ASSERT_TRUE(audio->AudioClipIsLoaded(Shot));
    // With the clip now loaded, a missing clip can no longer be the reason for the silence.
    audio->OneShot(Shot, Game, Sfx, 1, 0, 2);
    audio->OneShotFrom(Shot, Game, Sfx, {1, 0, 0}, {}, AudioConfig3D::Default, 7, 1);
    Loop::StepFrames(1);
    EXPECT_EQ(FindComponents<AudioSource>(Search::IncludeInactive).size(), sources);
    EXPECT_TRUE(Playing().empty());
    EXPECT_FALSE(log.HasWarning("Sound clip shot_lance_1 not yet loaded"));
}

TEST_F(GameAudio, ChangedVolumeSurvivesARestartAndDamagedSettingsDoNot) {
    // A linear 0.1 is 20 * log10(0.1) = -20 dB. The later change to 0 is not saved, so the restart
    // must bring back -20.
    audio->GetAudioMixerGroup(Game, Ui).SetVolume(audio->GetDbVolume(0.1f));
    audio->SaveVolume();
    audio->GetAudioMixerGroup(Game, Ui).SetVolume(0);
    Start();
    EXPECT_NEAR(Volume(Ui), -20, 1e-3f);
    EXPECT_FALSE(audio->GetAudioMixerGroup(Game, Master).SetVolume(-5));

    // An array in place of an object, text in place of a number, and cut-off JSON: after each, the
    // manager must still initialise, with Sfx at 0 dB.
    for (const char* damaged : {"[1]", "{\"Sfx\": \"loud\"}", "{"}) {
        Preferences::SetString("SoundSettings", damaged);
        Start();
        EXPECT_TRUE(audio->Initialized());
        EXPECT_EQ(Volume(Sfx), 0);
    }
}

TEST_F(GameAudio, FullBufferCutsOffItsOldestCopyAndRestsBeforeItIsFreed) {
    Load(Shot);
    // The positions are distinct powers of two, so the sum names the copies that are playing: 6
    // can only be the ones at 2 and 4.
    const auto shoot = [&](float x, uint32_t emitter) {
        audio->OneShotFrom(Shot, Game, Sfx, {x, 0, 0}, {}, AudioConfig3D::Default, emitter, 2);
        Loop::RunFor(0.1f);
        float sum = 0;
        for (const auto& source : Playing()) sum += source->GetTransform().Position().x;
        return sum;
    };
    EXPECT_EQ(shoot(1, 7), 1);
    EXPECT_EQ(shoot(2, 7), 1 + 2);
    // The buffer of emitter 7 holds two, so the third shot cuts off the one at 1. Emitter 9 has a
    // buffer of its own, and its shot at 8 adds to the sum.
    EXPECT_EQ(shoot(4, 7), 2 + 4);
    EXPECT_EQ(shoot(8, 9), 2 + 4 + 8);
    Loop::RunFor(1.2f);
    // At 1.6 s the one-second copies have ended but still hold their slots, so this shot is
    // dropped. A slot is held for three clip lengths, until about 3.2 s here, and the next attempt
    // comes at 3.7 s.
    EXPECT_EQ(shoot(16, 7), 0);
    Loop::RunFor(2);
    EXPECT_EQ(shoot(32, 7), 32);
}

// A group looks at its copies only when one may have had its time, and a copy rented meanwhile, in the same group or
// in another, may be due first.
class ShortCopy : public GameAudio, public testing::WithParamInterface<AudioGroupType> {};

TEST_P(ShortCopy, StartedAfterALongOneStopsAndIsFreedOnTime) {
    const AudioGroupType group = GetParam();
    Load(Shot);
    Load("footstep_light_1");  // 0.16 s
    audio->OneShotFrom(Shot, Game, Sfx, {1, 0, 0}, {}, AudioConfig3D::Default, 7, 1);
    // The footstep starts at 0.1 s and ends at 0.26 s, so both sounds play at 0.2 s and the shot
    // alone at 0.3 s.
    Loop::RunFor(0.1f);
    audio->OneShotFrom("footstep_light_1", Game, group, {2, 0, 0}, {}, AudioConfig3D::Default, 7, 1);
    Loop::RunFor(0.1f);
    EXPECT_EQ(Playing().size(), 2u);
    Loop::RunFor(0.1f);
    ASSERT_EQ(Playing().size(), 1u);
    EXPECT_EQ(Playing()[0]->Clip()->Name(), Shot);

    // Its one slot is free after three times its length, long before the shot's.
    Loop::RunFor(0.3f);
    // It is now 0.6 s. The footstep's slot came free at 0.1 + 3 * 0.16 = 0.58 s, while the shot's
    // is held until 3 s.
    audio->OneShotFrom("footstep_light_1", Game, group, {4, 0, 0}, {}, AudioConfig3D::Default, 7, 1);
    Loop::StepFrames(1);
    EXPECT_EQ(Playing().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(GameAudio, ShortCopy, testing::Values(Sfx, Character),
                         [](const auto& group) { return std::string(EnumName(group.param)); });

TEST(AudioSourceTimes, TimeWithinIsTheLastMomentBeforeTheLimitIsReached) {
    using GameCore::AudioSystem::Mixer::TimeWithin;
    // The fixed seed repeats the same cases from run to run. The hand-picked ones cover zero
    // limits and large starts, where neighbouring floats lie far apart: near 4096 the step is
    // about 0.0005.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> starts(0, 5000), limits(0, 20);
    std::vector<std::pair<float, float>> cases{{0, 0}, {0, 1},        {1, 0},         {0.1f, 0.2f},
                                               {1, 1}, {4096, 0.16f}, {2047.9f, 0.1f}};
    for (int i = 0; i < 100000; ++i) cases.emplace_back(starts(random), limits(random));
    for (const auto& [start, limit] : cases) {
        const float until = TimeWithin(start, limit);
        // The last float before the result must still be inside the limit, which a plain rounded
        // start + limit does not guarantee.
        const float last = std::nextafter(until, -Infinity);
        ASSERT_LT(last - start, limit) << start << " " << limit;
        // Not earlier than it must be, by more than a few steps.
        ASSERT_GE(until - start, limit - 4 * std::max({limit, start, 1e-30f}) * std::numeric_limits<float>::epsilon());
    }
}

TEST_F(GameAudio, SlotOfASoundDestroyedWithItsParentIsFreed) {
    Load(Shot);
    // The buffer size is 1 and only two frames pass between the rounds, far less than the clip's
    // resting time. The second sound can therefore play only if destroying the parent freed the
    // slot.
    for (int i = 0; i < 2; ++i) {
        const Ref<Node> muzzle = Node::Create();
        audio->OneShotFrom(Shot, Game, Sfx, muzzle->GetTransform(), AudioConfig3D::Default, 0, 1);
        EXPECT_EQ(Playing().size(), 1u);
        Destroy(muzzle);
        Loop::StepFrames(2);
    }
    EXPECT_TRUE(log.Errors.empty());
}

TEST_F(GameAudio, MusicFadesOutButAForcedRestartOutlivesTheFade) {
    BackgroundAudionManager music(*audio, *audio);
    music.Initialize();
    ASSERT_TRUE(Loop::RunUntil([&] { return music.Initialized(); }));
    music.Play(Track::Menu);
    music.Play(Track::Menu);
    EXPECT_TRUE(log.HasWarning("Sound menu_soundtrack already playing"));

    // Stopping fades the track: it still counts as playing after 0.5 s, and by 1.1 s it is gone,
    // as the end of this test shows.
    music.Stop(Track::Menu);
    Loop::RunFor(0.5f);
    EXPECT_TRUE(music.PlayerIsPlaying(Track::Menu));
    // A forced play silences the fading copy at once. If the old fade kept running, it would stop
    // the new copy or pull its volume below 0.6.
    music.Play(Track::Menu, true, 1);
    EXPECT_TRUE(Playing().empty());
    Loop::RunFor(3.2f);
    ASSERT_EQ(Playing().size(), 1u);
    EXPECT_FLOAT_EQ(Playing()[0]->Volume(), 0.6f);

    music.Stop(Track::Menu);
    Loop::RunFor(1.1f);
    EXPECT_FALSE(music.PlayerIsPlaying(Track::Menu));
    EXPECT_TRUE(Playing().empty());
}

TEST_F(GameAudio, RequestBeforeTheClipPlaysWithoutItsDelay) {
    const auto player = audio->GetAudioPlayer(Shot, Game, Sfx, AudioConfig3D::Default);
    // The clip is not loaded yet, so the request waits for it. The delay of 30 is dropped, and the
    // sound plays as soon as the clip is there.
    player->Play(true, false, 30);
    EXPECT_FALSE(player->IsPlaying());
    Loop::StepFrames(2);
    EXPECT_EQ(Playing().size(), 1u);
}

TEST_F(GameAudio, EveryCueHasItsClipAndOnlyTheCurrentMixerIsHeard) {
    UiAudioManager cues(*audio, *audio);
    cues.Initialize();
    Loop::StepFrames(3);
    audio->TransitTo(AudioMixerType::SoundCheck);
    Loop::RunFor(0.2f);
    cues.GameOverWin();
    cues.SoundCheckClick(audio->CurrentMixerType(), 1);
    ASSERT_EQ(Playing().size(), 2u);
    // Comparing the two conditions checks both directions: the sound check click must be heard,
    // and the other cue must play without being heard.
    for (const auto& source : Playing())
        EXPECT_EQ(source->AudibleGain() > 0, source->Clip()->Name() == "audio_sound_settings");

    // The rounds run without a frame between them, so the same cues pile up. The log has been
    // captured since the fixture was built, so a warning from the set-up would fail the test as
    // well.
    for (int i = 0; i < 30; ++i) {
        for (auto cue : {&UiAudioManager::SimpleClick, &UiAudioManager::ConfirmClick, &UiAudioManager::SelectClick,
                         &UiAudioManager::UpSound, &UiAudioManager::Success, &UiAudioManager::Rewards,
                         &UiAudioManager::OpenDoor, &UiAudioManager::CloseDoor})
            (cues.*cue)(Game);
        for (auto cue : {&UiAudioManager::WindowAction, &UiAudioManager::RespawnAction, &UiAudioManager::RoundAction,
                         &UiAudioManager::GameOverSub, &UiAudioManager::GameOverLose, &UiAudioManager::GameResult})
            (cues.*cue)();
    }
    EXPECT_EQ(log.Warnings, std::vector<std::string>());
}

TEST(AudioListenerController, KeepsExactlyOneListener) {
    GameCore::AudioSystem::AudioListenerController controller;
    const Ref<Node> head = Node::Create(), camera = Node::Create();
    // The camera brings a listener of its own. Counting one afterwards shows that the controller
    // does not add a second, and the same node later moves on to the new owner.
    Node::Create("Own", camera)->AddComponent<AudioListener>();
    controller.SetOwner(camera->GetTransform(), true);
    Loop::Step();
    ASSERT_EQ(FindComponents<AudioListener>().size(), 1u);

    controller.SetOwner(head->GetTransform(), true);
    EXPECT_TRUE(head->Find("Own"));
    // The listener sits under head and is destroyed with it, so Return has to provide a new one
    // under the controller's own root.
    DestroyNow(head);
    controller.Return(false);
    EXPECT_EQ(FindComponent<AudioListener>()->GetNode().Path(), "AudioListenerRoot/AudioListenerComponent");
}

}
}
