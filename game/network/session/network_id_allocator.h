// Hands out the network ids of the entities that this client creates. The top four bits of an id are the client's
// slot, so ids made on different clients never collide.
#pragma once

#include <cstdint>

#include "game/core/ids/tagged_id_provider.h"

namespace GameCore::Network::Sessions::Interfaces {

class INetworkIdAllocator {
public:
    virtual ~INetworkIdAllocator() = default;

    virtual bool InsideInRange(uint16_t id) const = 0;
    virtual uint16_t AllocateId() = 0;
    virtual void ReleaseId(uint16_t allocatedId) = 0;
};

}

namespace GameCore::Network::RelayIntegration {

class NetworkIdAllocator final : public Sessions::Interfaces::INetworkIdAllocator {
public:
    explicit NetworkIdAllocator(int allocatorTag) : _idProvider(allocatorTag, TagBits, ChunkSizeShare) {}

    bool InsideInRange(uint16_t id) const override { return _idProvider.InRange(id); }
    uint16_t AllocateId() override { return _idProvider.Allocate(); }
    void ReleaseId(uint16_t allocatedId) override { _idProvider.Free(allocatedId); }

private:
    static constexpr int TagBits = 4;
    static constexpr float ChunkSizeShare = 0.6f;

    Utility::Ids::TaggedIdProvider<uint16_t> _idProvider;
};

}
