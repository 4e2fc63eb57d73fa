// Puts a character together from views in sockets. Up and down pick body, hat or eye; left and right step through them.
#include "game/ecs/entities/views/view_socket.h"
#include "platform/assets/registry.h"
#include "platform/canvas/graphics/label.h"
#include "platform/input/input.h"

namespace PluggableView::Scripts {

using namespace Engine;
using namespace GameCore::Entities::Views::PluggableViews;

// These socket classes add nothing to their base. They differ only as types, and the type is what
// SocketBelow searches by.
class HeadSocket final : public ViewSocketBase {};
class LeftEyeSocket final : public ViewSocketBase {};
REGISTER_TYPE(HeadSocket)
REGISTER_TYPE(LeftEyeSocket)

enum class OperationType { Body, Head, Eye };
ENUM_NAMES(OperationType, Body, Head, Eye)

class TestPluggableViewManager final : public Component {
public:
    STORED_FIELDS(_rootSocket, _bodyViews, _hatViews, _eyeViews, _categoryNameText, _categoryIdxText)

private:
    using Views = std::vector<Ref<IViewNode>>;

    // Missing when the socket is missing or empty, or what hangs in it has none of that type.
    template <class T>
    static Ref<IViewSocket> SocketBelow(const Ref<IViewSocket>& socket) {
        // The variable has the concrete type T because TryGetSocket fills in a socket of the type
        // it is handed. It becomes an IViewSocket only on return.
        Ref<T> found;
        if (socket && socket->Node()) socket->Node()->TryGetSocket(found);
        return found;
    }

    // Adding count keeps the sum from going negative when stepping back from 0: (0 - 1 + 3) % 3
    // gives 2. The count must not be 0.
    static int Stepped(int index, int step, int count) { return (index + step + count) % count; }

    void OnStart() override { ShowLabels(); }

    void OnUpdate() override {
        // The category is stepped before the view, so Up and Right in one frame step a view of the
        // new category.
        if (Input::Pressed(Key::Up))
            StepCategory(1);
        else if (Input::Pressed(Key::Down))
            StepCategory(-1);

        if (Input::Pressed(Key::Right))
            StepView(1);
        else if (Input::Pressed(Key::Left))
            StepView(-1);
    }

    void StepCategory(int step) {
        // The 3 is the number of OperationType values and must change with them. Their order is
        // the order of stepping.
        _currentOperationType = static_cast<OperationType>(Stepped(static_cast<int>(_currentOperationType), step, 3));
        ShowLabels();
    }

    void StepView(int step) {
        // The head socket belongs to whatever body hangs in the root now, so it is looked up at
        // each step and not kept.
        const Ref<IViewSocket> head = SocketBelow<HeadSocket>(_rootSocket);
        switch (_currentOperationType) {
            case OperationType::Body: return Plug(_bodyViews, step, _rootSocket);
            case OperationType::Head: return Plug(_hatViews, step, head);
            case OperationType::Eye: return Plug(_eyeViews, step, SocketBelow<LeftEyeSocket>(head));
        }
    }

    void Plug(const Views& views, int step, const Ref<IViewSocket>& socket) {
        // Also keeps Stepped from dividing by zero.
        if (views.empty()) return;
        // A reference, so the assignment below moves the current category's own index.
        int& index = CurrentIdx();
        index = Stepped(index, step, static_cast<int>(views.size()));
        ShowLabels();
        // Without a socket the choice still moves on and is shown, but nothing is attached.
        if (socket) socket->Attach(views[index]);
    }

    int& CurrentIdx() {
        return _currentOperationType == OperationType::Body   ? _bodyIdx
               : _currentOperationType == OperationType::Head ? _headIdx
                                                              : _eyeIdx;
    }

    void ShowLabels() {
        _categoryNameText->SetText(EnumName(_currentOperationType));
        _categoryIdxText->SetText(std::to_string(CurrentIdx()));
    }

    Ref<GameLayer::GameEntities::Views::Sockets::RootViewSocket> _rootSocket;
    Views _bodyViews, _hatViews, _eyeViews;
    Ref<Label> _categoryNameText, _categoryIdxText;
    OperationType _currentOperationType = OperationType::Body;
    // One index for each category, so coming back to a category goes on from where it was left.
    int _bodyIdx = 0, _headIdx = 0, _eyeIdx = 0;
};
REGISTER_TYPE(TestPluggableViewManager)

}
