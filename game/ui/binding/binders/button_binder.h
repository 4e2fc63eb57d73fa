// Executes its key's command at every click of the button beside it.
#pragma once

#include "game/ui/binding/binders/view_binder_base.h"

namespace GameCore::UserInterfaceFramework::Binder {

class ButtonBinder final : public ViewBinderBase {
public:
    STORED_FIELDS(_triggerKey)

    const std::string& TriggerKey() const { return _triggerKey; }

private:
    void OnBind(BindContext& bindContext) override;

    std::string _triggerKey;
};

}
