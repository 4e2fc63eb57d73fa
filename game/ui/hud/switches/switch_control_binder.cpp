// The weapon switch: two tiles that trade places when the weapon in use changes.
#include "game/core/logging/debug_log.h"
#include "game/ui/binding/binders/view_binder_base.h"
#include "platform/assets/registry.h"
#include "platform/canvas/graphics/image.h"
#include "platform/tween/transform_tweens.h"

namespace GameLayer::UserInterface::GameHud {

// The look of a tile in one role, and its way there.
struct ElementAnimationSetup {
    STORED_FIELDS(ElementTargetPosition, AnimationOffset, ElementTargetScale, BackgroundColor, AnimationEase, Speed)

    Engine::Vector2 ElementTargetPosition{0};
    // With a target of (0, 0) and an offset of (40, 0), the tile goes out to (40, 0) and then back
    // to (0, 0).
    Engine::Vector2 AnimationOffset{0};  // from the target position, half way
    Engine::Vector2 ElementTargetScale{1};
    Engine::Color BackgroundColor;
    Tweens::Ease AnimationEase = Tweens::Ease::Unset;
    // A duration despite its name, so a larger value is slower. At 0.4 each of the two legs of the
    // move takes 0.2 s.
    float Speed = 0;  // seconds
};

// One tile. It keeps the key of its weapon and takes on whatever look it is handed;
// SwitchControlBinder decides which tile has which role.
class SwitchControlItem final : public Engine::UiComponent {
public:
    STORED_FIELDS(_background)

    uint32_t EquipmentKey() const { return _equipmentKey; }
    void SetEquipmentKey(uint32_t id) { _equipmentKey = id; }

    // Puts the tile straight into its role without animation, for the time before the first
    // selection.
    void Initialize(const ElementAnimationSetup& setup, bool selected) {
        GetRectTransform().SetAnchoredPosition(setup.ElementTargetPosition);
        GetRectTransform().SetLocalScale(ScaleOf(setup));
        _background->SetColor(setup.BackgroundColor);
        SetSibling(selected);
    }

    void Switch(const ElementAnimationSetup& setup, bool selected) {
        using Engine::RectTransform;
        RectTransform& rect = GetRectTransform();
        // Captures by reference, which is enough because it is used only while the sequence is
        // being built. The completion callback runs later and so copies its flag.
        const auto moveTo = [&](Engine::Vector2 position) {
            return Tweens::To(rect, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition, position,
                              setup.Speed / 2)
                .SetEase(setup.AnimationEase);
        };
        // The drawing order changes at the far point of the path, so the chosen tile comes to the
        // front on its way in and not at the start. Colour and scale are joined to the second leg,
        // yet take the full Speed and not half of it.
        Tweens::Sequence(this)
            .Append(moveTo(setup.ElementTargetPosition + setup.AnimationOffset)
                        .OnComplete(this, [this, selected] { SetSibling(selected); }))
            .Append(moveTo(setup.ElementTargetPosition))
            .Join(Tweens::To(*_background, &Engine::Image::GetColor, &Engine::Image::SetColor, setup.BackgroundColor,
                             setup.Speed))
            .Join(Tweens::Scale(rect, ScaleOf(setup), setup.Speed));
    }

    // Does nothing for false: a tile falls behind because the other one becomes the last sibling,
    // which is drawn on top.
    void SetSibling(bool setAsLast) {
        if (setAsLast) GetNode().SetAsLastSibling();
    }

private:
    static Engine::Vector3 ScaleOf(const ElementAnimationSetup& setup) { return {setup.ElementTargetScale, 0}; }

    Engine::Ref<Engine::Image> _background;
    uint32_t _equipmentKey = 0;
};
REGISTER_TYPE(SwitchControlItem)

class SwitchControlBinder final : public GameCore::UserInterfaceFramework::Binder::ViewBinderBase {
public:
    STORED_FIELDS(_key, _firstItemsSlotIdKey, _secondItemsSlotIdKey, _firsItem, _secondItem, _currentItemAnimationSetup,
                  _secondaryItemAnimationSetup)

private:
    // Shows the first tile as the current one, but leaves _selectedItem at 0. The first key to
    // arrive therefore runs the animation even if it is the first tile's.
    void OnAwake() override {
        _firsItem->Initialize(_currentItemAnimationSetup, true);
        _secondItem->Initialize(_secondaryItemAnimationSetup, false);
    }

    // The tiles must know their keys before the selection arrives.
    void OnBind(GameCore::UserInterfaceFramework::DataBinding::BindContext&) override {
        Binds().Bind<uint8_t>(_firstItemsSlotIdKey, this, [this](uint8_t key) { _firsItem->SetEquipmentKey(key); });
        Binds().Bind<uint8_t>(_secondItemsSlotIdKey, this, [this](uint8_t key) { _secondItem->SetEquipmentKey(key); });
        Binds().Bind<uint8_t>(_key, this, [this](uint8_t key) { SwitchTo(key); });
    }

    void SwitchTo(uint32_t equipmentKey) {
        // The key is stored before it is looked up, so an unknown one is warned about once and not
        // at each repeat. With tiles 1 and 2, a 2 after a 1 makes them trade places, another 2
        // does nothing, a 0 keeps the selection, and a 3 logs the warning and moves neither.
        if (equipmentKey == 0 || std::exchange(_selectedItem, equipmentKey) == equipmentKey) return;
        // Should both tiles hold the same key, the first one is taken.
        const bool isFirst = equipmentKey == _firsItem->EquipmentKey();
        if (!isFirst && equipmentKey != _secondItem->EquipmentKey()) {
            return GameCore::Logging::DebugLog::WarningFormat(
                GameCore::Logging::LogCtg::Ui,
                "Trying switch to unknown slot id {0} (FirstSlotId: {1}, SecondSlotId: {2})", equipmentKey,
                _firsItem->EquipmentKey(), _secondItem->EquipmentKey());
        }
        (isFirst ? _firsItem : _secondItem)->Switch(_currentItemAnimationSetup, true);
        (isFirst ? _secondItem : _firsItem)->Switch(_secondaryItemAnimationSetup, false);
    }

    // The three keys must name uint8_t properties of the context, since they are bound with that
    // type.
    std::string _key = "SwitchControl";
    std::string _firstItemsSlotIdKey = "PrimaryEquipmentKey";
    std::string _secondItemsSlotIdKey = "SecondaryEquipmentKey";
    Engine::Ref<SwitchControlItem> _firsItem, _secondItem;
    ElementAnimationSetup _currentItemAnimationSetup, _secondaryItemAnimationSetup;
    uint32_t _selectedItem = 0;  // 0 for none
};
REGISTER_TYPE(SwitchControlBinder)

}
