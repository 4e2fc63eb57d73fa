#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/assets/registry.h"

namespace Engine {

// Makes the nodes and components of an expanded description. Fields are loaded in a second step, when everything
// that they can refer to exists.
class TreeBuilder {
public:
    void Build(Node& node, const Data& description);
    void LoadFields();

private:
    struct Built {
        Component* component;
        const Data* fields;
    };

    void AddComponents(Node& node, const Data& description);
    static void Place(Node& node, const Data& description);

    std::vector<Built> _built;
    std::unordered_map<const Component*, std::string> _labels;
};

// A new component of a registered type.
std::unique_ptr<Component> CreateComponent(const TypeInfo& info);

}
