// The title data "Project", and the manager that loads its providers during sign-in.
#pragma once

#include "game/settings/data/database/database_managers.h"

namespace GameCore::DatabaseSystem {

// Tells its base which key to read and where from: the title data, which is the same for all
// players.
class ProjectVersionDatabase final : public ParentCommonDataBase {
public:
    explicit ProjectVersionDatabase(SaveSystem::IUserDataSystem& userDataSystem) : _userDataSystem(userDataSystem) {}

    std::string RemoteKey() const override { return "Project"; }

private:
    void OnLoadRequest(TextCallback action, Engine::Callback<> fallback, bool useCache) override {
        _userDataSystem.LoadCommonData(RemoteKey(), std::move(action), std::move(fallback), useCache);
    }

    // Not owned: the store has to outlive this database.
    SaveSystem::IUserDataSystem& _userDataSystem;
};

// Adds no behaviour of its own; the template arguments limit its content to
// IProjectDataBaseProvider, which ProjectVersionProvider implements.
class ProjectInfoDatabaseManager final
    : public CommonDatabaseManagerBase<ProjectVersionDatabase, IProjectDataBaseProvider> {
public:
    ProjectInfoDatabaseManager(ProjectVersionDatabase& database, std::vector<IProjectDataBaseProvider*> content)
        : DatabaseManagerBase(database, std::move(content)) {}
};

}
