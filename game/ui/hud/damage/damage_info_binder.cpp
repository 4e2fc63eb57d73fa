// Shows each damage record as a pooled bubble. Bubbles in flight outlast the bind.
#include "game/core/logging/debug_log.h"
#include "game/core/pooling/component_pool.h"
#include "game/ui/binding/binders/view_binder_base.h"
#include "game/ui/hud/damage/damage_presenters.h"
#include "game/ui/hud/damage/text_bubble_element.h"
#include "platform/assets/registry.h"

namespace GameLayer::UserInterface::GameHud::DamageInfo {

using Panels::GameHud::DamageViewData;

// Without the template or either root no pool is made, and Show then drops its records instead of
// failing on each hit.
class DamageInfoBinder final : public Framework::Binder::ViewBinderBase {
public:
    STORED_FIELDS(_key, _template, _poolMinCount, _poolLifeTime, _contentRoot, _poolRoot)

private:
    void OnAwake() override {
        if (!_template || !_poolRoot || !_contentRoot)
            return GameCore::Logging::DebugLog::Assertion("The damage numbers need a template and both roots");
        _pool.emplace(_template, _contentRoot, _poolRoot);
        _pool->SetAutoTrimOption(Utility::Pooling::AutoTrimming::AutoTrimOption::After(_poolLifeTime, _poolMinCount));
    }

    void OnBind(BindContext&) override { Binds().Signal<DamageViewData>(_key, this, &DamageInfoBinder::Show); }

    void Show(const DamageViewData& data) {
        if (!_pool) return;
        const Engine::Ref<TextBubbleElement> bubble = _pool->Rent();
        // The data goes in before Animate, which reads the position and the size multiplier at its
        // start.
        bubble->SetData(data.Text, data.Color, data.WorldPosition, data.SizeMtp);
        // The bubble goes back only when its flight completes, so hits that overlap each have a
        // bubble of their own.
        bubble->Animate({this, [this](TextBubbleElement& done) { _pool->Return(done); }});
    }

    // The default matches the name under which DamageInfoPresenter publishes its command; if one
    // changes, the other must too, or no records arrive.
    std::string _key = "DamageInfo";
    Engine::Ref<TextBubbleElement> _template;
    int _poolMinCount = 0;
    float _poolLifeTime = 0;
    Engine::Ref<Engine::Transform> _contentRoot, _poolRoot;
    std::optional<Utility::Pooling::VessinComponentPool<TextBubbleElement>> _pool;
};
REGISTER_TYPE(DamageInfoBinder)

}
