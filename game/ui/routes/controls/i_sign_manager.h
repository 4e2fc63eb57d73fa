// Which entity the player observes, and which is the current target.
#pragma once

#include <cstdint>

#include "platform/base/enum_names.h"
#include "platform/base/event.h"

namespace GameCore::UserInterfaceFramework::UserControls::UiSign {

enum class EventType : std::int32_t { Created, Updated, Removed };
ENUM_NAMES(EventType, Created, Updated, Removed)

// A setter stores the entity and raises its event; a remover is the setter with null.
template <class TEntity>
class ISignManager {
public:
    virtual ~ISignManager() = default;

    virtual TEntity* ObservableEntity() const = 0;
    virtual TEntity* TargetEntity() const = 0;
    virtual void SetTargetEntity(TEntity* entity) = 0;
    virtual void RemoveTargetEntity() = 0;
    virtual void SetObservableEntity(TEntity* entity) = 0;
    virtual void RemoveObservableEntity() = 0;

    Engine::Event<TEntity*> ObservableEntityChanged;
    Engine::Event<TEntity*> TargetEntityChanged;
};

}
