// The entities that the HUD marks, by category. The match's systems register them; the HUD reads a category when it is
// shown and follows the events from then on. An entity is in at most one category, and is retained while it is.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/core/logging/debug_log.h"
#include "platform/base/event.h"
#include "platform/ecs/handle.h"

namespace GameCore::HighlightsManagement {

template <class TEntity>
class IHighlightManager {
public:
    using EntityList = std::vector<Ecs::Handle<TEntity>>;

    virtual ~IHighlightManager() = default;

    // Raised once the lists have changed.
    Engine::Event<uint16_t, TEntity&> HighlightEntityAdded;
    Engine::Event<uint16_t, TEntity&> HighlightEntityRemoved;

    virtual void RegisterHighlightEntity(uint16_t category, TEntity& entity) = 0;
    virtual void RemoveHighlightEntity(uint16_t category, TEntity& entity) = 0;
    // The registry's own list, in order of registration. False when the category never had an entity.
    virtual bool TryGetEntities(uint16_t category, const EntityList*& entities) const = 0;
    virtual void RemoveHighlightEntity(TEntity& entity) = 0;
};

template <class TEntity>
class HighlightManagerBase : public IHighlightManager<TEntity> {
public:
    using typename IHighlightManager<TEntity>::EntityList;

    void RegisterHighlightEntity(uint16_t category, TEntity& entity) override {
        if (!_entityToCategories.try_emplace(&entity, category).second) {
            return Warn("Entity {0} already in category {1}", entity, category);
        }
        _categoryToEntities[category].emplace_back(entity);
        entity.Retain(this);
        this->HighlightEntityAdded(category, entity);
        OnHighlightEntityAdded(category, entity);
    }

    // Whatever category is named, the entity leaves the one that it is in.
    void RemoveHighlightEntity(uint16_t category, TEntity& entity) override {
        const auto entry = _entityToCategories.extract(&entity);
        if (!entry) return Warn("Entity {0} not found in category {1}", entity, category);
        const Ecs::Handle<TEntity> kept = entity;
        std::erase(_categoryToEntities[entry.mapped()], kept);
        entity.Release(this);
        this->HighlightEntityRemoved(entry.mapped(), entity);
        OnHighlightEntityRemoved(entry.mapped(), entity);
    }

    bool TryGetEntities(uint16_t category, const EntityList*& entities) const override {
        const auto found = _categoryToEntities.find(category);
        entities = found == _categoryToEntities.end() ? nullptr : &found->second;
        return entities != nullptr;
    }

    void RemoveHighlightEntity(TEntity& entity) override { RemoveHighlightEntity(0, entity); }

protected:
    virtual void OnHighlightEntityAdded(uint16_t category, TEntity& entity) = 0;
    virtual void OnHighlightEntityRemoved(uint16_t category, TEntity& entity) = 0;
    virtual std::string ConvertCategoryName(uint16_t category) const { return std::to_string(category); }

private:
    void Warn(const char* format, const TEntity& entity, uint16_t category) const {
        Logging::DebugLog::WarningFormat(Logging::LogCtg::Entities, format, entity.CreationIndex(),
                                         ConvertCategoryName(category));
    }

    std::map<uint16_t, EntityList> _categoryToEntities;
    std::unordered_map<const TEntity*, uint16_t> _entityToCategories;
};

}
