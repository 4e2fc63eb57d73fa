// Calls the registered debug overlays, in order, in every pass of the immediate-mode interface.
#pragma once

#include "platform/scene/node.h"

namespace Utility::Gui {

// Implemented by Tracked classes; one that has gone is passed over.
class IGuiDraw {
public:
    virtual ~IGuiDraw() = default;
    virtual void OnGuiDraw() = 0;
};

class GuiDrawManager final : public Engine::Component {
public:
    // Made at the first use, and again once it has been destroyed.
    static GuiDrawManager& Instance();

    void Add(IGuiDraw& drawable) { _drawableCollection.emplace_back(drawable); }
    void Remove(IGuiDraw& drawable);

private:
    void OnAwake() override;
    void Draw();

    std::vector<Engine::Ref<IGuiDraw>> _drawableCollection;
};

}
