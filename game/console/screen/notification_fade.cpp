// A notice that fades in and out again each time a signal comes.
#include "game/ui/binding/binders/view_binder_base.h"
#include "platform/assets/registry.h"
#include "platform/canvas/canvas.h"
#include "platform/tween/tween.h"

namespace GameCore::GameConsole::GuiElements {

// Needs a CanvasGroup on its own object. Show queues a fade to alpha 1, a pause and a fade back to
// 0 as one sequence, which with the default times takes 1 + 0.5 + 1 = 2.5 seconds.
class NotificationFadeController final : public Engine::Component {
public:
    STORED_FIELDS(_fadeInDuration, _fadeOutDelay, _fadeOutDuration, _fadeInEase, _fadeOutEase)

    void Show() {
        Tweens::Sequence(this)
            .Append(FadeTo(1, _fadeInDuration).SetEase(_fadeInEase))
            .AppendInterval(_fadeOutDelay)
            .Append(FadeTo(0, _fadeOutDuration).SetEase(_fadeOutEase));
    }

private:
    void OnEnable() override {
        // Must run before the first Show, because FadeTo dereferences _group.
        _group = GetComponent<Engine::CanvasGroup>();
        // Starts invisible whatever alpha the group was saved with, and does so again on each
        // enabling.
        _group->SetAlpha(0);
    }

    Tweens::Tween FadeTo(float alpha, float duration) const {
        return Tweens::To(*_group, &Engine::CanvasGroup::Alpha, &Engine::CanvasGroup::SetAlpha, alpha, duration);
    }

    float _fadeInDuration = 1, _fadeOutDelay = 0.5f, _fadeOutDuration = 1;
    Tweens::Ease _fadeInEase = Tweens::Ease::Linear, _fadeOutEase = Tweens::Ease::Linear;
    Engine::Ref<Engine::CanvasGroup> _group;
};
REGISTER_TYPE(NotificationFadeController)

class NotificationFadeBinder final : public UserInterfaceFramework::Binder::ViewBinderBase {
public:
    STORED_FIELDS(_showBindKey)

private:
    void OnBind(UserInterfaceFramework::DataBinding::BindContext&) override {
        // The signal reaches Show directly, so the two classes share no state beyond this binding.
        Binds().Signal(_showBindKey, &Own<NotificationFadeController>(), &NotificationFadeController::Show);
    }

    std::string _showBindKey;
};
REGISTER_TYPE(NotificationFadeBinder)

}
