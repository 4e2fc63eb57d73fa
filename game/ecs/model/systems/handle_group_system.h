// A system that works on the entities of one group in every run. It walks a copy, made again only after the group
// changed.
#pragma once

#include "platform/ecs/reactive_system.h"

namespace Utility::ECS_Ecsara {

template <class TEntity>
class HandleGroupSystem : public virtual Ecs::IExecuteSystem, public virtual Ecs::ITearDownSystem {
public:
    explicit HandleGroupSystem(Ecs::Context<TEntity>& context) : _sourceContext(context) {}

    void PostConstruct() override {
        _matcher = GetMatcher();
        _group = &_sourceContext.GetGroup(_matcher);
        _group->OnEntityAdded.Add(this, &HandleGroupSystem::OnGroupChanged);
        _group->OnEntityRemoved.Add(this, &HandleGroupSystem::OnGroupChanged);
    }

    void Execute() override {
        // Replacing a named kind on a member raises the group's events too, but leaves its members as they were.
        if (_hasChanges && _group->MembershipChanges() != _builtAt) {
            _group->GetEntities(_buffer);
            std::erase_if(_buffer, [this](TEntity* entity) { return ExceptFilter(*entity); });
            _builtAt = _group->MembershipChanges();
        }
        _hasChanges = false;
        Execute(_buffer);
    }

    // For good: nothing subscribes again.
    void TearDown() override {
        _buffer.clear();
        _builtAt = -1;
        _group->OnEntityAdded.Remove(this, &HandleGroupSystem::OnGroupChanged);
        _group->OnEntityRemoved.Remove(this, &HandleGroupSystem::OnGroupChanged);
    }

protected:
    Ecs::Context<TEntity>& Context() const { return _sourceContext; }

    virtual bool ExceptFilter(TEntity& entity) { return !entity.IsEnabled() || !_matcher.Matches(entity.Mask()); }
    virtual Ecs::Matcher<TEntity> GetMatcher() = 0;

    // Also called with no entities.
    virtual void Execute(const Ecs::EntityList<TEntity>& entities) = 0;

private:
    void OnGroupChanged(Ecs::Group<TEntity>&, TEntity&, int, Ecs::IComponent&) { _hasChanges = true; }

    Ecs::Context<TEntity>& _sourceContext;
    Ecs::Matcher<TEntity> _matcher;
    Ecs::Group<TEntity>* _group = nullptr;
    Ecs::EntityList<TEntity> _buffer;
    bool _hasChanges = true;
    long long _builtAt = -1;  // The group's membership changes when the buffer was filled.
};

}  // namespace Utility::ECS_Ecsara
