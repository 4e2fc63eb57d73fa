/*
 * Turns each friend-followed event into one line of rich text and sends it to the view, with a
 * sound.
 */
#include "game/ui/menu/messages/notify_message_presenter.h"

#include "platform/canvas/text/rich_text.h"

namespace GameLayer::UserInterface::Panels::Messages {

namespace {

std::string GetColored(const std::string& text, const std::string& color) {
    return "<color=" + color + ">" + text + "</color>";
}

}

void NotifyMessagePresenter::OnInit() {
    Context().Trigger("NotifyMessage", _notify);
    Context().Bind("NotifyForegroundColor", _foregroundColor);
    Context().Bind("NotifyBackgroundColor", _backgroundColor);
    Context().Bind("NotifySizeDelta", _size);
    _followed = _friends.FriendFollowed.Add(this, &NotifyMessagePresenter::OnFriendFollowed);
}

void NotifyMessagePresenter::OnFriendFollowed(const GameCore::PushHub::FriendNotificationData& data) {
    _audio.WindowAction();
    // Escaped before the colour tags go round it, so that markup characters in a nickname show as
    // text.
    std::string notice = GetColored(Engine::RichText::Escape(data.Nickname), "#4cb5fe") + " ";
    // Without a translation the notice is the nickname alone.
    if (std::string text; _languageManager.TryLocalize("MENU/" + data.Message, text))
        notice += GetColored(text, "#FFFFFF");
    _notify.Execute(notice);
}

}
