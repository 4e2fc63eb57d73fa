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
        _announcedAt = _group->Announcements();
    }

    // The buffer is made again when the group announced an entity since the last run and its members changed. An entity
    // that leaves by its destruction is not announced: the buffer keeps it until the group announces something.
    // Replacing a named kind on a member is announced, but leaves the members as they were.
    void Execute() override {
        if (HasAnnounced() && _group->MembershipChanges() != _builtAt) {
            _group->GetEntities(_buffer);
            std::erase_if(_buffer, [this](TEntity* entity) { return ExceptFilter(*entity); });
            _builtAt = _group->MembershipChanges();
        }
        _hasChanges = false;
        if (_isWatching) _announcedAt = _group->Announcements();
        Execute(_buffer);
    }

    // For good: what the group announces from now on is not heard.
    void TearDown() override {
        _buffer.clear();
        _builtAt = -1;
        _hasChanges = HasAnnounced();
        _isWatching = false;
    }

protected:
    Ecs::Context<TEntity>& Context() const { return _sourceContext; }

    virtual bool ExceptFilter(TEntity& entity) { return !entity.IsEnabled() || !_matcher.Matches(entity.Mask()); }
    virtual Ecs::Matcher<TEntity> GetMatcher() = 0;

    // Also called with no entities.
    virtual void Execute(const Ecs::EntityList<TEntity>& entities) = 0;

private:
    bool HasAnnounced() const { return _hasChanges || (_isWatching && _group->Announcements() != _announcedAt); }

    Ecs::Context<TEntity>& _sourceContext;
    Ecs::Matcher<TEntity> _matcher;
    Ecs::Group<TEntity>* _group = nullptr;
    Ecs::EntityList<TEntity> _buffer;
    bool _hasChanges = true;  // Before the first run, and what was announced until the tear-down.
    bool _isWatching = true;
    long long _announcedAt = 0;  // The group's announcements at the last run.
    long long _builtAt = -1;     // The group's membership changes when the buffer was filled.
};

}  // namespace Utility::ECS_Ecsara
