#pragma once

#include <vector>

#include "platform/scene/node.h"

namespace Engine {

// A component that is in a list of its kind while it is active and enabled, in the order of enabling.
template <class T>
class Listed : public Component {
public:
    static const std::vector<T*>& AllEnabled() { return List(); }

protected:
    void OnEnable() override { List().push_back(static_cast<T*>(this)); }
    void OnDisable() override { std::erase(List(), static_cast<T*>(this)); }

private:
    static std::vector<T*>& List() {
        // Never freed: components may still leave it while the program's statics go.
        static auto& list = *new std::vector<T*>;
        return list;
    }
};

}
