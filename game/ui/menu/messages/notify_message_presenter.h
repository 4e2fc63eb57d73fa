// The main menu's strip that says when a friend has followed the player.
#pragma once

#include "game/data/social/friends_data_context.h"
#include "game/presentation/audio/ui_audio_manager.h"
#include "game/settings/local/language_manager.h"
#include "game/ui/screen.h"

namespace GameLayer::UserInterface::Panels::Messages {

// Listens from OnInit until OnClose, whether or not the strip is showing, and sends each notice on
// as it comes. No queue is kept, so two quick events run the command twice.
class NotifyMessagePresenter final : public PresenterBase {
public:
    NotifyMessagePresenter(GameCore::DataContexts::IFriendsDataContext& friends,
                           GameCore::LanguageSystem::ILanguageManager& languageManager,
                           AudioSystem::UiAudioManager& audio)
        : _friends(friends), _languageManager(languageManager), _audio(audio) {}

    std::string ViewKey() const override { return "notify_message_view"; }

private:
    void OnInit() override;
    // Ends the subscription that OnInit made, so events no longer reach a closed presenter.
    void OnClose() override { _followed.Dispose(); }
    void OnFriendFollowed(const GameCore::PushHub::FriendNotificationData& data);

    GameCore::DataContexts::IFriendsDataContext& _friends;
    GameCore::LanguageSystem::ILanguageManager& _languageManager;
    AudioSystem::UiAudioManager& _audio;
    Engine::Subscription _followed;
    Rx::ReactiveCommand<std::string> _notify;
    // Colours and size are set here once and not changed later; the view gets them through the
    // bindings.
    Rx::ReactiveProperty<Engine::Color> _foregroundColor{Engine::Color::White()};
    Rx::ReactiveProperty<Engine::Color> _backgroundColor{Engine::Color{0.075f, 0.167f, 0.207f, 1}};
    Rx::ReactiveProperty<Engine::Vector2> _size{Engine::Vector2(850, 80)};
};

}
