#include "platform/audio/output/device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdint>

namespace Engine::AudioOutput {

struct Device::Context {
    ALCdevice* Hardware = alcOpenDevice(nullptr);
    ALCcontext* Handle = Hardware ? alcCreateContext(Hardware, nullptr) : nullptr;

    ~Context() {
        alcMakeContextCurrent(nullptr);
        if (Handle) alcDestroyContext(Handle);
        if (Hardware) alcCloseDevice(Hardware);
    }
};

struct Buffer {
    std::weak_ptr<Device::Context> Context;
    ALuint Name = 0;

    // Closing the device has already freed every buffer.
    ~Buffer() {
        if (!Context.expired()) alDeleteBuffers(1, &Name);
    }
};

std::unique_ptr<Device> Device::Open() {
    auto context = std::make_shared<Context>();
    if (!context->Handle || !alcMakeContextCurrent(context->Handle)) return nullptr;
    return std::unique_ptr<Device>(new Device(std::move(context)));
}

Device::Device(std::shared_ptr<Context> context) : _context(std::move(context)), _channels(ChannelCount) {
    alDistanceModel(AL_NONE);  // distance is already in a channel's gain
    for (Channel& channel : _channels) {
        alGenSources(1, &channel.Source);
        alSourcei(channel.Source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(channel.Source, AL_MAX_GAIN, 4);
    }
}

Device::~Device() {
    for (const Channel& channel : _channels) alDeleteSources(1, &channel.Source);
}

std::shared_ptr<Buffer> Device::Upload(const Synthesis::Samples& samples) {
    std::vector<int16_t> words(samples.Values.size());
    std::ranges::transform(samples.Values, words.begin(), [](float value) { return int16_t(value * INT16_MAX); });

    auto buffer = std::make_shared<Buffer>();
    buffer->Context = _context;
    alGenBuffers(1, &buffer->Name);
    alBufferData(buffer->Name, samples.Channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, words.data(),
                 static_cast<ALsizei>(words.size() * sizeof(int16_t)), Synthesis::SampleRate);
    return buffer;
}

int Device::Start(std::shared_ptr<Buffer> buffer, float offsetSeconds, const ChannelMix& mix) {
    const auto free = std::ranges::find(_channels, nullptr, &Channel::Playing);
    if (free == _channels.end()) return -1;
    const int channel = static_cast<int>(free - _channels.begin());
    free->Playing = std::move(buffer);
    alSourcei(free->Source, AL_BUFFER, static_cast<ALint>(free->Playing->Name));
    alSourcef(free->Source, AL_SEC_OFFSET, offsetSeconds);
    Adjust(channel, mix);
    alSourcePlay(free->Source);
    return channel;
}

void Device::Adjust(int channel, const ChannelMix& mix) {
    const ALuint source = _channels[channel].Source;
    alSourcef(source, AL_GAIN, mix.Gain);
    alSourcef(source, AL_PITCH, mix.Pitch);
    alSourcei(source, AL_LOOPING, mix.Loop);
    alSource3f(source, AL_POSITION, mix.Direction.x, mix.Direction.y, -mix.Direction.z);
}

void Device::Stop(int channel) {
    alSourceStop(_channels[channel].Source);
    alSourcei(_channels[channel].Source, AL_BUFFER, 0);
    _channels[channel].Playing.reset();
}

}
