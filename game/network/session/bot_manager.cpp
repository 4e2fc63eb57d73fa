/*
 * Keeps which client runs which bot in two tables, bot to manager and manager to bots, which have
 * to change together. On the master a request is applied locally and then announced to the others;
 * elsewhere it goes to the master, and the tables stay as they are until the announcement arrives
 * in OnReceived. Initialize must have run for those messages to be handled. The listener hears of
 * a bot's session starting or ending before the matching event is raised.
 */
#include "game/network/session/bot_manager.h"

#include "game/collections/collection_utils.h"
#include "game/core/logging/debug_log.h"
#include "game/network/core/network_buffer_writer.h"
#include "game/network/session/session_controller.h"

namespace GameCore::Network::Sessions::Implementation {

using Buffers::NetworkBufferWriter;
using ::Common::Network::EventCode;
using Logging::DebugLog;
using Logging::LogCtg;

namespace {

// A bot travels as its number alone.
UserId ReadBot(MessagePack::Reader& reader) { return {UserTag::Bot, reader.ReadInt32()}; }

}

void BotManager::Initialize() {
    _networkChannel.AddHandler(EventCode::BotManager,
                               HandlerSystem::ChannelEventHandler<OpCode>::Create(this, &BotManager::OnReceived));
}

void BotManager::BindBot(UserId botId, UserId manager) {
    if (_sessionController.IsMasterClient()) return BindAsMaster(botId, manager);
    _networkChannel.SendEventToMaster(EventCode::BotManager, OpCode::RequestBindBot,
                                      NetworkBufferWriter::Payload(manager, botId.Id), true);
}

// True means that the bot was known here and its removal was carried out or requested. On a client
// other than the master, HasBot can still be true right afterwards.
bool BotManager::UnbindBot(UserId botId) {
    if (!HasBot(botId)) {
        DebugLog::WarningFormat(LogCtg::BotManager, "Can`t request remove bot({0}), id {1} is not registered.", botId,
                                botId);
        return false;
    }
    if (_sessionController.IsMasterClient()) {
        UnbindAsMaster(botId);
    } else {
        _networkChannel.SendEventToMaster(EventCode::BotManager, OpCode::RequestUnbindBot,
                                          NetworkBufferWriter::Payload(botId.Id), true);
    }
    return true;
}

UserId BotManager::GetBotManager(UserId botId) const {
    UserId manager;
    if (!TryGetBotManager(botId, manager)) throw Engine::KeyNotFoundError();
    return manager;
}

bool BotManager::TryGetBotManager(UserId botId, UserId& manager) const {
    return _botToManagers.TryGetValue(botId, manager);
}

bool BotManager::IsBotManager(UserId botId, UserId userId) const {
    UserId manager;
    return TryGetBotManager(botId, manager) && manager == userId;
}

int BotManager::GetManagedBots(UserId manager, std::vector<UserId>& buffer) const {
    const std::vector<UserId>* bots = _managerToBots.Find(manager);
    if (!bots) return 0;
    // The buffer is not cleared: with 3 entries in it and 2 bots to add it ends with 5, and the
    // result is 2.
    buffer.insert(buffer.end(), bots->begin(), bots->end());
    return static_cast<int>(bots->size());
}

void BotManager::BindAsMaster(UserId botId, UserId manager) {
    BindLocally(botId, manager);
    _networkChannel.SendEventToOther(EventCode::BotManager, OpCode::BindBot,
                                     NetworkBufferWriter::Payload(manager, botId.Id), true,
                                     {CachingBehaviour::ReplaceRoomCache, botId.Id});
}

void BotManager::UnbindAsMaster(UserId botId) {
    // A bot that is already gone is not announced again, so two requests to unbind the same one
    // lead to a single announcement.
    if (!UnbindLocally(botId)) return;
    // The op code and bot number match those of the cached bind in BindAsMaster, which is how this
    // removal finds it. The UnbindBot that follows is for the clients now in the room.
    _networkChannel.SendEventToOther(EventCode::BotManager, OpCode::BindBot, {}, true,
                                     {CachingBehaviour::RemoveRoomCache, botId.Id});
    _networkChannel.SendEventToOther(EventCode::BotManager, OpCode::UnbindBot, NetworkBufferWriter::Payload(botId.Id),
                                     true);
}

void BotManager::BindLocally(UserId botId, UserId manager) {
    if (HasBot(botId)) {
        SwitchManager(botId, manager);
    } else {
        CreateBotSession(botId, manager);
    }
}

bool BotManager::CreateBotSession(UserId botId, UserId manager) {
    if (!_botToManagers.TryAdd(botId, manager)) {
        DebugLog::WarningFormat(LogCtg::BotManager, "Can`t create local session for bot, id {0} already registered.",
                                botId);
        return false;
    }
    Utility::Collections::CollectionUtils::AddToCollection(_managerToBots, manager, botId);
    // Both tables are filled by now, so the listener and the event's handlers can already look up
    // the bot and its manager.
    _listener.OnBotSessionStart(botId);
    BotSessionCreated(botId, manager);
    return true;
}

bool BotManager::SwitchManager(UserId botId, UserId newManager) {
    UserId oldManager;
    // Binding to the same manager stops here; going on would move the bot to the end of that
    // manager's list and report a switch that did not happen.
    if (!TryGetBotManager(botId, oldManager) || oldManager == newManager) return false;
    Utility::Collections::CollectionUtils::RemoveAtCollection(_managerToBots, oldManager, botId, false);
    _botToManagers.Set(botId, newManager);
    Utility::Collections::CollectionUtils::AddToCollection(_managerToBots, newManager, botId);
    BotManagerSwitched(botId, oldManager, newManager);
    return true;
}

bool BotManager::UnbindLocally(UserId botId) {
    UserId manager;
    // The manager is taken out along with the entry because the list and the event below still
    // need it. Handlers then find HasBot false and learn the manager from the argument.
    if (!_botToManagers.TryGetAndRemove(botId, manager)) {
        DebugLog::WarningFormat(LogCtg::BotManager, "Can`t unbind bot({0}), session is not registered.", botId);
        return false;
    }
    Utility::Collections::CollectionUtils::RemoveAtCollection(_managerToBots, manager, botId, false);
    _listener.OnBotSessionEnd(botId);
    BotSessionClosed(botId, manager);
    return true;
}

void BotManager::OnReceived(std::optional<OpCode> opCode, MessagePack::Reader& reader, UserId) {
    if (opCode == OpCode::BindBot) {
        // Read into a variable first: C++ does not fix the order in which call arguments are
        // evaluated, and the manager precedes the bot in the payload.
        const auto manager = reader.Read<UserId>();
        BindLocally(ReadBot(reader), manager);
    } else if (opCode == OpCode::UnbindBot) {
        UnbindLocally(ReadBot(reader));
    } else if (opCode == OpCode::RequestBindBot) {
        const auto manager = reader.Read<UserId>();
        // A request takes the same path as the master's own call, so the client that asked gets
        // its answer as the ordinary announcement.
        BindAsMaster(ReadBot(reader), manager);
    } else if (opCode == OpCode::RequestUnbindBot) {
        UnbindAsMaster(ReadBot(reader));
    } else {
        DebugLog::Error(LogCtg::BotManager, "Invalid op code");
    }
}

}
