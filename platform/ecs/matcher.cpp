/*
 * Fills, hashes and prints the three masks behind a matcher. Both forms of Include only add kinds
 * to a role, so chained narrowing accumulates. The name table serves the text form alone and stays
 * out of the hash, as it does out of equality.
 */
#include "platform/ecs/matcher.h"

#include "platform/base/errors.h"
#include "platform/ecs/entity.h"
#include "platform/ecs/kind_names.h"

namespace Ecs {

bool MatcherBase::Matches(const Entity& entity) const { return Matches(entity.Mask()); }

std::size_t MatcherBase::Hash() const {
    const std::hash<ComponentMask> hash;
    std::size_t value = hash(_allOf);
    // Multiplying between the roles makes their order count, so the same kind under AnyOf and
    // under NoneOf usually hashes differently.
    for (const ComponentMask* role : {&_anyOf, &_noneOf}) value = value * 0x9E3779B97F4A7C15ull + hash(*role);
    return value;
}

std::vector<int> MatcherBase::Indices() const {
    const ComponentMask kinds = Kinds();
    std::vector<int> indices;
    for (int index = 0; index < MaxComponents; ++index) {
        if (kinds[index]) indices.push_back(index);
    }
    return indices;
}

std::string MatcherBase::ToString() const {
    std::string text;
    auto append = [&](const char* role, const ComponentMask& kinds) {
        if (kinds.none()) return;
        if (!text.empty()) text += '.';
        text += role + ("(" + KindNames(_names, kinds) + ")");
    };
    append("AllOf", _allOf);
    append("AnyOf", _anyOf);
    append("NoneOf", _noneOf);
    return text;
}

void MatcherBase::Include(ComponentMask& role, int index) {
    if (index < 0 || index >= MaxComponents) throw Engine::ArgumentOutOfRangeError("No such component kind.", "index");
    role[index] = true;
}

void MatcherBase::Include(ComponentMask& role, const MatcherBase& matcher) {
    // The given matcher's roles are flattened: NoneOf(Destroy) passed to AllOf makes Destroy a
    // required kind.
    role |= matcher.Kinds();
    // The first table met wins.
    if (_names.empty()) _names = matcher._names;
}

}  // namespace Ecs
