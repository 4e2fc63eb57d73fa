// The real view factory over the game's own table, and views made straight from their templates.
#pragma once

#include "game/ecs/entities/views/factory/view_factory.h"
#include "platform/assets/instantiate.h"
#include "platform/base/loop.h"

namespace Testing {

class Views {
public:
    using EntityView = GameCore::Entities::Views::EntityView;

    // The constructor body runs once all members are built, so Factory can be initialized here
    // although it is declared at the end of the class.
    Views() { Factory.Initialize(); }

    // The static count gives each call a path of its own, views/test_1, views/test_2 and so on, so
    // a template never replaces an earlier one from here.
    static Engine::Ref<EntityView> Make(const std::string& yaml) {
        static int count = 0;
        const std::string path = "views/test_" + std::to_string(++count);
        Engine::Content::AddText(path, yaml);
        return Engine::InstantiateContent(path)->GetComponent<EntityView>();
    }

    Engine::Ref<GameCore::Entities::Views::IView> Rent(const std::string& key) {
        // A key that is already loaded is not loaded again. The load is asynchronous, so the loop
        // runs until the factory reports the key before the view is rented.
        if (!Factory.ViewIsLoaded(key)) Factory.LoadViewAsync(key, {}, {});
        Engine::Loop::RunUntil([&] { return Factory.ViewIsLoaded(key); }, 1);
        return Factory.RentView(key);
    }

private:
    struct NoStrategy : Utility::Pooling::Distribution::IPoolInstanceStrategy<EntityView> {
        void PoolCreateInstance(EntityView&) override {}
        void PoolDisposeInstance(EntityView&) override {}
    };

    GameCore::DataContexts::ResourceManagement::ResourcesDataContext _resources;
    NoStrategy _strategy;

public:
    // Declared after _resources and _strategy: members are built in order of declaration and
    // destroyed in reverse, so the factory finds both ready and goes before them.
    GameLayer::GameEntities::Views::EntityViewFactory Factory{_resources, _strategy};
};

// The view's first component of that type; missing when it has none.
template <class T>
Engine::Ref<T> PartOf(const GameCore::Entities::Views::IView& view) {
    Engine::Ref<T> component;
    view.TryGetComponent(component);
    return component;
}

}
