#pragma once

#include <cstdint>
#include <memory>

namespace Engine {

// The graphics device's copy of a texture, mesh or shader. It is made at the first draw and goes with its original.
struct DeviceCopy {
    virtual ~DeviceCopy() = default;

    uint32_t Device = 0;    // which opening of the device made it
    uint32_t Revision = 0;  // of the original, when it was last uploaded
};

// Where an original keeps its copy. A clone of the original starts without one.
struct DeviceSlot {
    DeviceSlot() = default;
    DeviceSlot(const DeviceSlot&) {}
    DeviceSlot& operator=(const DeviceSlot&) {
        Copy.reset();
        return *this;
    }

    std::unique_ptr<DeviceCopy> Copy;
};

}
