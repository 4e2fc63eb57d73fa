/*
 * Loads view templates by reference and merges the view tables of a folder into one.
 */
#include "game/ui/routes/managers/ui_configuration.h"

#include "platform/assets/registry.h"

namespace GameCore::UserInterfaceFramework {

Views::ViewBase& ViewInfo::View() const {
    const auto view = Engine::Content::Load<Views::ViewBase>(_view.RuntimeKey());
    // The check turns a template without a view into an error that names its key, before the
    // reference is followed.
    if (!view) throw Engine::InvalidDataError("The template '" + _view.RuntimeKey() + "' has no view at its root");
    return *view;
}

void ViewData::OnLoaded() {
    if (_folder.empty()) return;
    for (const auto& table : Engine::Content::LoadAll<ViewData>(_folder)) {
        for (const auto& [key, info] : table->Views()) _views.Add(key, info);
    }
}

REGISTER_TYPE(ViewData)
REGISTER_TYPE(UiConfiguration)

}
