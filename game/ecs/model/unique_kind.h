// What the contexts' accessors of a unique kind share.
#pragma once

#include <string>

#include "platform/base/errors.h"
#include "platform/ecs/context.h"

namespace UniqueKind {

// Gives a reference, so callers need no null test: a group without an entity ends in an exception
// that names the group.
template <class TEntity>
TEntity& Holder(const Ecs::Group<TEntity>& group) {
    TEntity* holder = group.GetSingleEntity();
    if (!holder) throw Engine::NullReferenceError(group.ToString() + " holds no entity.");
    return *holder;
}

// Builds the names in the message from its parts: kind "Score", accessor "score" and scope "Game"
// give Game.ScoreComponent, scoreEntity and context.ReplaceScore().
[[noreturn]] inline void ThrowAlreadySet(const Ecs::ContextBase& context, const std::string& kind,
                                         const std::string& accessor, const std::string& scope) {
    throw Engine::InvalidOperationError("Could not set " + kind + "!\n" + context.ToString() +
                                        " already has an entity with " + scope + "." + kind +
                                        "Component!\nYou should check if the context already has a " + accessor +
                                        "Entity before setting it or use context.Replace" + kind + "().");
}

}  // namespace UniqueKind
