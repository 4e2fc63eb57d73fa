// Drifts its element in a random direction each time it is enabled.
#include "platform/assets/registry.h"
#include "platform/base/random.h"
#include "platform/canvas/rect_transform.h"
#include "platform/tween/tween.h"

namespace GameLayer::UserInterface::UIControls {

// Each drift starts from the origin that OnDisable restores, so repeated drifts don't add up.
class UiAnimation final : public Engine::UiComponent {
public:
    STORED_FIELDS(_minDistance, _maxDistance, _duration, _easeType)

private:
    void OnEnable() override {
        using Engine::RectTransform;
        Engine::Random& random = Engine::Random::Shown();
        // A point inside the circle has a random length as well; normalizing leaves the direction
        // alone, so the range sets the distance. (0.3, 0.4) becomes (0.6, 0.8), and a distance of
        // 50 gives (30, 40).
        const Engine::Vector2 direction = Engine::Normalized(random.InsideUnitCircle());
        const Engine::Vector2 offset = direction * random.Range(_minDistance, _maxDistance);
        Tweens::To(GetRectTransform(), &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition, offset,
                   _duration)
            .SetRelative()
            .SetEase(_easeType);
    }

    // The element must have its resting place at (0, 0), as any other anchored position is lost
    // here.
    void OnDisable() override { GetRectTransform().SetAnchoredPosition({0, 0}); }

    float _minDistance = 0, _maxDistance = 0, _duration = 0;
    Tweens::Ease _easeType = Tweens::Ease::Unset;
};
REGISTER_TYPE(UiAnimation)

}
