// A system that keeps the entities which passed its filter and works on all of them in every run. An entity leaves when
// it is gathered again and fails the filter, or when it is destroyed.
#pragma once

#include <string>

#include "game/collections/custom_dictionary.h"
#include "platform/ecs/reactive_system.h"

namespace Utility::ECS_Ecsara {

template <class TEntity>
class HandleSystem : public virtual Ecs::IReactiveSystem {
public:
    explicit HandleSystem(Ecs::Context<TEntity>& context) : _sourceContext(context) {}
    ~HandleSystem() override { EmptyBuffer(); }

    void PostConstruct() override { _collector = GetTrigger(_sourceContext); }

    void Activate() override { _collector->Activate(); }
    void Deactivate() override { _collector->Deactivate(); }

    void Clear() override {
        _collector->ClearCollectedEntities();
        EmptyBuffer();
    }

    void Execute() override {
        for (int i = 0; i < _collector->Count(); ++i) {
            TEntity& entity = _collector->At(i);
            if (Filter(entity) && entity.IsEnabled())
                AddToBuffer(entity);
            else
                RemoveFromBuffer(entity);
        }
        _collector->ClearCollectedEntities();

        _isExecuting = true;
        try {
            Execute(_buffer);
        } catch (...) {
            EndExecuting();
            throw;
        }
        EndExecuting();
    }

    std::string ToString() const { return "ReactiveSystem(" + ClassName() + ")"; }

protected:
    virtual Ecs::CollectorPtr<TEntity> GetTrigger(Ecs::Context<TEntity>& context) = 0;
    virtual bool Filter(TEntity& entity) = 0;

    // Also called with no entities. One that is destroyed meanwhile stays in the list until the call ends.
    virtual void Execute(const Ecs::EntityList<TEntity>& entities) = 0;

private:
    void AddToBuffer(TEntity& entity) {
        if (!_idToIdx.TryAdd(entity.CreationIndex(), static_cast<int>(_buffer.size()))) return;
        _buffer.push_back(&entity);
        entity.OnDestroyEntity.Add(this, &HandleSystem::OnDestroyRetainedEntity);
        entity.Retain(&_buffer);
    }

    // The last entity moves into the hole. A destroyed entity's event lets go of its handlers by itself once the raise
    // is over, so a removal while it is raised leaves the handler to it instead of copying the list under the raise.
    void RemoveFromBuffer(TEntity& entity, bool unsubscribe = true) {
        int slot = 0;
        if (!_idToIdx.TryGetAndRemove(entity.CreationIndex(), slot)) return;
        TEntity* last = _buffer.back();
        _buffer.pop_back();
        if (last != &entity) {
            _buffer[slot] = last;
            _idToIdx.GetValue(last->CreationIndex()) = slot;
        }
        if (unsubscribe) entity.OnDestroyEntity.Remove(this, &HandleSystem::OnDestroyRetainedEntity);
        entity.Release(&_buffer);
    }

    void EmptyBuffer() {
        while (!_buffer.empty()) RemoveFromBuffer(*_buffer.back());
    }

    void OnDestroyRetainedEntity(Ecs::Entity& entity) {
        if (_isExecuting)
            _releaseEntityBuffer.push_back(&static_cast<TEntity&>(entity));
        else
            RemoveFromBuffer(static_cast<TEntity&>(entity), false);
    }

    void EndExecuting() {
        _isExecuting = false;
        for (TEntity* entity : _releaseEntityBuffer) RemoveFromBuffer(*entity);
        _releaseEntityBuffer.clear();
    }

    Ecs::Context<TEntity>& _sourceContext;
    Ecs::CollectorPtr<TEntity> _collector;
    Collections::CustomDictionary<int, int> _idToIdx;  // From creation index to slot in the buffer.
    Ecs::EntityList<TEntity> _buffer;
    Ecs::EntityList<TEntity> _releaseEntityBuffer;
    bool _isExecuting = false;
};

}  // namespace Utility::ECS_Ecsara
