// Stores a whole object under a name, as a file in the player's profile folder. The object is anything that
// platform/base/json/records.h can write; the file is that text and the object's type, compressed.
#pragma once

#include <optional>
#include <string>
#include <typeinfo>

#include "platform/base/json/records.h"

namespace GameCore::SaveSystem {

// A name with a path separator is refused.
class BinarySaveManager final {
public:
    // A failure passes on and leaves the previous save as it was.
    template <class T>
    void SaveData(const std::string& name, const T& data) const {
        Write(name, typeid(T), Json::ToValue(data));
    }

    // False when nothing, or an object of another type, was saved under the name. A damaged file throws.
    template <class T>
    bool LoadData(const std::string& name, T& data) const {
        const std::optional<Json::Value> stored = Read(name, typeid(T));
        data = stored ? Json::FromValue<T>(*stored) : T{};
        return stored.has_value();
    }

private:
    static void Write(const std::string& name, const std::type_info& type, Json::Value data);
    static std::optional<Json::Value> Read(const std::string& name, const std::type_info& type);
};

}
