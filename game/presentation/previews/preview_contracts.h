// The stands that the menus show items on, and the service that puts views on them, as the screens know them.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "game/core/common/recolor_tag.h"
#include "game/core/config/game_config_base.h"
#include "platform/base/event.h"
#include "platform/base/maths.h"
#include "platform/tween/ease.h"

namespace GameCore::Entities::Views {
class IView;
}

namespace GameCore::PreviewSystem {

enum class PreviewSceneType : uint8_t { Menu, Lobby, FirstMenu };
ENUM_NAMES(PreviewSceneType, Menu, Lobby, FirstMenu)

enum class PreviewType : uint8_t { Avatar, Ship, PrimaryWeapon, SecondaryWeapon };
ENUM_NAMES(PreviewType, Avatar, Ship, PrimaryWeapon, SecondaryWeapon)

enum class BottomHolderState : uint8_t { Disable, Static, Dynamic };
ENUM_NAMES(BottomHolderState, Disable, Static, Dynamic)

struct MoveHolderData {
    float Delta = 0;     // degrees a frame while an arrow is held
    float MaxDelta = 0;  // from one step of a drag
    float Velocity = 0;

    STORED_FIELDS(Delta, MaxDelta, Velocity)
};

struct TweenHolderData {
    float BackDuration = 0;
    float BackDelay = 0;
    Tweens::Ease BackEase = Tweens::Ease::Unset;

    STORED_FIELDS(BackDuration, BackDelay, BackEase)
};

struct AutoMoveHolderData {
    Engine::Vector3 Amplitude;  // degrees
    Engine::Vector3 Duration;   // seconds from one side to the other
    Tweens::Ease Ease = Tweens::Ease::Unset;

    STORED_FIELDS(Amplitude, Duration, Ease)
};

class PreviewHolderConfiguration : public Configuration::GameConfigBase {
public:
    MoveHolderData Rotation;
    TweenHolderData TweenBack;

    STORED_FIELDS(Rotation, TweenBack)
};

class IPreviewHolder {
public:
    virtual ~IPreviewHolder() = default;

    // It has been given a view.
    Engine::Event<> ViewShoved;

    virtual const Engine::Ref<Entities::Views::IView>& View() const = 0;
    // It holds a view.
    virtual bool IsInitialized() const = 0;
    virtual bool IsShowed() const = 0;
    virtual PreviewSceneType SceneType() const = 0;
    virtual PreviewType HolderType() const = 0;
    virtual const std::string& ViewKey() const = 0;

    virtual void InitPreview(const std::string& key, const Engine::Ref<Entities::Views::IView>& viewInstance,
                             bool withShowed) = 0;
    virtual void ResetPreview() = 0;
    virtual void RefreshPreview(bool withShowed) = 0;
    virtual void ShowPreview() = 0;
    virtual void HidePreview() = 0;
};

class IParticleHolder {
public:
    virtual ~IParticleHolder() = default;
    virtual void PlayLvlUp() = 0;
    virtual void PlaySelect() = 0;
};

class IPreviewRotationHolder : public virtual IPreviewHolder, public virtual IParticleHolder {
public:
    // Only takes while a view is held.
    virtual void AllowRotation(bool state) = 0;
    virtual void RotateAroundX(float delta, float speed) = 0;
    virtual void RotateAroundY(float delta, float speed) = 0;
    // Where it may not rotate, `onComplete` is never called.
    virtual void TweenBack(const TweenHolderData& data, Engine::Callback<> onComplete = {}) = 0;
};

class IBottomControlPreviewHolder : public virtual IPreviewRotationHolder {
public:
    virtual void SwitchState(BottomHolderState state) = 0;
};

class IPreviewColoredHolder : public virtual IBottomControlPreviewHolder {
public:
    virtual void SetColor(Common::RecolorTag recolorTag, Engine::Color color) = 0;
    virtual void ResetColors() = 0;
};

class IPreviewAnimationHolder {
public:
    virtual ~IPreviewAnimationHolder() = default;
    virtual void PlayState(const std::string& key) = 0;
    virtual void ToTrigger(const std::string& key) = 0;
};

class IPreviewPlatformAnimationHolder {
public:
    virtual ~IPreviewPlatformAnimationHolder() = default;
    virtual void SwitchAnimState(bool state) = 0;
    virtual void ToIdle() = 0;
};

class IPreviewTrailHolder {
public:
    virtual ~IPreviewTrailHolder() = default;
    virtual void SwitchTrailState(bool active) = 0;
};

// Misuse is answered with a warning and no change.
class IPreviewManager {
public:
    using KeyCallback = Engine::Callback<const std::string&>;

    virtual ~IPreviewManager() = default;

    Engine::Event<IPreviewHolder&> HolderViewRented;
    Engine::Event<IPreviewHolder&> HolderViewRefreshed;
    Engine::Event<IPreviewHolder&> HolderViewReturned;

    virtual void RegisterHolder(IPreviewHolder& holder) = 0;
    virtual void RemoveHolder(IPreviewHolder& holder) = 0;

    // Adds the holders of that scene and kind that are a TPreviewHolder, and answers how many.
    template <class TPreviewHolder>
    int GetPreviewHolders(PreviewSceneType sceneCtg, PreviewType holderCtg,
                          std::vector<Engine::Ref<TPreviewHolder>>& holdersBuffer) const {
        const size_t before = holdersBuffer.size();
        for (const Engine::Ref<IPreviewHolder>& holder : HoldersOf(sceneCtg)) {
            auto typed = holder.template As<TPreviewHolder>();
            if (typed && holder->HolderType() == holderCtg) holdersBuffer.push_back(std::move(typed));
        }
        return static_cast<int>(holdersBuffer.size() - before);
    }

    // A view that is not loaded yet arrives on a later frame.
    virtual void RentPreview(IPreviewHolder& holder, const std::string& viewKey, bool withShowed) = 0;
    virtual void RefreshPreview(IPreviewHolder& holder, bool withShowed) = 0;
    // Empties the holder; its view stays rented until the holder is removed or gets another.
    virtual void ResetPreview(IPreviewHolder& holder) = 0;
    virtual void ReturnPreview(IPreviewHolder& holder) = 0;

    // False, with no call, when it is loaded already.
    virtual bool TryLoadView(const std::string& viewKey, KeyCallback complete = {}, KeyCallback failed = {}) = 0;
    // False while a holder shows it.
    virtual bool TryUnloadView(const std::string& viewKey) = 0;

protected:
    virtual std::span<const Engine::Ref<IPreviewHolder>> HoldersOf(PreviewSceneType scene) const = 0;
};

}
