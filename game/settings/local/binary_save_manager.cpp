/*
 * Wraps the object's JSON in an envelope with its type name, compresses it and writes one file per
 * name. Read undoes these steps in reverse and hands out the data if the type name fits.
 */
#include "game/settings/local/binary_save_manager.h"

#include "platform/base/digest.h"
#include "platform/base/files.h"
#include "platform/base/tracked.h"

namespace GameCore::SaveSystem {
namespace {

std::string SavePath(const std::string& name) {
    using namespace std::string_view_literals;
    // The suffix `sv` keeps the zero character in the set; a plain literal would end before it.
    if (name.find_first_of("/\\\0"sv) != std::string::npos) {
        throw Engine::ArgumentError("The name of a save cannot hold a path separator.", "name");
    }
    return Engine::Profile::Folder() + "/" + name + ".txt";
}

}

void BinarySaveManager::Write(const std::string& name, const std::type_info& type, Json::Value data) {
    const Json::Value save = Json::Value::Object({{"Type", Engine::FullTypeName(type)}, {"Data", std::move(data)}});
    Engine::WriteFile(SavePath(name), Engine::AsText(Engine::Gzip(Engine::AsBytes(save.ToString()))));
}

std::optional<Json::Value> BinarySaveManager::Read(const std::string& name, const std::type_info& type) {
    const std::string path = SavePath(name);
    if (!Engine::FileExists(path)) return std::nullopt;
    const std::optional<std::string> file = Engine::ReadFile(path);
    // The file exists, so failing to read it is an error and not an absent save.
    if (!file) throw Engine::FileError("Could not read " + path);

    const Json::Value save = Json::Value::ParseObject(Engine::AsText(Engine::Gunzip(Engine::AsBytes(*file))));
    if (save.At("Type").AsString() != Engine::FullTypeName(type)) return std::nullopt;
    return save.At("Data");
}

}
