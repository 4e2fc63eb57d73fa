/*
 * Holds the small shared helpers of the navigation interfaces: a presenter's short name, a shorter
 * RouteBack and lookups in the node tree.
 */
#include "game/ui/routes/navigation/route.h"

namespace GameCore::UserInterfaceFramework {

std::string Presenter::PresenterType::Name() const {
    // Template arguments go first, since their own colons would mislead the search:
    // Ui::ListPresenter<Ui::Item> becomes Ui::ListPresenter, then ListPresenter. A name without
    // colons stays whole, as npos + 1 is 0.
    const std::string_view plain = Id->Name.substr(0, Id->Name.find('<'));
    return std::string(plain.substr(plain.rfind(':') + 1));
}

namespace RouteManagement {

Routes::RoutePtr Routes::IRouteInstruction::RouteBack(bool force, bool activatePrevious) {
    RoutePtr previous;
    RouteBack(force, activatePrevious, previous);
    return previous;
}

namespace Scenes::Nodes {

bool INode::HasChild(const std::string& key, const std::function<bool(INode&)>& predicate) const {
    INode* child = nullptr;
    return TryGetNode(key, child) && (!predicate || predicate(*child));
}

bool INode::HasChild(const INode& node) const {
    return HasChild(node.NodeKey(), [&node](INode& child) { return child.IsSameNode(node); });
}

bool INode::IsSubNode(const std::string& key) const {
    return NodeKey() == key || (Parent() && Parent()->IsSubNode(key));
}

}  // namespace Scenes::Nodes
}  // namespace RouteManagement
}  // namespace GameCore::UserInterfaceFramework
