// Everything about making and destroying networked entities that does not depend on their kind.
//
//     construct event    network id, owner, ownership type, full snapshot
//     destruct event     network id, then whatever the concrete factory writes
//
// TSnapshotComponent is the component in which a published entity remembers what the other clients were told.
#pragma once

#include <deque>
#include <memory>

#include "game/ecs/entities/factory/i_entity_factory.h"
#include "game/ecs/entities/replication/snapshot_manager.h"
#include "game/network/core/entity_channel.h"
#include "platform/ecs/context.h"

namespace GameCore::Entities::Network::Factories {

// The void default selects the specialization below, which leaves PackEntity to the derived class.
// Naming a component selects the version at the end of the file, which implements it.
template <class TEntity, class TSnapshotComponent = void>
class EntityFactoryBase;

// On the managing client, CreateBlank registers and queues an entity, the caller fills it in, and
// Publish sends it; DestroyProduct later takes it down everywhere. On the other clients,
// OnRemoteConstruct and OnRemoteDestruct mirror those steps from the events. Both sides end in the
// same hooks, OnPostConstruct and OnPostDestruct.
template <class TEntity>
class EntityFactoryBase<TEntity> : public IEntityFactory<TEntity>, public IFactoryController, public Engine::Tracked {
public:
    using IEntityChannel = GameCore::Network::Channels::IEntityChannel;
    using IEntityChannelProvider = GameCore::Network::Channels::IEntityChannelProvider;
    using IEntityRegistry = Factories::Registry::IEntityRegistry<TEntity>;
    using OwnershipType = Factories::Registry::OwnershipType;
    using SnapshotManager = Snapshots::SnapshotManager<TEntity>;

    EntityFactoryBase(uint8_t factoryId, IEntityRegistry& registry, Ecs::Context<TEntity>& entityContext,
                      SnapshotManager& snapshotManager, IEntityChannelProvider& channelProvider)
        : _entityContext(entityContext),
          _snapshotManager(snapshotManager),
          _channelProvider(channelProvider),
          _registry(registry),
          _factoryId(factoryId) {}

    uint8_t FactoryId() const override { return _factoryId; }
    IEntityRegistry& Registry() const override { return _registry; }
    INetworkFactory* RemoteFactory() const override { return _remoteFactory; }
    // Null until it is set. CreateBlank works without it, but publishing and sending a destruct
    // event throw.
    void SetRemoteFactory(INetworkFactory* remoteFactory) override { _remoteFactory = remoteFactory; }

    // Nothing is sent yet: the entity gets its network id at once, and its states can be added
    // before Publish packs them.
    TEntity& CreateBlank(UserId owner, OwnershipType ownershipType, uint16_t& networkId) override {
        TEntity& entity = _entityContext.CreateEntity();
        networkId = _registry.RegisterProduct(entity, owner, ownershipType);
        _unpublished.push_back({networkId, entity, owner, ownershipType});
        return entity;
    }

    // After a failure, only the entities that were not sent are still waiting.
    void Publish() override {
        // The queue is tested afresh on each round, so entities that OnPostConstruct queues
        // meanwhile are published too.
        while (!_unpublished.empty()) {
            // A copy, because pop_front destroys the queued element while it is still needed
            // below.
            const EntityWithId blank = _unpublished.front();
            SendConstruct(blank);
            // Popped after the send, so a blank that failed to go out stays first in line, and
            // before OnPostConstruct, so an error there cannot get it sent twice. If the second of
            // three blanks fails, the second and third remain.
            _unpublished.pop_front();
            OnPostConstruct(*blank.Entity, blank.NetworkId, OpenChannel(*blank.Entity, blank.NetworkId));
        }
    }

    bool DestroyProduct(uint16_t entityNetworkId, bool hasManagePermission) override {
        TEntity* entity = nullptr;
        if (!_registry.TryGetProduct(entityNetworkId, entity)) return false;
        // Without permission, the entity is only marked on this client: no event is sent and its
        // channel stays open.
        if (!hasManagePermission) return Mark(*entity, entityNetworkId, false);

        // Holds the entity across its removal from the registry, since WriteDestroyData and
        // OnPostDestruct still use it.
        const Ecs::Handle<TEntity> held(entity);
        if (!_registry.RemoveProduct(entityNetworkId, entity)) return false;
        _channelProvider.CloseChannel(entityNetworkId);
        SendDestruct(*entity, entityNetworkId);

        // Or else those who join later would build the dead entity, or meet its id twice.
        Remote().RemoveConstructCache(_factoryId, entityNetworkId);
        OnPostDestruct(*entity, entityNetworkId);
        return true;
    }

    // Reads the fields in the order in which SendConstruct writes them: id, owner, ownership type,
    // snapshot. A change to one needs the same change to the other.
    void OnRemoteConstruct(UserId, MessagePack::Reader& reader) override {
        const uint16_t networkId = reader.ReadUInt16();
        const auto owner = reader.Read<UserId>();
        const auto ownershipType = reader.Read<OwnershipType>();
        TEntity& entity = _entityContext.CreateEntity();
        try {
            _registry.AddRegisteredProduct(networkId, entity, owner, ownershipType);
            _snapshotManager.UnpackSnapshot(entity, reader);
        } catch (...) {
            // Registration or unpacking failed, so the half-built entity is taken back before the
            // error goes on to the caller.
            Discard(entity);
            throw;
        }
        // Comes after the unpacking, so the hook sees all states that were sent and the channel
        // opens on a complete entity.
        OnPostConstruct(entity, networkId, OpenChannel(entity, networkId));
    }

    void OnRemoteDestruct(UserId, MessagePack::Reader& reader) override {
        const uint16_t networkId = reader.ReadUInt16();
        TEntity* entity = nullptr;
        if (!_registry.TryGetProduct(networkId, entity)) {
            return Logging::DebugLog::DebugThrow(Engine::InvalidOperationError(
                Engine::Format("Trying destroy unregistered entity with Id: {0}", networkId)));
        }
        // Read before the marking, so that what the event carries is already known when
        // OnPostDestruct runs.
        ReadDestroyData(*entity, reader);
        Mark(*entity, networkId, true);
    }

protected:
    // The entity is registered and has its replicated states.
    virtual void OnPostConstruct(TEntity& entity, uint16_t networkId,
                                 std::shared_ptr<IEntityChannel> entityChannel) = 0;

    // The entity has left the registry. Here and in ReadDestroyData it may be destroyed already: a client that marks it
    // itself does not keep it while it waits for the managing client's word.
    virtual void OnPostDestruct(TEntity& entity, uint16_t networkId) = 0;

    // By default a channel message is a snapshot to apply. A factory with other messages on its
    // channel overrides this.
    virtual void OnReceivedMessageFromChannel(IEntityChannel&, TEntity& entity, UserId, MessagePack::Reader& reader) {
        _snapshotManager.UnpackSnapshot(entity, reader);
    }

    // Must write what UnpackSnapshot can read, since OnRemoteConstruct passes it the rest of the
    // event.
    virtual void PackEntity(SnapshotManager& snapshotManager, TEntity& entity, MessagePack::Writer& writer) = 0;
    // The counterpart of ReadDestroyData: both must agree on the layout that follows the network
    // id, and either may be empty only if the other is.
    virtual void WriteDestroyData(TEntity& entity, MessagePack::Writer& writer) = 0;
    virtual void ReadDestroyData(TEntity& entity, MessagePack::Reader& reader) = 0;

private:
    using NetworkBufferWriter = GameCore::Network::Buffers::NetworkBufferWriter;

    struct EntityWithId {
        uint16_t NetworkId;
        Ecs::Handle<TEntity> Entity;
        UserId OwnershipId;
        Factories::Registry::OwnershipType OwnershipType;

        std::string ToString() const {
            return Engine::Format("{0}: {1}, {2}: {3}, {4}: {5}, {6}: {7}", "NetworkId", NetworkId, "OwnershipId",
                                  OwnershipId, "OwnershipType", OwnershipType, "Entity", *Entity);
        }
    };

    // Both senders call this before they take a buffer, so a missing remote factory fails before
    // anything is written.
    INetworkFactory& Remote() const {
        if (!_remoteFactory) throw Engine::InvalidOperationError("Remote factory is not available");
        return *_remoteFactory;
    }

    void SendConstruct(const EntityWithId& blank) {
        INetworkFactory& remote = Remote();
        NetworkBufferWriter& buffer = NetworkBufferWriter::GetForShortUse();
        MessagePack::Writer writer(buffer);
        writer.WriteAll(blank.NetworkId, blank.OwnershipId, blank.OwnershipType);
        PackEntity(_snapshotManager, *blank.Entity, writer);
        // The factory id and network id are passed beside the payload as well; DestroyProduct
        // names the same pair when it removes the cached event.
        remote.SendConstruct(_factoryId, blank.NetworkId, buffer.RawWrittenSegment());
    }

    void SendDestruct(TEntity& entity, uint16_t networkId) {
        INetworkFactory& remote = Remote();
        NetworkBufferWriter& buffer = NetworkBufferWriter::GetForShortUse();
        MessagePack::Writer writer(buffer);
        writer.Write(networkId);
        WriteDestroyData(entity, writer);
        remote.SendDestruct(_factoryId, buffer.RawWrittenSegment());
    }

    // Only the managing client closes a channel, so elsewhere a late message can find its entity gone.
    std::shared_ptr<IEntityChannel> OpenChannel(TEntity& entity, uint16_t networkId) {
        const auto receive = [this](IEntityChannel& channel, const Ecs::Handle<TEntity>& target, UserId sender,
                                    MessagePack::Reader& reader) {
            // A message that arrives for an entity already destroyed is dropped here.
            if (target->IsEnabled()) OnReceivedMessageFromChannel(channel, *target, sender, reader);
        };
        return _channelProvider.CreateChannel(networkId, Ecs::Handle<TEntity>(entity), {this, receive});
    }

    // `remote` is true when the managing client's event asks for the marking and false when this
    // client does it by itself. If the registry refuses, the answer is false and OnPostDestruct
    // does not run.
    bool Mark(TEntity& entity, uint16_t networkId, bool remote) {
        // Keeps the entity usable for OnPostDestruct after the registry has let it go.
        const Ecs::Handle<TEntity> held(entity);
        TEntity* removed = nullptr;
        if (!_registry.MarkAsDestroy(networkId, remote, removed)) return false;
        OnPostDestruct(entity, networkId);
        return true;
    }

    // Undoes a construction that failed. Going by the entity leaves an earlier holder of its id alone.
    void Discard(TEntity& entity) {
        uint16_t networkId = 0;
        TEntity* removed = nullptr;
        // If registering itself failed, no id is found for this entity and only its destruction is
        // left to do.
        if (_registry.TryGetProductId(entity, networkId)) _registry.RemoveProduct(networkId, removed);
        entity.Destroy();
    }

    Ecs::Context<TEntity>& _entityContext;
    SnapshotManager& _snapshotManager;
    IEntityChannelProvider& _channelProvider;
    IEntityRegistry& _registry;
    INetworkFactory* _remoteFactory = nullptr;
    // Waiting entities in the order of their creation, which is also the order in which they are
    // sent.
    std::deque<EntityWithId> _unpublished;
    uint8_t _factoryId;
};

// Implements PackEntity so that the full snapshot sent at construction is also recorded in
// TSnapshotComponent.
template <class TEntity, class TSnapshotComponent>
class EntityFactoryBase : public EntityFactoryBase<TEntity> {
    using Base = EntityFactoryBase<TEntity>;

public:
    // `snapshotComponentIndex` must be the index of TSnapshotComponent among the entity's
    // components, as it is used both to create and to attach it.
    EntityFactoryBase(uint8_t factoryId, typename Base::IEntityRegistry& registry, Ecs::Context<TEntity>& entityContext,
                      typename Base::SnapshotManager& snapshotManager, int snapshotComponentIndex,
                      typename Base::IEntityChannelProvider& channelProvider)
        : Base(factoryId, registry, entityContext, snapshotManager, channelProvider),
          _snapshotComponentIndex(snapshotComponentIndex) {}

protected:
    void PackEntity(typename Base::SnapshotManager& snapshotManager, TEntity& entity,
                    MessagePack::Writer& writer) override {
        auto& data = entity.template CreateComponent<TSnapshotComponent>(_snapshotComponentIndex);
        // GetDelta indexes States without a check, so the limit is enforced before packing. A
        // count equal to MostFlaggedStates still passes.
        if (snapshotManager.StateCount() > Snapshots::MostFlaggedStates) throw Engine::IndexOutOfRangeError();
        // Also gives a defined value to the slots beyond StateCount, for which no state exists.
        data.States.fill(Snapshots::SnapshotState::Removed);
        data.DirtyStates = 0;
        // The strategy holds a span over `data.States`, so packing fills in the component
        // directly.
        snapshotManager.PackSnapshot(entity, FactorySelectorStrategyWithCache{data.States}, writer);
        // Attached only once the baseline is complete; if packing throws, the entity does not
        // receive it.
        entity.ReplaceComponent(_snapshotComponentIndex, data);
    }

private:
    // Sends every state that the entity has, and records that as the baseline of the later deltas.
    struct FactorySelectorStrategyWithCache {
        std::span<Snapshots::SnapshotState> StatesCache;

        Snapshots::SnapshotDeltaState GetDelta(int stateIdx, TEntity& entity,
                                               const IStateSync<TEntity>& stateSync) const {
            const bool has = stateSync.HasState(entity);
            // An entity with states 0 and 2 out of three records Added, Removed, Added.
            StatesCache[stateIdx] = has ? Snapshots::SnapshotState::Added : Snapshots::SnapshotState::Removed;
            // A missing state is skipped rather than sent as removed: the receiver has just made
            // the entity, so there is nothing to take away.
            return has ? Snapshots::SnapshotDeltaState::Added : Snapshots::SnapshotDeltaState::Skipped;
        }
    };

    int _snapshotComponentIndex;
};

}
