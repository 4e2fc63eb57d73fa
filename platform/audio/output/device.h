// The sound device: a fixed number of channels that play uploaded samples. It only makes noise; what is playing, and
// for how long, is decided by the sources on the game clock.
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/audio/synthesis/synthesiser.h"

namespace Engine::AudioOutput {

// Samples on the device. They stay there for as long as their owner or a channel holds them.
struct Buffer;

struct ChannelMix {
    float Gain = 1;
    float Pitch = 1;
    glm::vec3 Direction{0, 0, 1};  // as the listener sees it: x right, y up, z ahead
    bool Loop = false;
};

class Device {
public:
    static constexpr int ChannelCount = 48;

    // Null when the machine has no sound output.
    static std::unique_ptr<Device> Open();
    ~Device();

    std::shared_ptr<Buffer> Upload(const Synthesis::Samples& samples);

    // The channel taken, or -1 when all are busy.
    int Start(std::shared_ptr<Buffer> buffer, float offsetSeconds, const ChannelMix& mix);
    void Adjust(int channel, const ChannelMix& mix);
    void Stop(int channel);

    struct Context;

private:
    struct Channel {
        unsigned Source = 0;
        std::shared_ptr<Buffer> Playing;
    };

    explicit Device(std::shared_ptr<Context> context);

    std::shared_ptr<Context> _context;
    std::vector<Channel> _channels;
};

}
