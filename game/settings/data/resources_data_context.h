// Hands out the keyed tables of the folder "Databases/" by type, so that no consumer names a file. A table is found by
// its own class and by each of its base classes up to Engine::Tracked, and lives for the run. Interfaces do not derive
// from Engine::Tracked, and no table is found by one: asking for the tables of `IResourceData` finds none.
#pragma once

#include <type_traits>
#include <vector>

#include "game/settings/data/resources_data_base.h"

namespace GameCore::DataContexts::ResourceManagement {

class IResourcesDataContext {
public:
    virtual ~IResourcesDataContext() = default;

    // The one table of the type; it is an error if there is none, or several.
    template <class T>
    T& GetData() const {
        T* value = nullptr;
        if (!TryGetData(value)) throw Engine::KeyNotFoundError("Not found data type");
        return *value;
    }

    template <class T>
    bool TryGetData(T*& value) const {
        const std::vector<T*> tables = GetDataSet<T>();
        if (tables.size() > 1)
            throw Engine::ArgumentError("Result not one try use GetDataSet method for this data type");
        value = tables.empty() ? nullptr : tables.front();
        return value != nullptr;
    }

    // In the order they were loaded; none for an interface.
    template <class T>
    std::vector<T*> GetDataSet() const {
        std::vector<T*> tables;
        if constexpr (std::is_base_of_v<Engine::Tracked, std::remove_cv_t<T>>) {
            for (const auto& table : Tables()) {
                if (T* match = dynamic_cast<T*>(table.Get())) tables.push_back(match);
            }
        }
        return tables;
    }

protected:
    virtual const std::vector<Engine::Ref<ResourcesSystem::IResourceData>>& Tables() const = 0;
};

class ResourcesDataContext final : public IResourcesDataContext {
public:
    // Loads every table. A failure is logged and ends the loading; the tables before it stay available.
    ResourcesDataContext();

protected:
    const std::vector<Engine::Ref<ResourcesSystem::IResourceData>>& Tables() const override { return _tables; }

private:
    std::vector<Engine::Ref<ResourcesSystem::IResourceData>> _tables;
};

}
