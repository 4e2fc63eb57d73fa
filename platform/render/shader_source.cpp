#include "platform/render/shader_source.h"

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <optional>
#include <sstream>

#include "platform/base/errors.h"

namespace Engine {
namespace {

class ShaderReader {
public:
    ShaderSource Read(const std::filesystem::path& file) {
        _includes = file.parent_path() / "include";
        Append(file, 0);
        if (_source.Name.empty())
            throw InvalidDataError(file.string() + ": no \"#pragma shader\" line names the shader");
        _source.Depth = _depth.value_or(_source.Blend == BlendMode::Off ? DepthMode::Write : DepthMode::Test);
        return std::move(_source);
    }

private:
    // The main file is level 0, so level 8 still opens and level 9 fails. This also ends files
    // that include each other.
    static constexpr int MaxNesting = 8;

    void Append(const std::filesystem::path& file, int nesting) {
        std::ifstream stream(file);
        // `_place` still names the line with the `#include` here, so the error points there; for
        // the main file it is empty.
        if (!stream || nesting > MaxNesting) throw InvalidDataError(_place + "cannot include " + file.string());
        std::string line;
        for (int number = 1; std::getline(stream, line); ++number) {
            _place = file.string() + ":" + std::to_string(number) + ": ";
            std::istringstream words(line);
            std::string directive;
            words >> directive;
            if (std::string name; directive == "#include" && words >> std::quoted(name)) {
                // Nested includes are also looked for in the main file's include folder, not
                // beside the file that asks.
                Append(_includes / name, nesting + 1);
            } else if (directive == "#pragma") {
                ReadPragma(words);
            } else {
                _source.Text += line + '\n';
            }
        }
    }

    void ReadPragma(std::istream& words) {
        std::string key, value;
        words >> key >> value;
        if (key == "shader") {
            _source.Name = value;
        } else if (key == "pass") {
            _source.Pass = value;
        } else if (key == "queue") {
            // The word's position becomes the enum value, so these lists must keep the enum's
            // order: "decal" is index 1, RenderQueue::Decal.
            _source.Queue = Choose<RenderQueue>(value, {"opaque", "decal", "transparent"});
        } else if (key == "blend") {
            _source.Blend = Choose<BlendMode>(value, {"off", "alpha", "additive", "premultiplied"});
        } else if (key == "cull") {
            _source.Cull = Choose<CullMode>(value, {"back", "front", "off"});
        } else if (key == "depth") {
            _depth = Choose<DepthMode>(value, {"write", "test", "off"});
        } else if (key == "overlap") {
            // Index 0 turns into false and 1 into true, so "off" has to come first.
            _source.Overlaps = Choose<bool>(value, {"off", "on"});
        } else if (key == "default") {
            glm::vec4 numbers{};
            // Numbers left out stay zero: "1 0.5" gives (1, 0.5, 0, 0). When a name is repeated,
            // Shader's constructor lets the last one win.
            words >> numbers.x >> numbers.y >> numbers.z >> numbers.w;
            _source.Defaults.emplace_back(value, numbers);
        } else {
            throw InvalidDataError(_place + "unknown pragma \"" + key + "\"");
        }
    }

    template <class Choice>
    Choice Choose(const std::string& word, std::initializer_list<const char*> words) const {
        int index = 0;
        for (const char* candidate : words) {
            if (word == candidate) return static_cast<Choice>(index);
            ++index;
        }
        throw InvalidDataError(_place + "unknown value \"" + word + "\"");
    }

    ShaderSource _source;
    std::optional<DepthMode> _depth;
    std::filesystem::path _includes;
    std::string _place;
};

}

ShaderSource ReadShaderSource(const std::string& file) { return ShaderReader().Read(file); }

}
