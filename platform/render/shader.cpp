/*
 * Loads the shaders of the content folder and hands out numbers for property names. The first Find
 * reads the whole folder, and later calls search that same map, so pointers to shaders stay valid.
 * Building a Shader also registers the names of its default values through PropertyToId.
 */
#include "platform/render/shader.h"

#include <deque>
#include <map>

#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/loop.h"

namespace Engine {
namespace {

struct PropertyNames {
    std::map<std::string, PropertyId, std::less<>> Ids;
    // A deque does not move its strings when it grows at the end, so references from PropertyName
    // stay valid.
    std::deque<std::string> Names;
};

// Built on first use, so that static initialisers in other files can ask for ids in any order.
PropertyNames& KnownProperties() {
    static PropertyNames known;
    return known;
}

std::map<std::string, Shader, std::less<>> ReadAllShaders() {
    std::map<std::string, Shader, std::less<>> shaders;
    const std::string folder = ContentFolder() + "/shaders/";
    for (const std::string& file : ListFiles(folder)) {
        // Files under include/ are pieces for other shaders and need not name a shader themselves.
        if (!file.ends_with(".glsl") || file.starts_with("include/")) continue;
        ShaderSource source = ReadShaderSource(folder + file);
        // Copied before the source is moved away, as both the key and the error message need it.
        std::string name = source.Name;
        if (!shaders.try_emplace(name, std::move(source)).second) {
            throw InvalidDataError(folder + file + ": another shader is already named " + name);
        }
    }
    return shaders;
}

// Clears the values alone; ids already handed out keep their meaning.
const ResetHook resetShaderGlobals([] { Shader::Globals().Clear(); });

}

Shader::Shader(ShaderSource source) : _source(std::move(source)) {
    for (const auto& [name, value] : _source.Defaults) _defaults.SetVector(PropertyToId(name), value);
}

const Shader* Shader::Find(std::string_view name) {
    // If reading throws, the map stays uninitialised and the next call reads the folder again.
    static const auto shaders = ReadAllShaders();
    auto found = shaders.find(name);
    return found == shaders.end() ? nullptr : &found->second;
}

const Shader& Shader::Get(std::string_view name) {
    if (const Shader* shader = Find(name)) return *shader;
    throw KeyNotFoundError("No shader is named " + std::string(name));
}

PropertyId Shader::PropertyToId(std::string_view name) {
    PropertyNames& known = KnownProperties();
    if (auto found = known.Ids.find(name); found != known.Ids.end()) return found->second;
    known.Names.emplace_back(name);
    // The id is the count after adding: the first name gets 1 and sits at index 0, hence the `id -
    // 1` in PropertyName.
    return known.Ids[std::string(name)] = static_cast<PropertyId>(known.Names.size());
}

const std::string& Shader::PropertyName(PropertyId id) {
    // Id 0 wraps to a huge index, for which `at` throws.
    return KnownProperties().Names.at(static_cast<size_t>(id - 1));
}

PropertyBlock& Shader::Globals() {
    static PropertyBlock globals;
    return globals;
}

}
