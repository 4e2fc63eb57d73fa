// The view factory, over a table from view key to template. The game has one, for the whole run.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "game/core/pooling/distributor_pool.h"
#include "game/ecs/entities/views/entity_view.h"
#include "game/ecs/entities/views/factory/i_entity_view_factory.h"
#include "game/settings/data/component_reference_base.h"
#include "game/settings/data/resources_data_context.h"
#include "platform/di/life_cycle.h"

namespace GameCore::Entities::Views {

class EntityViewAssetReference : public ResourcesSystem::ComponentReferenceBase<EntityView> {
public:
    using ComponentReferenceBase::ComponentReferenceBase;
};

// All of the factory but the type of its table.
class ViewFactoryBase : public Engine::Tracked, public IEntityViewFactory, public Di::IInitializable {
public:
    using Strategy = Utility::Pooling::Distribution::IPoolInstanceStrategy<EntityView>;

    bool ViewIsLoaded(const std::string& key) const final { return _visualPools.contains(key); }
    bool TryRentView(const std::string& key, Engine::Ref<IView>& view) final;
    Engine::Ref<IView> RentView(const std::string& key) final;
    bool IsRented(const Engine::Ref<IView>& view) const final;
    void Release(const Engine::Ref<IView>& view) final;
    bool TryRelease(const std::string& key) final;
    void Clear(const std::string& key) final;
    void LoadViewAsync(const std::string& key, SuccessesCallback successes, FailedCallback failed) final;

protected:
    explicit ViewFactoryBase(Strategy& entityViewStrategy) : _entityViewStrategy(entityViewStrategy) {}

    const ResourcesSystem::ResourcesDataBase<std::string, EntityViewAssetReference>* _viewData = nullptr;

private:
    template <class T>
    using ByKey = std::map<std::string, T, ViewFactorySettings::ViewKeyComparer>;

    struct Rent {
        Engine::Ref<IView> View;
        std::string Key;  // as the renter spelled it
        uint64_t Order;   // of renting
    };

    struct Request {
        SuccessesCallback Successes;
        FailedCallback Failed;
    };

    EntityViewAssetReference* FindReference(const std::string& key);
    Engine::Routine Load(std::string key);
    void Answer(const std::string& key, FailedReason outcome);
    bool CreatePool(const std::string& key, const EntityViewAssetReference& reference);
    // The place of the view's rent, or the end.
    size_t FindRent(const Engine::Ref<IView>& view) const;
    void DropRent(size_t place);

    Strategy& _entityViewStrategy;
    ByKey<EntityViewAssetReference> _references;  // a reference remembers its load, and the table is not to be written
    ByKey<std::unique_ptr<Utility::Pooling::VessinComponentPool<EntityView>>> _visualPools;
    ByKey<std::vector<Request>> _inLoading;  // the latest request first
    // In no order, with each rent's hash beside it, so that finding a rent reads only the hashes; a rent that goes
    // takes the last one's place. The rents of views that went with their scene are dropped only once the list has
    // doubled since the last time, as looking at each rent means reading its view's life.
    std::vector<Rent> _rentedObjects;
    std::vector<size_t> _rentedHashes;
    size_t _sweepAt = 64;
    uint64_t _rentsMade = 0;
};

template <class TResourceData>
class ViewFactory : public ViewFactoryBase {
public:
    void Initialize() final { _viewData = &_resources.GetData<TResourceData>(); }

protected:
    ViewFactory(DataContexts::ResourceManagement::IResourcesDataContext& resources, Strategy& entityViewStrategy)
        : ViewFactoryBase(entityViewStrategy), _resources(resources) {}

private:
    DataContexts::ResourceManagement::IResourcesDataContext& _resources;
};

}

namespace GameLayer::GameEntities::Views {

class ViewsResourcesData
    : public GameCore::ResourcesSystem::ResourcesDataBase<std::string,
                                                          GameCore::Entities::Views::EntityViewAssetReference> {};

class EntityViewFactory final : public GameCore::Entities::Views::ViewFactory<ViewsResourcesData> {
public:
    EntityViewFactory(GameCore::DataContexts::ResourceManagement::IResourcesDataContext& resources,
                      Strategy& entityViewStrategy)
        : ViewFactory(resources, entityViewStrategy) {}
};

}
