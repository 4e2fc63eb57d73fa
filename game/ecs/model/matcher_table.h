// What GameMatcher and InputMatcher share: a matcher for each kind, made once for the whole run, and the two ways to
// start a compound one.
#pragma once

#include <array>

#include "platform/ecs/matcher.h"

template <class TEntity, class TLookup>
class MatcherTable {
public:
    using Matcher = Ecs::Matcher<TEntity>;

    // Both take matchers or component indices.
    template <class... Kinds>
    static Matcher AllOf(const Kinds&... kinds) {
        return Matcher().AllOf(kinds...);
    }

    template <class... Kinds>
    static Matcher AnyOf(const Kinds&... kinds) {
        return Matcher().AnyOf(kinds...);
    }

protected:
    using Lookup = TLookup;

    static const Matcher& Of(int index) {
        static const auto matchers = [] {
            std::array<Matcher, Lookup::TotalComponents> all;
            for (int kind = 0; kind < Lookup::TotalComponents; ++kind) {
                all[kind] = AllOf(kind);
                all[kind].SetNames(Lookup::componentNames);
            }
            return all;
        }();
        return matchers[index];
    }
};
