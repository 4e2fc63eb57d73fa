// What an entity is made of, and how a context describes the kinds of component that its entities can hold.
#pragma once

#include <bitset>
#include <span>
#include <string_view>

namespace Ecs {

// Plain data without behaviour. Instances are pooled per kind and keep their fields between uses.
struct IComponent {
    virtual ~IComponent() = default;
};

inline constexpr int MaxComponents = 192;

using ComponentMask = std::bitset<MaxComponents>;

// The name tables are static: matchers and destroyed entities refer to them after their context is gone.
using ComponentNames = std::span<const std::string_view>;

struct ContextInfo {
    std::string_view Name;
    ComponentNames Components;
};

}  // namespace Ecs
