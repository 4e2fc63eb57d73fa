/*
 * Loads the whole folder once, at construction, and keeps the order of the listing.
 */
#include "game/settings/data/resources_data_context.h"

#include "platform/assets/content.h"

namespace GameCore::DataContexts::ResourceManagement {

ResourcesDataContext::ResourcesDataContext() {
    Engine::Guarded([this] {
        for (const std::string& path : Engine::Content::List("Databases/")) {
            auto table = Engine::Content::LoadAsset(path).As<ResourcesSystem::IResourceData>();
            // An asset of the folder that is no table stops the loading at this point.
            if (!table) throw Engine::InvalidCastError(path + " is not a table");
            _tables.push_back(std::move(table));
        }
    });
}

}
