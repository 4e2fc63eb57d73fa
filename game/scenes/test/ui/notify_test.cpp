// The keys Z, X, C, V and B each send a sample message to a notification flow.
#include "game/core/logging/debug_log.h"
#include "game/ui/hud/notices/notify_control.h"
#include "platform/assets/registry.h"
#include "platform/input/input.h"

namespace Scenes::UiPrototype::Manager {

class NotifyTestManager final : public Engine::Component {
public:
    STORED_FIELDS(_notifyControl, _killed, _player1, _player2)

private:
    // The colour tells whose side a name is on. The same player name can appear in different
    // colours, because the caller picks the colour for each message.
    static constexpr const char* Own = "#ddc604";
    static constexpr const char* Friend = "#4cb5fe";
    static constexpr const char* Enemy = "#c03a3c";

    // Wraps the text in a rich text colour tag. The text goes in as it is, so markup inside it is
    // kept.
    static std::string Tinted(const std::string& text, const char* color) {
        return Engine::Format("<color={0}>{1}</color>", color, text);
    }

    void OnAwake() override {
        GameCore::Logging::DebugLog::IsTrue(_notifyControl != nullptr, "The notify control is not set");
    }

    void OnUpdate() override {
        using Engine::Input::Pressed, Engine::Key;
        // Each of these branches returns, so one frame sends at most one message and the earlier
        // key wins. Z and X make the first player the killer, while C and V make that player the
        // victim.
        if (Pressed(Key::Z)) return ShowKill(Tinted(_player1, Own), Tinted(_player2, Enemy));
        if (Pressed(Key::X)) return ShowKill(Tinted(_player1, Friend), Tinted(_player2, Enemy));
        if (Pressed(Key::C)) return ShowKill(Tinted(_player2, Enemy), Tinted(_player1, Friend));
        if (Pressed(Key::V)) return ShowKill(Tinted(_player2, Enemy), Tinted(_player1, Own));
        if (Pressed(Key::B))
            _notifyControl->ShowNotifyMessage(Tinted(_player1, Friend) + " " +
                                              Tinted("wants to be your friend", "#FFFFFF"));
    }

    // Both names must arrive already tinted, since only the word between them gets its colour
    // here.
    void ShowKill(const std::string& killer, const std::string& victim) const {
        _notifyControl->ShowNotifyMessage(killer + " " + Tinted(_killed, "#000000") + " " + victim);
    }

    Engine::Ref<GameLayer::UserInterface::UIControls::NotifyControl> _notifyControl;
    std::string _killed = "killed", _player1 = "Player_1", _player2 = "Player_2";
};
REGISTER_TYPE(NotifyTestManager)

}
