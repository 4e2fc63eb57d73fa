#pragma once

#include <string>
#include <string_view>

#include "platform/render/device_copy.h"
#include "platform/render/property_block.h"
#include "platform/render/shader_source.h"

namespace Engine {

// How a surface is drawn: a file of content/shaders, known by the name it gives itself. Shaders live for the run.
class Shader {
public:
    explicit Shader(ShaderSource source);

    // Null when no file has that name.
    static const Shader* Find(std::string_view name);

    // The same, but a missing shader is an error.
    static const Shader& Get(std::string_view name);

    // The same name gives the same id for the whole run. Safe to call while statics are initialised.
    static PropertyId PropertyToId(std::string_view name);
    static const std::string& PropertyName(PropertyId id);

    // What every shader reads where neither renderer nor material has a value.
    static PropertyBlock& Globals();

    const std::string& Name() const { return _source.Name; }
    const ShaderSource& Source() const { return _source; }
    const PropertyBlock& Defaults() const { return _defaults; }

    mutable DeviceSlot OnDevice;

private:
    ShaderSource _source;
    PropertyBlock _defaults;
};

}
