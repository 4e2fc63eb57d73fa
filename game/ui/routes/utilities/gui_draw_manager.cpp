/*
 * Keeps one hidden node alive across scenes, whose component hooks into the drawing event and
 * hands each pass to the registered overlays.
 */
#include "game/ui/routes/utilities/gui_draw_manager.h"

#include "platform/canvas/gui/gui.h"
#include "platform/scene/scene.h"

namespace Utility::Gui {

GuiDrawManager& GuiDrawManager::Instance() {
    static Engine::Ref<GuiDrawManager> instance;
    if (instance) return *instance;
    const Engine::Ref<Engine::Node> node = Engine::Node::Create("[GUI_DRAW_MANAGER]");
    node->SetHidden(true);
    Engine::KeepAcrossScenes(*node);
    instance = node->AddComponent<GuiDrawManager>();
    return *instance;
}

void GuiDrawManager::Remove(IGuiDraw& drawable) {
    // Takes out the first match only, and an overlay that was not added is ignored.
    const auto found = std::ranges::find(_drawableCollection, &drawable, &Engine::Ref<IGuiDraw>::Get);
    if (found != _drawableCollection.end()) _drawableCollection.erase(found);
}

void GuiDrawManager::OnAwake() { Engine::Gui::Drawing().Add(this, &GuiDrawManager::Draw); }

void GuiDrawManager::Draw() {
    // Walks a copy, because an overlay may add or remove entries while it draws, which would
    // invalidate the iteration.
    for (const Engine::Ref<IGuiDraw>& drawable : std::vector(_drawableCollection)) {
        if (drawable) drawable->OnGuiDraw();
    }
}

}
