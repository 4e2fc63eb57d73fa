// Which modes there are, and what a room's session needs to play one.
#pragma once

#include "game/gameplay/modes/configs/game_mode_info.h"
#include "game/gameplay/modes/controllers/i_game_controller.h"
#include "game/gameplay/modes/controllers/i_lobby_controller.h"
#include "game/settings/data/resources_data_context.h"
#include "platform/di/installer.h"

namespace GameCore::SessionModes::Lobby {
class LobbyControllerFactory;
}

namespace GameCore::SessionModes::Game {

class GameControllerFactory;

namespace Interfaces {

// The two lists leave out the developers' modes; the count and the look-ups do not. A mode lasts for the run.
class ISessionModeRegistry {
public:
    virtual ~ISessionModeRegistry() = default;

    // Runs parallel to Modes(): the key at an index belongs to the info at the same index.
    virtual const std::vector<std::string>& ModeKeys() const = 0;
    virtual const std::vector<const GameModeInfo*>& Modes() const = 0;
    // Not a bound for indexing the lists: with five modes, one of them for developers, this gives
    // 5 while ModeKeys() and Modes() hold 4.
    virtual int ModeCount() const = 0;
    // Returns false and sets `info` to null when the key is unknown.
    virtual bool TryGetModeInfo(const std::string& modeKey, const GameModeInfo*& info) const = 0;
    // For keys known to exist: a reference cannot report a missing mode, while TryGetModeInfo and
    // HasMode can.
    virtual const GameModeInfo& GetModeInfo(const std::string& modeKey) const = 0;
    virtual bool HasMode(const std::string& modeKey) const = 0;
};

}

}

namespace GameCore::SessionModes::Implementation {

// The project's registry, which does the real work. It filters the developers' modes once, in the
// constructor, and asks the data itself for everything else.
class SessionModeRegistry final : public SessionModes::Game::Interfaces::ISessionModeRegistry {
public:
    explicit SessionModeRegistry(DataContexts::ResourceManagement::IResourcesDataContext& resourcesDataContext);

    const std::vector<std::string>& ModeKeys() const override { return _keys; }
    const std::vector<const GameModeInfo*>& Modes() const override { return _infos; }
    int ModeCount() const override { return _gameModesData->Count(); }
    bool TryGetModeInfo(const std::string& modeKey, const GameModeInfo*& info) const override;
    const GameModeInfo& GetModeInfo(const std::string& modeKey) const override { return (*_gameModesData)[modeKey]; }
    bool HasMode(const std::string& modeKey) const override { return _gameModesData->ContainsKey(modeKey); }

private:
    // Must be held as long as the registry lives, since `_infos` points into it.
    Engine::Ref<GameModeData> _gameModesData;
    // Filled in the constructor and not changed afterwards, so the references given out by
    // ModeKeys() and Modes() stay valid as long as the registry.
    std::vector<std::string> _keys;
    std::vector<const GameModeInfo*> _infos;
};

// A session's registry: the project's, together with the making of controllers.
class SessionModeFactories final : public SessionModes::Game::Interfaces::ISessionModeRegistry {
public:
    // `registry` must be another object than this one. Every look-up is passed straight on to it,
    // so a registry that led back here would recurse without end.
    SessionModeFactories(ISessionModeRegistry& registry,
                         SessionModes::Lobby::LobbyControllerFactory& lobbyControllerFactory,
                         SessionModes::Game::GameControllerFactory& gameControllerFactory)
        : _registry(registry),
          _lobbyControllerFactory(lobbyControllerFactory),
          _gameControllerFactory(gameControllerFactory) {}

    const std::vector<std::string>& ModeKeys() const override { return _registry.ModeKeys(); }
    const std::vector<const GameModeInfo*>& Modes() const override { return _registry.Modes(); }
    int ModeCount() const override { return _registry.ModeCount(); }
    bool TryGetModeInfo(const std::string& modeKey, const GameModeInfo*& info) const override {
        return _registry.TryGetModeInfo(modeKey, info);
    }
    const GameModeInfo& GetModeInfo(const std::string& modeKey) const override {
        return _registry.GetModeInfo(modeKey);
    }
    bool HasMode(const std::string& modeKey) const override { return _registry.HasMode(modeKey); }

    // Not part of ISessionModeRegistry: callers need the concrete type to make controllers.
    std::shared_ptr<SessionModes::Game::Interfaces::IGameController> CreateGameController(
        const SessionModes::Game::Interfaces::IGameConfig& config);
    std::shared_ptr<SessionModes::Lobby::Interfaces::ILobbyController> CreateLobbyController(
        const SessionModes::Lobby::Interfaces::ILobbyConfig& config);

private:
    // None of the three is owned; the registry comes from the parent container and has to outlive
    // the session.
    ISessionModeRegistry& _registry;
    // This type and the game factory are only declared in this header, so the calls to them have
    // to stay in the source file.
    SessionModes::Lobby::LobbyControllerFactory& _lobbyControllerFactory;
    SessionModes::Game::GameControllerFactory& _gameControllerFactory;
};

// For a session's container.
class SessionModeInstaller final : public Di::Installer {
public:
    // Needs a container with a parent that can resolve ISessionModeRegistry; the wrapped registry
    // is taken from there.
    void InstallBindings(Di::Container& container) override;
};

}
