// Which player's client runs which bot. Only the master client changes that; the others ask it to.
#pragma once

#include <optional>
#include <vector>

#include "game/collections/custom_dictionary.h"
#include "game/network/core/user_id.h"
#include "platform/di/life_cycle.h"

namespace GameCore::Network::Interfaces {
class ICommonEventChannel;
}

namespace GameCore::Network::Sessions::Interfaces {

class ISessionController;

using BotAction = Engine::Event<UserId, UserId>;                // The bot and its manager.
using BotActionSwitch = Engine::Event<UserId, UserId, UserId>;  // The bot, its old manager and its new one.

class IBotManager {
public:
    virtual ~IBotManager() = default;

    BotAction BotSessionCreated;
    BotAction BotSessionClosed;
    BotActionSwitch BotManagerSwitched;

    // On the master these two act at once; elsewhere, when the master's announcement arrives.
    virtual void BindBot(UserId botId, UserId manager) = 0;
    virtual bool UnbindBot(UserId botId) = 0;

    virtual bool HasBot(UserId botId) const = 0;
    virtual UserId GetBotManager(UserId botId) const = 0;
    virtual bool TryGetBotManager(UserId botId, UserId& manager) const = 0;
    virtual bool IsBotManager(UserId botId, UserId userId) const = 0;
    // Appends them in the order they were bound, and says how many they are.
    virtual int GetManagedBots(UserId manager, std::vector<UserId>& buffer) const = 0;
};

class IBotSessionListener {
public:
    virtual ~IBotSessionListener() = default;
    virtual void OnBotSessionStart(UserId botId) = 0;
    virtual void OnBotSessionEnd(UserId botId) = 0;
};

class IBotCalculationProvider {
public:
    virtual ~IBotCalculationProvider() = default;
    // Works out the item levels that the room's bots will use.
    virtual void CalculateBotItemLvl() = 0;
};

}

namespace GameCore::Network::Sessions::Implementation {

class BotManager final : public Engine::Tracked,
                         public Interfaces::IBotManager,
                         public Di::IInitializable,
                         public Di::IDisposable {
public:
    enum class OpCode : uint8_t { BindBot = 1, UnbindBot = 2, RequestBindBot = 3, RequestUnbindBot = 4 };

    BotManager(Interfaces::ISessionController& sessionController, Interfaces::IBotSessionListener& listener,
               Network::Interfaces::ICommonEventChannel& networkChannel)
        : _sessionController(sessionController), _listener(listener), _networkChannel(networkChannel) {}

    void Initialize() override;
    void Dispose() override {}

    void BindBot(UserId botId, UserId manager) override;
    bool UnbindBot(UserId botId) override;
    bool HasBot(UserId botId) const override { return _botToManagers.ContainsKey(botId); }
    UserId GetBotManager(UserId botId) const override;
    bool TryGetBotManager(UserId botId, UserId& manager) const override;
    bool IsBotManager(UserId botId, UserId userId) const override;
    int GetManagedBots(UserId manager, std::vector<UserId>& buffer) const override;

private:
    void BindAsMaster(UserId botId, UserId manager);
    void UnbindAsMaster(UserId botId);
    void BindLocally(UserId botId, UserId manager);
    bool CreateBotSession(UserId botId, UserId manager);
    bool SwitchManager(UserId botId, UserId newManager);
    bool UnbindLocally(UserId botId);
    void OnReceived(std::optional<OpCode> opCode, MessagePack::Reader& reader, UserId sender);

    Interfaces::ISessionController& _sessionController;
    Interfaces::IBotSessionListener& _listener;
    Network::Interfaces::ICommonEventChannel& _networkChannel;
    // A manager keeps its list, also once it is empty.
    Utility::Collections::CustomDictionary<UserId, std::vector<UserId>, UserIdComparer> _managerToBots;
    Utility::Collections::CustomDictionary<UserId, UserId, UserIdComparer> _botToManagers;
};

}
