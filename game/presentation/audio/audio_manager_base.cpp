/*
 * Keeps mixer groups in vectors by index, loaded clips in a map by key hash, and volumes in a JSON
 * object stored in the preferences. Initialize has the subclass register its groups, then applies
 * the stored volumes. PreloadClip joins requests for one clip into a single load, and FinishLoad
 * collects the clip before it tells those who wait. A one-shot passes through PrepareOneShot,
 * which reuses or rents a source, is then placed if it is 3D, and is started last. Tick updates
 * groups only when their reported idle time is over, and renting a source makes its group due
 * again.
 */
#include "game/presentation/audio/audio_manager_base.h"

#include "game/core/logging/debug_log.h"
#include "game/core/text/hash_utility.h"
#include "game/presentation/audio/audio_group_context.h"
#include "game/presentation/audio/audio_source_player.h"
#include "game/settings/data/resources_data_context.h"
#include "platform/assets/registry.h"
#include "platform/audio/audio_source.h"
#include "platform/base/audience.h"
#include "platform/base/clock.h"
#include "platform/base/preferences.h"
#include "platform/scene/cast.h"

namespace GameCore::AudioSystem {

namespace ResourcesBase {
REGISTER_TYPE(AudioClipResourcesData)
}

namespace Mixer {

using Logging::DebugLog;
using Logging::LogCtg;
using Utility::Cryptography::HashUtility;

REGISTER_TYPE(AudioMixerConfiguration)

namespace {

// Runs after any placement, so the sound does not start at the place the source had before.
void StartOneShot(IAudioSourceControl& control) {
    control.Constraint().SetConstraintActive(true);
    control.Play();
}

std::optional<Json::Value> ParseVolumes(const std::string& text) {
    try {
        Json::Value volumes = Json::Value::ParseObject(text);
        // All or nothing: one member that is not a number, as in {"A": -6, "B": "loud"}, rejects
        // the whole text. An empty object passes.
        if (std::ranges::all_of(volumes.Members(), &Json::Value::IsNumber, &Json::Member::Value)) return volumes;
    } catch (const Json::Error&) {
    }
    return std::nullopt;
}

}

void AudioManagerBase::Initialize() {
    _resourceData = _resourceCtx.GetData<ResourcesBase::AudioClipResourcesData>();
    // Must precede LoadVolume, which throws if mixer 0 has no groups.
    InitializeAudioMixer();
    // Loading before saving keeps the user's volumes from being overwritten by the mixer's own.
    // The save then adds entries for groups that had none stored.
    LoadVolume(0);
    SaveVolume(0);
    _initialized = true;
}

// On most frames no one-shot copy has had its time, and no group is looked at; on the others, only the groups that
// may have one.
void AudioManagerBase::Tick() {
    const float now = Engine::Time::UnscaledNow();
    if (now < _idleUntil) return;
    // Starts from infinity so that the loop can find the least time anew. With no groups it stays
    // there until AddAudioMixerGroup resets it.
    _idleUntil = Engine::Infinity;
    for (size_t mixer = 0; mixer < _mixerToGroups.size(); ++mixer) {
        const AudioGroups& groups = _mixerToGroups[mixer];
        std::vector<float>& idleUntil = _groupIdleUntil[mixer];
        for (size_t group = 0; group < groups.size(); ++group) {
            if (!groups[group]) continue;
            // A group whose time is still ahead is not updated but counts towards the minimum. At
            // now = 10, with times 9 and 12.5, only the first is updated; if it returns 14, the
            // next pass comes at 12.5.
            if (!(now < idleUntil[group])) idleUntil[group] = groups[group]->OnUpdate();
            _idleUntil = std::min(_idleUntil, idleUntil[group]);
        }
    }
}

// Answers at once, before returning, when the clip is already loaded or its key is unknown.
// Otherwise the callbacks wait in _inLoading, and only the first request for a clip starts a load.
void AudioManagerBase::PreloadClip(const std::string& clipKey, Engine::Callback<uint32_t> onComplete,
                                   Engine::Callback<uint32_t> onFailed) {
    const uint32_t clipHash = HashUtility::GetHashKeyCached(clipKey);
    if (AudioClipIsLoaded(clipHash)) {
        DebugLog::Warning(LogCtg::Content, "Sound clip " + clipKey + " already loaded");
        return onComplete(clipHash);
    }
    ResourcesBase::AudioAssetContainer clip{clipKey, {}};
    if (!_resourceData->TryGetValue(clipKey, clip.Reference)) return onFailed(clipHash);

    const auto [load, isNew] = _inLoading.try_emplace(clipHash);
    Waiting& waiting = load->second;
    // Inserted at the front, so the latest request is answered first.
    waiting.SuccessesCallbacks.insert(waiting.SuccessesCallbacks.begin(), std::move(onComplete));
    waiting.FailedCallbacks.insert(waiting.FailedCallbacks.begin(), std::move(onFailed));
    // A load for this hash is already running, and its FinishLoad will answer these callbacks too.
    if (!isNew) return;
    const auto operation = clip.Reference.LoadAsync();
    // The callbacks are queued before this point, so FinishLoad finds its entry even if the
    // operation completes immediately. The lambda holds its own copy of the container, since the
    // local one ends with this call.
    operation.OnCompleted(this, [this, clipHash, clip](const auto&) { FinishLoad(clipHash, clip); });
}

void AudioManagerBase::FinishLoad(uint32_t clipHash, const ResourcesBase::AudioAssetContainer& clip) {
    // Taken out of the map before any callback runs: a callback may call PreloadClip for the same
    // clip again, which then makes a new entry and leaves the list being walked alone.
    const Waiting waiting = std::move(_inLoading.extract(clipHash).mapped());
    const bool loaded = clip.Reference.CurrentLoad().Succeeded();
    if (!loaded) DebugLog::Warning(LogCtg::Sound, "Preload of view " + clip.Key + " failed");
    // A failed load is not collected. Collecting comes before the callbacks, so a success callback
    // can already play the clip.
    const bool collected = loaded && TryCollect(clipHash, clip);
    for (const auto& callback : collected ? waiting.SuccessesCallbacks : waiting.FailedCallbacks) callback(clipHash);
}

bool AudioManagerBase::TryCollect(uint32_t clipHash, const ResourcesBase::AudioAssetContainer& clip) {
    // PreloadClip starts no load for a clip already held and never two at once for one hash, so a
    // hit here means that this rule was broken.
    if (AudioClipIsLoaded(clipHash)) throw Engine::InvalidOperationError("AudioClip already exists");
    // The load can succeed with an asset of another type; the waiting requests are then answered
    // as failed.
    if (!clip.Reference.Loaded<Engine::AudioClip>()) {
        DebugLog::WarningFormat(LogCtg::Sound, "Loaded reference {0} is not AudioClip", clip.Reference.RuntimeKey());
        return false;
    }
    _hashToRefs.emplace(clipHash, clip);
    return true;
}

bool AudioManagerBase::AudioClipIsLoaded(const std::string& clipKey) const {
    return AudioClipIsLoaded(HashUtility::GetHashKeyCached(clipKey));
}

bool AudioManagerBase::TryGetLoadedClip(const std::string& clipKey, Engine::Ref<Engine::AudioClip>& clip) const {
    return TryGetLoadedClip(HashUtility::GetHashKeyCached(clipKey), clip);
}

bool AudioManagerBase::TryGetLoadedClip(uint32_t clipHash, Engine::Ref<Engine::AudioClip>& clip) const {
    const auto loaded = _hashToRefs.find(clipHash);
    // The caller's reference is overwritten in either case, and is null whenever false is
    // returned.
    clip = loaded == _hashToRefs.end() ? nullptr : loaded->second.Reference.Loaded<Engine::AudioClip>();
    if (!clip) DebugLog::ErrorFormat(LogCtg::Content, "AudioClipHash: {0} not yet loaded", clipHash);
    return static_cast<bool>(clip);
}

void AudioManagerBase::UnloadClip(const std::string& clipKey) { UnloadClip(HashUtility::GetHashKeyCached(clipKey)); }

void AudioManagerBase::UnloadClip(uint32_t clipHash) {
    // A clip still loading is not in this map: the call only warns, and the load goes on and is
    // collected when it finishes.
    if (_hashToRefs.erase(clipHash) == 0)
        DebugLog::WarningFormat(LogCtg::Content, "Sound clip {0} already unloaded", clipHash);
}

// Groups may be registered in any order, and an index used again replaces its context. Index 3 in
// an empty mixer makes four slots, of which 0 to 2 stay null, so loops over groups must skip null
// entries.
void AudioManagerBase::AddAudioMixerGroup(uint32_t mixerIdx, uint32_t groupIdx,
                                          std::shared_ptr<IAudioGroupContext> context) {
    if (_mixerToGroups.size() <= mixerIdx) _mixerToGroups.resize(mixerIdx + 1);
    if (_groupIdleUntil.size() <= mixerIdx) _groupIdleUntil.resize(mixerIdx + 1);
    AudioGroups& groups = _mixerToGroups[mixerIdx];
    if (groups.size() <= groupIdx) groups.resize(groupIdx + 1);
    groups[groupIdx] = std::move(context);
    std::vector<float>& idleUntil = _groupIdleUntil[mixerIdx];
    // The times must be at least as many as the groups, because Tick and PrepareOneShot index both
    // with the same number.
    if (idleUntil.size() < groups.size()) idleUntil.resize(groups.size(), -Engine::Infinity);
    // Both levels are reset, or Tick would return early and not reach the new group until the old
    // time had passed.
    idleUntil[groupIdx] = _idleUntil = -Engine::Infinity;
}

const AudioGroups& AudioManagerBase::GetAudioMixerGroups(uint32_t mixerIdx) const {
    if (mixerIdx >= _mixerToGroups.size()) {
        throw Engine::IndexOutOfRangeError(Engine::Format("Mixer Idx {0} more than array length", mixerIdx));
    }
    // An empty row appears when a higher mixer index was registered and this one was skipped.
    if (_mixerToGroups[mixerIdx].empty()) {
        throw Engine::IndexOutOfRangeError(Engine::Format("Mixer with Idx {0} not exist", mixerIdx));
    }
    return _mixerToGroups[mixerIdx];
}

IAudioGroupContext& AudioManagerBase::GetAudioMixerGroup(uint32_t mixerIdx, uint32_t groupIdx) const {
    const AudioGroups& groups = GetAudioMixerGroups(mixerIdx);
    if (groupIdx >= groups.size()) {
        throw Engine::IndexOutOfRangeError(Engine::Format("Group Idx {0} exceeds array length", groupIdx));
    }
    // Gaps left by registration end here, so the returned reference is to an existing context.
    if (!groups[groupIdx]) throw Engine::IndexOutOfRangeError(Engine::Format("Group with Idx {0} not exist", groupIdx));
    return *groups[groupIdx];
}

void AudioManagerBase::SaveVolume(uint32_t mixerIdx) {
    for (const auto& group : GetAudioMixerGroups(mixerIdx)) {
        if (group) StoreVolume(*group);
    }
    SavePrefs();
}

void AudioManagerBase::SaveVolume(uint32_t mixerIdx, uint32_t groupIdx) {
    // Preferences are written only if the group gave a volume, unlike the save of a whole mixer,
    // which writes each time.
    if (StoreVolume(GetAudioMixerGroup(mixerIdx, groupIdx))) SavePrefs();
}

void AudioManagerBase::LoadVolume(uint32_t mixerIdx) {
    LoadPrefs();
    for (const auto& group : GetAudioMixerGroups(mixerIdx)) {
        if (group) ApplyVolume(*group);
    }
}

void AudioManagerBase::LoadVolume(uint32_t mixerIdx, uint32_t groupIdx) {
    LoadPrefs();
    ApplyVolume(GetAudioMixerGroup(mixerIdx, groupIdx));
}

void AudioManagerBase::LoadPrefs() {
    // With nothing stored, the volumes in memory stay as they are.
    if (!Engine::Preferences::Has(SettingsPrefsKey)) return;
    const std::optional<Json::Value> volumes = ParseVolumes(Engine::Preferences::GetString(SettingsPrefsKey));
    if (!volumes) DebugLog::Warning(LogCtg::Sound, "The stored sound settings cannot be read, and are ignored");
    // Unreadable text leaves an empty object, so ApplyVolume changes no group, and the next save
    // replaces that text.
    _groupToVolume = volumes.value_or(Json::Value::Object());
}

void AudioManagerBase::SavePrefs() const {
    Engine::Preferences::SetString(SettingsPrefsKey, _groupToVolume.ToString({.Indented = true}));
}

bool AudioManagerBase::StoreVolume(const IAudioGroupContext& group) {
    float decibels;
    // decibels has no value until TryGetVolume succeeds, so it is read only past this check.
    if (group.IsImmutable() || !group.TryGetVolume(decibels)) return false;
    _groupToVolume[group.Name()] = decibels;
    return true;
}

void AudioManagerBase::ApplyVolume(IAudioGroupContext& group) const {
    const Json::Value* stored = _groupToVolume.Find(group.Name());
    if (!stored || group.IsImmutable()) return;
    // The stored number may be anything, so it is clamped to the mixer's range while still a
    // double, before narrowing to float.
    group.SetVolume(static_cast<float>(
        Engine::Clamp(stored->AsDouble(), Engine::AudioMixer::LeastVolume, Engine::AudioMixer::MostVolume)));
}

std::shared_ptr<AudioSourcePlayer> AudioManagerBase::GetAudioPlayer(const std::string& clipName, uint32_t mixerIdx,
                                                                    uint32_t audioGroupIdx,
                                                                    const AudioConfig3D& config) {
    // A cast to a reference throws std::bad_cast if the group does not offer long-term renting.
    // Whether the clip is loaded is not checked here.
    auto& group = dynamic_cast<IAudioLongTermRentContract&>(GetAudioMixerGroup(mixerIdx, audioGroupIdx));
    return std::make_shared<AudioSourcePlayer>(clipName, *this, group, config);
}

void AudioManagerBase::OneShot(const std::string& clipName, uint32_t hashFrom, uint32_t mixerIdx,
                               uint32_t audioGroupIdx, float volume, uint32_t maxBufferSize) {
    IAudioSourceControl* control =
        PrepareOneShot(clipName, hashFrom, mixerIdx, audioGroupIdx, AudioConfig3D(volume), false, maxBufferSize);
    if (control) StartOneShot(*control);
}

void AudioManagerBase::OneShotFrom(const std::string& clipName, uint32_t hashFrom, uint32_t mixerIdx,
                                   uint32_t audioGroupIdx, Engine::Vector3 position, Engine::Quaternion rotation,
                                   const AudioConfig3D& audio3dInfo, uint32_t maxBufferSize) {
    IAudioSourceControl* control =
        PrepareOneShot(clipName, hashFrom, mixerIdx, audioGroupIdx, audio3dInfo, true, maxBufferSize);
    if (!control) return;
    control->Transform().SetPositionAndRotation(position, rotation);
    StartOneShot(*control);
}

void AudioManagerBase::OneShotFrom(const std::string& clipName, uint32_t hashFrom, uint32_t mixerIdx,
                                   uint32_t audioGroupIdx, const Engine::Ref<Engine::Transform>& parent,
                                   const AudioConfig3D& audio3dInfo, uint32_t maxBufferSize) {
    IAudioSourceControl* control =
        PrepareOneShot(clipName, hashFrom, mixerIdx, audioGroupIdx, audio3dInfo, true, maxBufferSize);
    if (!control) return;
    control->Transform().SetParent(parent, false);
    // Sets the world pose after attaching, so the source starts exactly at the parent. The parent
    // is dereferenced and must not be null.
    control->Transform().SetPositionAndRotation(parent->Position(), parent->Rotation());
    StartOneShot(*control);
}

// Checks the audience, then the group, then looks for a source to reuse, and only then needs a
// loaded clip and a rented source. A bad index or a group without temporary renting throws; the
// other failures return null.
IAudioSourceControl* AudioManagerBase::PrepareOneShot(const std::string& clipName, uint32_t hashFrom, uint32_t mixerIdx,
                                                      uint32_t groupIdx, const AudioConfig3D& config, bool is3d,
                                                      uint32_t maxBufferSize) {
    // Where nothing can be heard, a one-shot is neither placed nor loaded.
    if (!Engine::Audience::Heard()) return nullptr;
    // Asked for every sound, so by the remembered cast.
    auto* const rentable = Engine::As<IAudioTemporaryRentContract>(&GetAudioMixerGroup(mixerIdx, groupIdx));
    if (!rentable) throw std::bad_cast();
    IAudioTemporaryRentContract& sources = *rentable;
    const uint32_t clipHash = HashUtility::GetHashKeyCached(clipName);
    // The clip and hashFrom together form the key, so the same clip with another hashFrom is
    // looked up separately.
    const AudioClipHash hash(clipHash, hashFrom);
    IAudioSourceControl* control = nullptr;
    if (sources.TryReuseControl(hash, control)) {
        // A reused source gets new settings but no clip, and the loaded check below is skipped.
        control->ResetData(config, false, is3d);
        return control;
    }

    if (!AudioClipIsLoaded(clipHash)) {
        DebugLog::Warning(LogCtg::Sound, "Sound clip " + clipName + " not yet loaded");
        // This request stays silent and is not repeated when the load ends; it only makes later
        // requests for the clip playable.
        PreloadClip(clipName);
        return nullptr;
    }
    Engine::Ref<Engine::AudioClip> clip;
    // The clip is fetched first, so no source is rented when there is nothing to put in it.
    if (!TryGetLoadedClip(clipHash, clip) || !sources.TryRentControl(hash, maxBufferSize, control)) return nullptr;
    // The group may have reported a time far ahead, even infinity. Without this reset Tick would
    // not look at the new source until then.
    _groupIdleUntil[mixerIdx][groupIdx] = _idleUntil = -Engine::Infinity;
    control->SetData(clip, config, false, is3d);
    return control;
}

}
}
