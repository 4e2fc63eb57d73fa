/*
 * Shows a view written as YAML and plays its presenter: values put into one context reach the
 * view's binders, and a test then looks at the resulting components.
 */
#pragma once

#include <gmock/gmock.h>

#include "game/ui/binding/binders/view_binder_base.h"
#include "game/ui/routes/views/view_element.h"
#include "platform/canvas/graphics/image.h"
#include "platform/canvas/graphics/label.h"
#include "tests/support/touch_screen.h"

namespace GameCore::UserInterfaceFramework::Binder {

using namespace Engine;
using testing::ElementsAre;

// Plays the presenter for a view that is written out in the test.
class BoundView : public testing::Test, public Tracked {
protected:
    void Show(const std::string& yaml) {
        _view = TouchScreen::Show("ViewElement: {}\n" + yaml);
        Rebind();
        Loop::Step();
    }

    void Rebind() {
        _view->GetComponent<Views::ViewElement>()->DropContext();
        _view->GetComponent<Views::ViewElement>()->SetContext(&_context);
    }

    template <class T>
    void Set(const char* key, T value) {
        // The cell takes its type from the argument, so 1 and 1.0f under one key make two separate
        // cells.
        _context.Bind(key, Rx::ReactiveProperty<T>(std::move(value)));
    }

    void SetText(const char* key, DataBinding::Formattable value) { Set(key, std::move(value)); }

    template <class T>
    T& The() const {
        // Inactive nodes are searched too, since a binder may have switched one off.
        return *_view->GetComponentInChildren<T>(Search::IncludeInactive);
    }

    BindContext _context;
    Ref<Node> _view;
};

}
