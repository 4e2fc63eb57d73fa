// A replicated kind of component: how its changes travel, and how its fields are written to a message and read back.
// The synchronisers of one entity type form a table, and snapshots name a state by its place there.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/core/text/hash_utility.h"
#include "platform/base/msgpack/reader.h"
#include "platform/base/msgpack/writer.h"

namespace GameCore::Entities::Network {

template <class TEntity>
class IStateSync {
public:
    virtual ~IStateSync() = default;

    virtual uint16_t ComponentId() const = 0;
    virtual const std::type_info& ComponentType() const = 0;
    virtual bool Reliable() const = 0;

    // States of one tag travel together. The empty tag, whose hash is 0, means no group.
    virtual const std::string& CacheTag() const = 0;
    virtual uint32_t CacheTagHash() const = 0;

    virtual void SerializeState(TEntity& entity, MessagePack::Writer& writer) const = 0;

    // A payload that cannot be read leaves the entity as it was.
    virtual void DeserializeAndReplaceState(TEntity& entity, MessagePack::Reader& reader) const = 0;
    virtual bool HasState(const TEntity& entity) const = 0;
    virtual void RemoveState(TEntity& entity) const = 0;
};

template <class TEntity>
using StateTable = std::vector<const IStateSync<TEntity>*>;

template <class TEntity, class TComponent>
class StateSyncBase : public IStateSync<TEntity> {
public:
    StateSyncBase(std::string cacheTag, bool reliable, uint16_t componentId)
        : _componentId(componentId),
          _reliable(reliable),
          _cacheTag(std::move(cacheTag)),
          _cacheTagHash(Utility::Cryptography::HashUtility::HashCrc32(_cacheTag)) {}

    uint16_t ComponentId() const final { return _componentId; }
    const std::type_info& ComponentType() const final { return typeid(TComponent); }
    bool Reliable() const final { return _reliable; }
    const std::string& CacheTag() const final { return _cacheTag; }
    uint32_t CacheTagHash() const final { return _cacheTagHash; }

    void SerializeState(TEntity& entity, MessagePack::Writer& writer) const final {
        Serialize(entity.template GetComponent<TComponent>(_componentId), writer);
    }

    void DeserializeAndReplaceState(TEntity& entity, MessagePack::Reader& reader) const final {
        // Read aside, so that malformed messages do not drain the pool.
        TComponent read;
        Deserialize(read, reader);
        entity.ReplaceComponent(_componentId, entity.template CreateComponent<TComponent>(_componentId) = read);
    }

    bool HasState(const TEntity& entity) const final { return entity.HasComponent(_componentId); }
    void RemoveState(TEntity& entity) const final { entity.RemoveComponent(_componentId); }

protected:
    virtual void Serialize(const TComponent& c, MessagePack::Writer& writer) const = 0;
    virtual void Deserialize(TComponent& c, MessagePack::Reader& reader) const = 0;

private:
    uint16_t _componentId;
    bool _reliable;
    std::string _cacheTag;
    uint32_t _cacheTagHash;
};

// One shared instance of each synchroniser; they hold nothing of any match.
template <class TEntity>
struct StateSyncCache {
    template <std::derived_from<IStateSync<TEntity>> TSync>
    static const TSync& Get() {
        static const TSync instance;
        return instance;
    }
};

class IStateCache {
public:
    virtual ~IStateCache() = default;

    // Empty for an entity type that replicates nothing.
    template <class TEntity>
    const StateTable<TEntity>& GetStates() const {
        static const StateTable<TEntity> none;
        const void* table = FindTable(typeid(TEntity));
        return table ? *static_cast<const StateTable<TEntity>*>(table) : none;
    }

    // -1 for a kind that is not replicated.
    template <class TEntity, class TComponent>
    int GetStateIdx() const {
        const StateTable<TEntity>& states = GetStates<TEntity>();
        for (size_t idx = 0; idx < states.size(); ++idx) {
            if (states[idx]->ComponentType() == typeid(TComponent)) return static_cast<int>(idx);
        }
        return -1;
    }

protected:
    // The StateTable of that entity type, or null.
    virtual const void* FindTable(const std::type_info& entityType) const = 0;
};

}
