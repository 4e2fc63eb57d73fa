/*
 * Drives one rented source through loading, delayed start, fades and stop. The constructor sets
 * the source up and asks for the clip; until that arrives, Play only queues, and OnClipLoaded
 * replays the queues through the same Play methods. An accepted request goes from TryAcceptStart
 * to Start and then Sound, and each stop ends in Silence. The flag _isPlaying covers that whole
 * span, delay and fade-out included.
 */
#include "game/presentation/audio/audio_source_player.h"

#include "game/core/logging/debug_log.h"
#include "game/presentation/audio/audio_group_context.h"

namespace GameCore::AudioSystem {

using Logging::DebugLog;
using Logging::LogCtg;

AudioSourcePlayer::AudioSourcePlayer(const std::string& audioClip, IAudioClipsProvider& audioClipsProvider,
                                     Mixer::IAudioLongTermRentContract& longTermRentContract,
                                     const Mixer::AudioConfig3D& audioConfig3D)
    : _audioClipsProvider(audioClipsProvider),
      _longTermRentContract(longTermRentContract),
      _startDurationV(audioConfig3D.StartSmooth()),
      _endDurationV(audioConfig3D.EndSmooth()),
      _targetVolume(audioConfig3D.Volume()),
      _audioSourceControl(longTermRentContract.LongTermRent()) {
    Source().SetMaxDistance(audioConfig3D.MaxDistance());
    Source().SetMinDistance(audioConfig3D.MinDistance());
    Source().SetRolloffMode(audioConfig3D.RolloffMode());
    Source().SetSpatialBlend(audioConfig3D.SpatialBlend());
    Source().SetVolume(_targetVolume);
    // This comes last because a clip that is loaded already calls back from inside the call, and
    // OnClipLoaded needs the rented source and its settings in place.
    audioClipsProvider.PreloadClip(audioClip, {this, &AudioSourcePlayer::OnClipLoaded},
                                   {this, &AudioSourcePlayer::OnClipFailed});
}

void AudioSourcePlayer::Play(bool isLoop, bool force, float startDelay) {
    CheckAndThrowDisposed();
    if (!_isReady) return _readyToPlayLoop.push_back({.IsLoop = isLoop, .Force = force});
    if (TryAcceptStart(isLoop, 0, force)) Start(startDelay);
}

void AudioSourcePlayer::Play(bool isLoop, Engine::Vector3 position, Engine::Quaternion rotation, bool force,
                             float startDelay) {
    CheckAndThrowDisposed();
    if (!_isReady) return _readyToPlayVector.push_back({{}, position, rotation, isLoop, force});
    _audioSourceControl->Transform().SetPositionAndRotation(position, rotation);
    if (TryAcceptStart(isLoop, 1, force)) Start(startDelay);
}

void AudioSourcePlayer::Play(bool isLoop, const Engine::Ref<Engine::Transform>& parent, bool force, float startDelay) {
    CheckAndThrowDisposed();
    if (!_isReady) return _readyToPlayTransform.push_back({.Parent = parent, .IsLoop = isLoop, .Force = force});
    _audioSourceControl->Transform().SetPositionAndRotation(parent->Position(), parent->Rotation());
    _audioSourceControl->Constraint().AddSource({parent, 1});
    _audioSourceControl->Constraint().SetConstraintActive(true);
    if (TryAcceptStart(isLoop, 1, force)) Start(startDelay);
}

void AudioSourcePlayer::Pause() {
    CheckAndThrowDisposed();
    Source().Pause();
}

// Killing _playTween keeps a delayed start from sounding after the stop. In a fade-out _isPlaying
// stays true until Silence runs, so with an end fade of 1 second an unforced Play is refused for
// that second.
void AudioSourcePlayer::Stop(bool force) {
    CheckAndThrowDisposed();
    if (!_isPlaying) return;
    _playTween.Kill();
    _fadeTween.Kill();
    if (!force && _endDurationV > 0 && _audioSourceControl) {
        Fade(_targetVolume, 0, _endDurationV);
        _fadeTween.OnComplete(this, &AudioSourcePlayer::Silence);
    } else {
        Silence();
    }
    if (_audioSourceControl && _audioSourceControl->Constraint().SourceCount() > 0)
        _audioSourceControl->Constraint().RemoveSource(0);
}

void AudioSourcePlayer::OnDispose() {
    // The source may be rented again at once, and must not be faded under its next holder.
    _playTween.Kill();
    _fadeTween.Kill();
    if (_longTermRentContract && _audioSourceControl) _longTermRentContract->Return(_audioSourceControl);
}

void AudioSourcePlayer::OnClipLoaded(uint32_t clipHash) {
    // A player disposed during the load has given its source back, so a late callback must leave
    // it alone.
    if (!IsActive()) return;
    Engine::Ref<Engine::AudioClip> clip;
    if (_audioClipsProvider.TryGetLoadedClip(clipHash, clip)) Source().SetClip(clip);
    // Set before the replay, or Play would queue each request again. The lists are replayed by
    // kind and not by arrival: parents, then positions, then plain ones. If a plain and a
    // positioned request wait, both unforced, the positioned one starts and the plain one is
    // refused.
    _isReady = true;

    for (const PlayInfo& info : std::exchange(_readyToPlayTransform, {})) {
        // The parent may have gone while the clip was loading; such a request is dropped.
        if (info.Parent) Play(info.IsLoop, info.Parent, info.Force);
    }
    for (const PlayInfo& info : std::exchange(_readyToPlayVector, {}))
        Play(info.IsLoop, info.WorldPosition, info.WorldRotation, info.Force);
    for (const PlayInfo& info : std::exchange(_readyToPlayLoop, {})) Play(info.IsLoop, info.Force);
}

void AudioSourcePlayer::OnClipFailed(uint32_t clipHash) {
    DebugLog::ErrorFormat(LogCtg::Content, "Current clip {0} failed when load", clipHash);
}

Engine::AudioSource& AudioSourcePlayer::Source() const { return _audioSourceControl->Source(); }

bool AudioSourcePlayer::TryAcceptStart(bool isLoop, float spatialBlend, bool force) {
    Source().SetLoop(isLoop);
    Source().SetSpatialBlend(spatialBlend);
    // The forced stop skips the fade and so clears _isPlaying at once, which lets the new start
    // through.
    if (force) Stop(true);
    if (_isPlaying) DebugLog::Warning(LogCtg::Sound, "Sound " + Source().Clip()->Name() + " already playing");
    return !_isPlaying;
}

void AudioSourcePlayer::Start(float startDelay) {
    // Set before the delay, so that a second start is refused during the wait and Stop can still
    // cancel it.
    _isPlaying = true;
    if (startDelay <= 0) return Sound();
    _playTween = Tweens::Sequence(this).AppendInterval(startDelay).AppendCallback(this, &AudioSourcePlayer::Sound);
}

void AudioSourcePlayer::Sound() {
    if (_startDurationV > 0) {
        Fade(0, _targetVolume, _startDurationV);
    } else {
        // An earlier fade-out leaves the volume at 0, so it has to be restored even without a
        // fade-in.
        Source().SetVolume(_targetVolume);
    }
    Source().Play();
}

void AudioSourcePlayer::Silence() {
    _isPlaying = false;
    if (_audioSourceControl) _audioSourceControl->Stop();
}

void AudioSourcePlayer::Fade(float from, float to, float duration) {
    // The starting volume is written at once, so that a fade-in does not begin with a moment at
    // the old volume.
    Source().SetVolume(from);
    _fadeTween = Tweens::To(Source(), &Engine::AudioSource::Volume, &Engine::AudioSource::SetVolume, to, duration)
                     .SetEase(Tweens::Ease::InOutSine);
}

}
