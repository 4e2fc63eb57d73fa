#include "platform/canvas/layout/layout.h"

#include "platform/assets/registry.h"
#include "platform/base/loop.h"
#include "platform/base/prefetch.h"
#include "platform/canvas/layout/layout_group.h"

namespace Engine {
namespace {

std::vector<LayoutController*> EnabledControllers;

void MarkControllersOf(const Node& node) {
    for (const auto& component : node.Components()) {
        if (auto* controller = As<LayoutController>(component.get())) controller->MarkDirty();
    }
}

template <class Controller>
void RunIfPresent(const Node& node, UiAxis axis) {
    const Ref<Controller> controller = node.GetComponent<Controller>();
    if (controller && controller->Enabled()) controller->Run(axis);
}

void ArrangeTree(const Node& node, UiAxis axis) {
    RunIfPresent<SizeFitter>(node, axis);
    RunIfPresent<LayoutGroup>(node, axis);
    for (const Node* child : node.Children()) {
        if (child->ActiveSelf()) ArrangeTree(*child, axis);
    }
}

// A child's change can move everything in the groups above it.
const Node& OutermostGroup(const Node& node) {
    const Ref<Node> parent = node.Parent();
    return parent && parent->GetComponent<LayoutGroup>() ? OutermostGroup(*parent) : node;
}

// The controllers lie apart, each on its node and with its rectangle elsewhere, and the checks find none of them in the
// caches after a rest: what the checks read is asked for a level at a time first, so that the misses of each level go
// out side by side.
void AskForChecks(const std::vector<LayoutController*>& controllers) {
    for (const LayoutController* controller : controllers) controller->AskForCheck();
    for (const LayoutController* controller : controllers) controller->GetNode().AskForTransform();
    for (const LayoutController* controller : controllers) PrefetchLine(&controller->GetNode().GetTransform());
    for (const LayoutController* controller : controllers) {
        if (const RectTransform* rect = RectTransform::Of(controller->GetNode())) rect->AskForSize();
    }
}

// A rebuild can resize a rectangle that was visited before it, which the second round catches. A round that rebuilt
// nothing changed nothing, so a second one would find nothing either.
void RebuildChangedLayouts() {
    AskForChecks(EnabledControllers);
    for (int round = 0; round < 2; ++round) {
        bool rebuilt = false;
        for (size_t i = 0; i < EnabledControllers.size(); ++i) {
            if (!EnabledControllers[i]->NeedsRebuild()) continue;
            Layout::RebuildNow(OutermostGroup(EnabledControllers[i]->GetNode()));
            rebuilt = true;
        }
        if (!rebuilt) return;
    }
}

const Loop::System layoutSystem(Phase::Layout, RebuildChangedLayouts, 60);

}

REGISTER_TYPE(LayoutElement)
REGISTER_TYPE(SizeFitter)

void LayoutElement::SetPreferredSize(UiAxis axis, std::optional<float> size) {
    (axis == Horizontal ? _width : _height) = size;
    Layout::MarkDirty(GetNode());
}

void LayoutElement::SetFlex(std::optional<float> flex) {
    _flex = flex;
    Layout::MarkDirty(GetNode());
}

void LayoutController::Run(UiAxis axis) {
    Arrange(axis);
    _arrangedSize = GetRectTransform().Size();
    _dirty = false;
}

void LayoutController::OnEnable() {
    EnabledControllers.push_back(this);
    _dirty = true;
}

void LayoutController::OnDisable() { std::erase(EnabledControllers, this); }

void SizeFitter::Arrange(UiAxis axis) {
    if (!(axis == Horizontal ? _width : _height)) return;
    if (const auto size = Layout::PreferredSize(GetNode(), axis)) GetRectTransform().FitTo(axis, *size);
}

namespace Layout {

std::optional<float> PreferredSize(const Node& node, UiAxis axis) {
    const Ref<LayoutElement> element = node.GetComponent<LayoutElement>();
    if (element && element->PreferredSize(axis)) return element->PreferredSize(axis);
    const Ref<ILayoutContent> content = node.GetComponent<ILayoutContent>();
    return content ? std::optional(content->PreferredSize(axis)) : std::nullopt;
}

void MarkDirty(const Node& node) {
    MarkControllersOf(node);
    if (const Ref<Node> parent = node.Parent()) MarkControllersOf(*parent);
}

void RebuildNow(const Node& node) {
    ArrangeTree(node, Horizontal);
    ArrangeTree(node, Vertical);
}

}

}
