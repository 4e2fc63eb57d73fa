// All the bookkeeping of an entity registry. The concrete registry says what registration and ownership do to a
// product, and keeps a product's memory in place while it is registered.
#pragma once

#include "game/collections/custom_dictionary.h"
#include "game/core/logging/debug_log.h"
#include "game/ecs/entities/registry/registry_record.h"
#include "game/network/session/network_id_allocator.h"
#include "platform/base/log.h"

namespace GameCore::Entities::Network::Factories::Registry {

// Keeps its maps in step: id to product, product to id, id to ownership record, and owner to the
// list of owned products. Registration also creates an ownership record, and removal starts from
// that record. Ownership changes go out through the remote registry and come in through
// OnTransferOwnershipRemote.
template <class TProduct>
class EntityRegistryBase : public IEntityRegistry<TProduct>, public IEntityFactoryRegistryController {
public:
    using INetworkIdAllocator = GameCore::Network::Sessions::Interfaces::INetworkIdAllocator;
    using Predicate = typename IRegistryOwnership<TProduct>::Predicate;

    EntityRegistryBase(uint8_t registryId, INetworkIdAllocator& idAllocator)
        : _idAllocator(idAllocator), _registryId(registryId) {}

    uint8_t RegistryId() const override { return _registryId; }
    INetworkRegistry* RemoteRegistry() const override { return _remoteRegistry; }
    void SetRemoteRegistry(INetworkRegistry* remoteRegistry) override { _remoteRegistry = remoteRegistry; }

    // Needs a registered id, since the result is dereferenced unchecked; TryGetProduct suits an id
    // that may be unknown.
    TProduct& GetProduct(uint16_t productId) const override { return *_registerProducts[productId]; }
    bool HasProduct(uint16_t registerId) const override { return _registerProducts.ContainsKey(registerId); }
    bool HasOwner(uint16_t productId) const override { return _ownershipRecords.ContainsKey(productId); }

    bool TryGetProduct(uint16_t registerId, TProduct*& product) const override {
        return _registerProducts.TryGetValue(registerId, product);
    }

    bool TryGetProductId(TProduct& product, uint16_t& productId) const override {
        return _productToIds.TryGetValue(&product, productId);
    }

    bool TryGetOwner(uint16_t productId, UserId& userId) const override {
        const RegistryRecord* record = _ownershipRecords.Find(productId);
        userId = record ? record->UserId : UserId();
        return record != nullptr;
    }

    // Appends without clearing the output, as GetProductsByPlayer does, and returns only the
    // number added.
    int GetIdsByPlayer(UserId userId, std::vector<uint16_t>& ids) const override {
        const auto owned = ProductsOf(userId);
        for (const Owned& each : owned) ids.push_back(each.ProductId);
        return static_cast<int>(owned.size());
    }

    int GetProductsByPlayer(UserId userId, std::vector<TProduct*>& products) const override {
        return GetProductsByPlayer(
            userId, [](TProduct&) { return true; }, products);
    }

    int GetProductsByPlayer(UserId userId, const Predicate& predicate,
                            std::vector<TProduct*>& entities) const override {
        const size_t before = entities.size();
        // The predicate must not change ownership, because the loop walks the owner's live list.
        for (const Owned& each : ProductsOf(userId)) {
            if (predicate(*each.Product)) entities.push_back(each.Product);
        }
        return static_cast<int>(entities.size() - before);
    }

    bool TryGetSingleProductByPlayer(UserId userId, const Predicate& predicate, TProduct*& product) const override {
        const auto owned = ProductsOf(userId);
        // Takes the first match in list order, which may differ from registration order once a
        // removal has moved products. It does not check that the match is the only one.
        const auto found = std::ranges::find_if(owned, [&](const Owned& each) { return predicate(*each.Product); });
        product = found != owned.end() ? found->Product : nullptr;
        return product != nullptr;
    }

    uint16_t RegisterProduct(TProduct& product, UserId ownership, OwnershipType ownershipType) override {
        // Checked before an id is allocated, so a throw here uses none up.
        if (!_remoteRegistry) Logging::DebugLog::DebugThrow(RemoteUnavailable());
        const uint16_t id = _idAllocator.AllocateId();
        AddRegisteredProduct(id, product, ownership, ownershipType);
        return id;
    }

    void AddRegisteredProduct(uint16_t productId, TProduct& product, UserId userId,
                              OwnershipType ownershipType) override {
        AddLocalRegistration(productId, product);
        SetLocalOwnership(productId, userId, ownershipType);
    }

    // Returns false for an unknown product, for a OneTime ownership, and when owner and type would
    // both stay the same. If the local player is the owner, the records change at once; otherwise
    // they stay as they are until a Transfered event arrives. The remote registry is told in both
    // cases, so true does not by itself mean that the local records have changed.
    bool ChangeOwnership(uint16_t productId, UserId userId, OwnershipType ownershipType) override {
        const RegistryRecord* record = _ownershipRecords.Find(productId);
        if (!record || record->OwnType == OwnershipType::OneTime) return false;
        if (record->UserId == userId && record->OwnType == ownershipType) return false;
        if (record->UserId == Remote().LocalPlayerId()) SetLocalOwnership(productId, userId, ownershipType);
        Remote().TransferOwnership(_registryId, productId, userId, ownershipType);
        return true;
    }

    void OnTransferOwnershipRemote(TransferType transferType, uint16_t productId, UserId userId,
                                   OwnershipType ownershipType) override {
        switch (transferType) {
            case TransferType::Transfered: return SetLocalOwnership(productId, userId, ownershipType);
            case TransferType::Request:
                // An unknown id reaches the hook as null. Even if granted it changes nothing, as
                // ChangeOwnership finds no record for it.
                if (OnOwnershipRequested(_registerProducts.GetValueOrDefault(productId), userId, ownershipType)) {
                    ChangeOwnership(productId, userId, ownershipType);
                }
                return;
        }
        throw Engine::ArgumentOutOfRangeError(Engine::ToText(transferType), "transferType");
    }

    bool RemoveProduct(uint16_t registerId, TProduct*& removedProduct) override {
        removedProduct = nullptr;
        // This goes first because it calls OnOwnershipNeutral, which needs the product still in
        // _registerProducts. With no ownership record, nothing is removed.
        if (!RemoveOwnershipRecord(registerId)) return false;
        _registerProducts.TryGetAndRemove(registerId, removedProduct);
        _productToIds.Remove(removedProduct);

        // Half a mark would let a single one remove the next product of this id.
        _removeFlags.Remove(registerId);
        if (_idAllocator.InsideInRange(registerId)) {
            // The slot's previous holder may have allocated it. The refusal must not leave the product half removed.
            Engine::Guarded([&] { _idAllocator.ReleaseId(registerId); });
            Remote().ClearAllCache(_registryId, registerId);
        }
        // Runs once the maps no longer hold the product, whose memory must still be alive here.
        OnRemoveProduct(*removedProduct);
        return true;
    }

    // Removes the product only once both a local and a remote mark have come, in either order. For
    // id 7, a local mark is stored and gives false, a second local mark equals the stored one and
    // gives false again, and a remote mark then differs from it and leads to RemoveProduct.
    bool MarkAsDestroy(uint16_t productId, bool remote, TProduct*& removedProduct) override {
        removedProduct = nullptr;
        if (!HasProduct(productId)) return false;
        const RemoveFlags mark = remote ? RemoveFlags::Remote : RemoveFlags::Locally;
        if (_removeFlags.TryAdd(productId, mark) || _removeFlags[productId] == mark) return false;
        return RemoveProduct(productId, removedProduct);
    }

protected:
    virtual void OnRemoveProduct(TProduct& product) = 0;
    virtual void OnProductRegistered(uint16_t productId, TProduct& product) = 0;

    // Whether another client's request is granted. The product is null when the id is unknown.
    virtual bool OnOwnershipRequested(TProduct* product, UserId requesterId, OwnershipType ownershipType) = 0;
    virtual void OnOwnershipChanged(TProduct& product, UserId userId) = 0;
    virtual void OnOwnershipNeutral(TProduct& product) = 0;

private:
    template <class TKey, class TValue>
    using Map = Utility::Collections::CustomDictionary<TKey, TValue>;
    using Owned = ProductWithId<TProduct>;

    static Engine::InvalidOperationError RemoteUnavailable() {
        return Engine::InvalidOperationError("Remote factory is not available");
    }

    INetworkRegistry& Remote() const {
        if (!_remoteRegistry) throw RemoteUnavailable();
        return *_remoteRegistry;
    }

    // The span views the stored list, so it holds only until the next ownership change. A user who
    // owns nothing has no list and gets an empty span.
    std::span<const Owned> ProductsOf(UserId userId) const {
        const std::vector<Owned>* owned = _userToProducts.Find(userId);
        return owned ? std::span(*owned) : std::span<const Owned>();
    }

    void AddLocalRegistration(uint16_t productId, TProduct& product) {
        // Either duplicate has to fail before the other map changes.
        if (_productToIds.ContainsKey(&product)) _productToIds.Add(&product, productId);
        _registerProducts.Add(productId, &product);
        _productToIds.Add(&product, productId);
        // The hook runs before the ownership record is made, so HasOwner is still false for a new
        // id.
        OnProductRegistered(productId, product);
    }

    void SetLocalOwnership(uint16_t productId, UserId userId, OwnershipType ownershipType) {
        TProduct* product = _registerProducts.GetValueOrDefault(productId);
        if (!product)
            throw Engine::InvalidOperationError(
                "Unregistered product can't have any ownership record info in this registry");
        // The old entry leaves before the new list is fetched. Taking out a user's last product
        // erases that user's list, and TryAdd then makes it anew, which matters when only the type
        // changes and the owner stays.
        if (const RegistryRecord* previous = _ownershipRecords.Find(productId)) TakeOutOfOwnersList(*previous);

        _userToProducts.TryAdd(userId, {});
        std::vector<Owned>& owned = _userToProducts.GetValue(userId);
        // The size before the push is the new entry's position: with two products already listed,
        // Index is 2.
        _ownershipRecords.Set(productId, {userId, productId, static_cast<int>(owned.size()), ownershipType});
        owned.push_back({productId, product});
        OnOwnershipChanged(*product, userId);
        this->OwnershipChanged(productId, userId, ownershipType);
    }

    bool RemoveOwnershipRecord(uint16_t productId) {
        const RegistryRecord* record = _ownershipRecords.Find(productId);
        if (!record) return false;
        TakeOutOfOwnersList(*record);
        _ownershipRecords.Remove(productId);
        OnOwnershipNeutral(GetProduct(productId));
        return true;
    }

    // The owner's newest product moves into the hole.
    void TakeOutOfOwnersList(RegistryRecord record) {
        std::vector<Owned>& owned = _userToProducts.GetValue(record.UserId);
        owned[record.Index] = owned.back();
        _ownershipRecords.GetValue(owned.back().ProductId).Index = record.Index;
        owned.pop_back();
        if (owned.empty()) _userToProducts.Remove(record.UserId);
    }

    INetworkIdAllocator& _idAllocator;
    Map<uint16_t, TProduct*> _registerProducts;
    Map<TProduct*, uint16_t> _productToIds;
    // Each record's Index is the product's position in its owner's list, and the constant-time
    // removal relies on it.
    Map<uint16_t, RegistryRecord> _ownershipRecords;
    Map<UserId, std::vector<Owned>> _userToProducts;
    // Holds the first mark of a product that still waits for the other one.
    Map<uint16_t, RemoveFlags> _removeFlags;
    // Null until SetRemoteRegistry is called, and not owned.
    INetworkRegistry* _remoteRegistry = nullptr;
    uint8_t _registryId;
};

}
