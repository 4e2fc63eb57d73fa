#include "platform/audio/output/device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/base/log.h"

namespace Engine::AudioOutput {
namespace {

// The sound library and the system's sound layer below it print what they find wrong to standard error: nine lines at
// each start on a machine without a sound card. Those lines go to the log as plain messages instead, which the
// developer's console shows and the terminal does not, and the one thing that matters is said once, as a warning.
class LibraryComplaints {
public:
    static LibraryComplaints& Instance() {
        // Never destroyed: the library keeps writing to the file until the process ends.
        static auto* const complaints = new LibraryComplaints;
        return *complaints;
    }

    // Once the library has read where to log: a program that this one starts would be handed a file that it has not.
    void Started() {
        if (_file >= 0) unsetenv(LogFileVariable);
    }

    // What the library has written since the last time, a line at a time.
    void Pass() {
        if (_file < 0) return;
        const std::scoped_lock lock(_mutex);
        std::fflush(nullptr);  // the library's stream buffers its lines
        char bytes[4096];
        for (ssize_t count; (count = pread(_file, bytes, sizeof bytes, _read)) > 0; _read += count)
            _pending.append(bytes, static_cast<std::size_t>(count));
        for (std::size_t end; (end = _pending.find('\n')) != std::string::npos; _pending.erase(0, end + 1))
            Log::Message(_pending.substr(0, end));
    }

private:
    // Both before the library's first call, which is when it reads where to log. A log file that the user named is
    // left as it is.
    LibraryComplaints() {
        RouteSystemSoundErrors();
        if (std::getenv(LogFileVariable)) return;
        _file = memfd_create("sound library log", MFD_CLOEXEC);
        if (_file < 0) return;
        const std::string path = "/proc/self/fd/" + std::to_string(_file);
        setenv(LogFileVariable, path.c_str(), 0);
    }

    // The sound layer's handler is the process's own. It is reached through the loader so that a machine without
    // that layer still plays in silence, and the library, which loads it the same way, shares it.
    static void RouteSystemSoundErrors() {
        void* const layer = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!layer) return;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        const auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(layer, "snd_lib_error_set_handler"));
        if (setHandler) setHandler(&SystemSoundError);
    }

    static void SystemSoundError(const char* file, int line, const char* function, int error, const char* format, ...) {
        char text[512] = "";
        std::va_list arguments;
        va_start(arguments, format);
        if (format) std::vsnprintf(text, sizeof text, format, arguments);
        va_end(arguments);
        const std::string why = error ? std::string(": ") + std::strerror(error) : "";
        const auto named = [](const char* name) { return std::string(name ? name : "?"); };
        Log::Message("ALSA lib " + named(file) + ":" + std::to_string(line) + ":(" + named(function) + ") " + text +
                     why);
    }

    static constexpr const char* LogFileVariable = "ALSOFT_LOGFILE";

    int _file = -1;
    off_t _read = 0;
    std::string _pending;
    std::mutex _mutex;
};

}

struct Device::Context {
    ALCdevice* Hardware = nullptr;
    ALCcontext* Handle = nullptr;

    Context() {
        LibraryComplaints& complaints = LibraryComplaints::Instance();
        Hardware = alcOpenDevice(nullptr);
        complaints.Started();
        Handle = Hardware ? alcCreateContext(Hardware, nullptr) : nullptr;
        complaints.Pass();
    }

    ~Context() {
        alcMakeContextCurrent(nullptr);
        if (Handle) alcDestroyContext(Handle);
        if (Hardware) alcCloseDevice(Hardware);
        LibraryComplaints::Instance().Pass();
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
    if (!context->Handle || !alcMakeContextCurrent(context->Handle)) {
        Log::Warning("There is no sound device: sounds keep their time, and nothing is heard");
        return nullptr;
    }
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
