// Small controls and binders that only content names.
#include "game/ui/binding/binders/view_binder_base.h"
#include "game/ui/binding/data/ui_data_contexts.h"
#include "game/ui/routes/lines/ui_rent_controls.h"
#include "game/ui/routes/utilities/hidden_button.h"
#include "game/ui/routes/utilities/rect_transform_utils.h"
#include "platform/assets/registry.h"
#include "platform/canvas/graphics/image.h"
#include "platform/canvas/graphics/label.h"
#include "platform/render/screen.h"
#include "platform/rx/sources.h"
#include "platform/tween/transform_tweens.h"

namespace GameLayer::UserInterface {

using Engine::RectTransform;
using Engine::Ref;
using Engine::Vector2;
using GameCore::UserInterfaceFramework::Binder::BindContext;
using GameCore::UserInterfaceFramework::Binder::ViewBinderBase;

namespace UIControls {

// A row of icons that a click opens, one icon after another, and that closes when it loses the selection.
class DropDownIcons final : public Engine::UiComponent,
                            public Engine::IPointerClickHandler,
                            public Engine::ISelectHandler,
                            public Engine::IDeselectHandler {
public:
    // Content may store the row as open, in which case OnEnable shows it finished instead of
    // playing it. This holds for the first enabling only, since OnDisable resets the flag.
    STORED_FIELDS(_child, _partAnimationDuration, _partAnimEase, _sequenceEase, _isShown)

    void Switch() { (_isShown = !_isShown) ? _targetSequence.PlayForward() : _targetSequence.PlayBackwards(); }

    void OnPointerClick(const Engine::PointerEvent&) override { Switch(); }
    // Selection alone does not open the row. The click does, and a second click closes it again.
    void OnSelect() override {}
    void OnDeselect() override {
        if (_isShown) Switch();
    }

private:
    void OnEnable() override {
        // The sequence is built anew on each enabling, because OnDisable kills the old one.
        FillSequence();
        // The sequence has to outlive its own end, since Switch plays the same one forward and
        // backward again and again.
        _targetSequence.SetEase(_sequenceEase).SetAutoKill(false);
        if (_isShown)
            _targetSequence.Complete();
        else
            _targetSequence.Pause();
    }

    // Completing leaves the icons at rest, which is what the next sequence is built from.
    void OnDisable() override {
        _isShown = false;
        // The direction is set to forward first, so that the end it completes to is the open row
        // even if the row was just closing.
        _targetSequence.PlayForward().Kill(true);
    }

    // Append starts an icon's scale after all that came before, and the two Join calls run its
    // move and its colour beside that scale. With four icons and a part of 0.25 s, the row takes 1
    // s to open. The sequence's own ease then bends the time of the whole.
    void FillSequence() {
        _targetSequence = Tweens::Sequence(this);
        const float time = _partAnimationDuration;
        for (const auto& icon : _child) {
            // The position and the colour found now are taken as the targets, so the icons must
            // stand at rest when this runs.
            const Vector2 rest = icon->AnchoredPosition();
            _targetSequence.Append(
                Tweens::Scale(*icon, Engine::Vector3(1), time).From(Engine::Vector3(0)).SetEase(_partAnimEase));
            // An icon comes in from two of its own widths to the left. One that is 60 wide and
            // rests at x = 200 starts at x = 80.
            _targetSequence.Join(
                Tweens::To(*icon, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition, rest, time)
                    .From(rest - Vector2(2 * icon->Size().x, 0))
                    .SetEase(_partAnimEase));
            // An icon without an image still scales and moves; it only has no colour to fade.
            const auto image = icon->GetComponent<Engine::Image>();
            if (!image) continue;
            _targetSequence.Join(
                Tweens::To(*image, &Engine::Image::GetColor, &Engine::Image::SetColor, image->GetColor(), time)
                    .From(Engine::Color{0, 0, 0, 0})
                    .SetEase(_partAnimEase));
        }
    }

    std::vector<Ref<RectTransform>> _child;
    float _partAnimationDuration = 0.25f;
    Tweens::Ease _partAnimEase = Tweens::Ease::Linear, _sequenceEase = Tweens::Ease::Linear;
    bool _isShown = false;
    Tweens::Sequence _targetSequence;
};
REGISTER_TYPE(DropDownIcons)

// An upright bar that two fractions of its height cut into three ranges, with an arrow and a label at each cut.
class DistanceBarControl final : public Engine::UiComponent {
public:
    STORED_FIELDS(_minRange, _midRange, _maxRange, _minArrow, _maxArrow, _minLabelTmp, _maxLabelTmp)

    void SetDistance(float minCoef, const std::string& minLabel, float maxCoef, const std::string& maxLabel) {
        SetOffset(minCoef, maxCoef);
        SetLabels(minLabel, maxLabel);
    }

    // Both cuts are shares of the bar's height, counted from the bottom, with minCoef not above
    // maxCoef. For 0.3 and 0.7 the ranges cover 0 to 0.3, 0.3 to 0.7 and 0.7 to 1, so they meet
    // without a gap. The values are used as given, without clamping.
    void SetOffset(float minCoef, float maxCoef) {
        // An arrow gets the same anchor twice, so its rect has no height and lies exactly on the
        // cut.
        Span(*_minArrow, minCoef, minCoef);
        Span(*_maxArrow, maxCoef, maxCoef);
        Span(*_minRange, 0, minCoef);
        Span(*_midRange, minCoef, maxCoef);
        Span(*_maxRange, maxCoef, 1);
    }

    // Either label may be left unset, unlike the ranges and the arrows, which SetOffset
    // dereferences unchecked.
    void SetLabels(const std::string& minLabel, const std::string& maxLabel) {
        if (_minLabelTmp) _minLabelTmp->SetText(minLabel);
        if (_maxLabelTmp) _maxLabelTmp->SetText(maxLabel);
    }

private:
    // Stretches a rect over the parent's full width and from one share of its height to another.
    // Zero size delta and zero position leave no margin, so the anchors alone decide the place,
    // and it follows when the parent is resized.
    static void Span(RectTransform& rect, float from, float to) {
        rect.SetAnchorMin({0, from});
        rect.SetAnchorMax({1, to});
        rect.SetSizeDelta({0, 0});
        rect.SetAnchoredPosition({0, 0});
    }

    Ref<RectTransform> _minRange, _midRange, _maxRange, _minArrow, _maxArrow;
    Ref<Engine::Label> _minLabelTmp, _maxLabelTmp;
};
REGISTER_TYPE(DistanceBarControl)

}

namespace Binder {

class DistanceBarBinder final : public ViewBinderBase {
public:
    STORED_FIELDS(_signalKey)

private:
    void OnBind(BindContext&) override {
        // One signal carries both cuts, the lower in x and the upper in y. The labels are left
        // alone, since only SetOffset is called.
        Binds().Signal<Vector2>(_signalKey, this, [this](Vector2 cuts) {
            Own<UIControls::DistanceBarControl>().SetOffset(cuts.x, cuts.y);
        });
    }

    std::string _signalKey;
};
REGISTER_TYPE(DistanceBarBinder)

class HiddenButtonBinder final : public ViewBinderBase {
public:
    STORED_FIELDS(_triggerKey)

private:
    void OnBind(BindContext&) override {
        auto& button = Own<Utility::UserInterface::HiddenButton>();
        Binds().Trigger(_triggerKey, Rx::FromEvent(&button, button.OnClick()));
    }

    std::string _triggerKey;
};
REGISTER_TYPE(HiddenButtonBinder)

class InteractableImageColorBinder final : public GameCore::UserInterfaceFramework::Binder::BoolBinderBase {
public:
    STORED_FIELDS_WITH(BoolBinderBase, _targetImage, _activeColor, _disabledColor)

private:
    // Without a target set in the content, the image on the binder's own object is coloured. Both
    // colours default to white, so a binder with neither colour set shows no difference between
    // the states.
    void OnStateChanged(bool state) override {
        (_targetImage ? *_targetImage : Own<Engine::Image>()).SetColor(state ? _activeColor : _disabledColor);
    }

    Ref<Engine::Image> _targetImage;
    Engine::Color _activeColor = Engine::Color::White(), _disabledColor = Engine::Color::White();
};
REGISTER_TYPE(InteractableImageColorBinder)

// Lays out one place for each mission, and draws a line from each place to its mission.
class MissionTransitionsBinder final : public ViewBinderBase {
public:
    STORED_FIELDS(_transMissKey, _rentPlaceControl, _rentTransitionControl)

private:
    using Missions = std::vector<GameCore::UserInterfaceFramework::Datas::MissionInfoData>;

    void OnBind(BindContext&) override {
        Binds().Bind<Missions>(_transMissKey, this, &MissionTransitionsBinder::OnMissionsCreate);
    }

    // The number of missions decides how many places are rented, and place i is paired with
    // mission i. The size of the list built so far serves as that index: it is 0 for the first
    // place and grows with each push. This relies on getting no more places than were asked for.
    void OnMissionsCreate(const Missions& missions) {
        std::vector<GameCore::UiElementsBuilderSystem::UiTransitionData> transitions;
        for (const auto& place : _rentPlaceControl->RentCatalogSpace(static_cast<int>(missions.size())))
            transitions.push_back({Vector2(place->GetTransform().Position()), missions[transitions.size()].Position});
        _rentTransitionControl->RentTransitions(transitions);
    }

    std::string _transMissKey;
    Ref<GameCore::UiElementsBuilderSystem::UiRentPlaceControl> _rentPlaceControl;
    Ref<GameCore::UiElementsBuilderSystem::UiRentTransitionControl> _rentTransitionControl;
};
REGISTER_TYPE(MissionTransitionsBinder)

}

namespace GameHud {

// Lifts a panel so that its input field stays in view above the on-screen keyboard.
class DeviceKeyboardTransformBinder final : public ViewBinderBase {
public:
    STORED_FIELDS(_keyboardShowKey, _keyboardHideKey, _targetRectTransform, _inputFieldTransform,
                  _positionPctWithKeyboard)

private:
    // Showing carries the keyboard's height in pixels, while hiding carries no value.
    void OnBind(BindContext&) override {
        Binds().Signal<int>(_keyboardShowKey, this, &DeviceKeyboardTransformBinder::OnKeyboardShown);
        Binds().Signal(_keyboardHideKey, this, &DeviceKeyboardTransformBinder::OnKeyboardHided);
    }

    // The view's next user starts without a keyboard.
    void OnUnbind() override { OnKeyboardHided(); }

    void OnKeyboardShown(int height) {
        // The panel goes back to rest first, because the field is measured below. If a second
        // signal came with another height while the panel was lifted, the old lift would otherwise
        // be counted in the field's position.
        OnKeyboardHided();
        // With a keyboard of 800 on a screen of 2000 and a share of 0.5, the field's centre should
        // be at 1400. A centre at 500 then gives a lift of 900.
        const float desired = Engine::Lerp(static_cast<float>(height), static_cast<float>(Engine::Screen::Height()),
                                           _positionPctWithKeyboard);
        // A field that is already high enough gives a negative difference, which is cut to 0, so
        // the panel is never pulled down.
        LiftTo(std::max(
            0.0f,
            desired - Utility::UserInterface::RectTransformUtils::GetScreenRect(*_inputFieldTransform).Center().y));
    }

    void OnKeyboardHided() { LiftTo(0); }

    // Takes the total lift from rest, not a step, and moves the panel by the difference to the
    // lift already applied. Going from 0 to 900 moves it up by 900, and LiftTo(0) then moves it by
    // -900. Repeating a value moves nothing, so hiding twice does no harm.
    void LiftTo(float pixels) {
        const float rise = pixels - std::exchange(_appliedOffset, pixels);
        if (rise != 0 && _targetRectTransform)
            _targetRectTransform->SetPosition(_targetRectTransform->Position() + Engine::Vector3(0, rise, 0));
    }

    std::string _keyboardShowKey, _keyboardHideKey;
    Ref<RectTransform> _targetRectTransform, _inputFieldTransform;
    // Where the field's centre goes, as a share of the room above the keyboard.
    float _positionPctWithKeyboard = 0.5f;
    // The part of the panel's position that comes from this binder. It is subtracted again on
    // hiding, so it may change only together with the position, in LiftTo.
    float _appliedOffset = 0;
};
REGISTER_TYPE(DeviceKeyboardTransformBinder)

}

}
