/*
 * Turns YAML text into a tree of Data values, which remember their key, file and line after the
 * parser's nodes are gone. Parse hands the root to DataBuilder, which copies the nodes
 * recursively. The typed readers check a value as they read it and report through Fail, which
 * throws a ContentError naming the place. Set, Append, Take and Merge change a tree in place,
 * which is how descriptions are combined.
 */
#include "platform/assets/data.h"

#include <yaml-cpp/yaml.h>

#include "platform/base/format.h"
#include "platform/base/text.h"

namespace Engine {

class DataBuilder {
public:
    explicit DataBuilder(const std::string& file) : _file(std::make_shared<const std::string>(file)) {}

    Data Build(const YAML::Node& node, int line, int depth = 0) const {
        Data data;
        data._file = _file;
        data._line = line;
        // Checked before the children are visited, so it bounds the recursion: the root has depth
        // 0, depth 128 still passes and 129 fails.
        if (depth > DeepestNesting) data.Fail("the values are nested too deeply");

        if (node.IsScalar()) {
            data._kind = Data::Kind::Scalar;
            data._text = node.Scalar();
        } else if (node.IsSequence()) {
            data._kind = Data::Kind::List;
            for (const YAML::Node& item : node) data._contents.push_back(Build(item, item.Mark().line + 1, depth + 1));
        } else if (node.IsMap()) {
            // The kind must be set before the loop, because Find returns null for a value that is
            // not a map and repeated keys would go unnoticed.
            data._kind = Data::Kind::Map;
            for (const auto& entry : node) {
                // The parser counts lines from 0. A member takes the line of its key, since a
                // nested value may begin further down.
                Data member = Build(entry.second, entry.first.Mark().line + 1, depth + 1);
                if (!entry.first.IsScalar()) member.Fail("a key must be plain text (quote values that start with '{')");
                member._key = entry.first.Scalar();
                if (data.Find(member._key)) member.Fail("the key '" + member._key + "' is given twice");
                data._contents.push_back(std::move(member));
            }
        }
        return data;
    }

private:
    static constexpr int DeepestNesting = 128;

    std::shared_ptr<const std::string> _file;
};

Data Data::Parse(std::string_view yaml, const std::string& file) {
    try {
        return DataBuilder(file).Build(YAML::Load(std::string(yaml)), 1);
    } catch (const YAML::Exception& error) {
        throw ContentError(Format("{0}:{1}: {2}", file, error.mark.line + 1, error.msg));
    }
}

const std::string& Data::Text() const {
    // A null passes and reads as empty text.
    if (IsList() || IsMap()) Fail("expected a single value");
    return _text;
}

bool Data::Bool() const {
    // Text comes first for its check of the kind; after it _text can be read directly.
    if (Text() != "true" && _text != "false") Fail("expected true or false, not '" + _text + "'");
    return _text == "true";
}

int64_t Data::Integer() const {
    // "0x1F" loses its prefix and is read in base 16 as 31; other text is read as decimal.
    const auto value =
        Text().starts_with("0x") ? ParseInteger<int64_t>(_text.substr(2), 16) : ParseInteger<int64_t>(_text);
    if (!value) Fail("expected a whole number, not '" + _text + "'");
    return *value;
}

double Data::Number() const {
    const auto value = ParseDouble(Text());
    if (!value) Fail("expected a number, not '" + _text + "'");
    return *value;
}

float Data::Float() const {
    const auto value = ParseFloat(Text());
    if (!value) Fail("expected a number, not '" + _text + "'");
    return *value;
}

const std::vector<Data>& Data::Items() const {
    // A null counts as an empty list, so a key with nothing after it can be looped over.
    if (!IsList() && !IsNull()) Fail("expected a list");
    return _contents;
}

const std::vector<Data>& Data::Members() const {
    if (!IsMap() && !IsNull()) Fail("expected a map");
    return _contents;
}

const Data* Data::Find(std::string_view key) const {
    if (!IsMap()) return nullptr;
    const auto member = std::ranges::find(_contents, key, &Data::_key);
    return member == _contents.end() ? nullptr : &*member;
}

const Data& Data::Get(std::string_view key) const {
    const Data* member = Find(key);
    if (!member) Fail("'" + std::string(key) + "' is missing");
    return *member;
}

const std::string& Data::File() const {
    static const std::string nowhere = "(no file)";
    return _file ? *_file : nowhere;
}

void Data::Fail(std::string_view problem) const { throw ContentError(Format("{0}:{1}: {2}", File(), _line, problem)); }

// The new scalar keeps the key and the place of the old value, so later errors still point to the
// source line.
Data Data::WithText(std::string text) const {
    Data scalar;
    scalar._kind = Kind::Scalar;
    scalar._line = _line;
    scalar._file = _file;
    scalar._key = _key;
    scalar._text = std::move(text);
    return scalar;
}

void Data::Set(std::string key, Data value) {
    // Called for its check alone: a scalar or list fails here, while a null goes on to become a
    // map.
    Members();
    _kind = Kind::Map;
    value._key = std::move(key);
    // A replaced member keeps its position, so the order of the keys holds.
    if (Data* member = Find(value._key))
        *member = std::move(value);
    else
        _contents.push_back(std::move(value));
}

void Data::Append(Data value) {
    Items();
    _kind = Kind::List;
    _contents.push_back(std::move(value));
}

Data Data::Take(std::string_view key) {
    Data* member = Find(key);
    if (!member) return {};
    // Moved out before the erase, which destroys the element and shifts the later ones into its
    // place.
    Data taken = std::move(*member);
    _contents.erase(_contents.begin() + (member - _contents.data()));
    return taken;
}

void Data::Merge(const Data& overrides) {
    for (const Data& member : overrides.Members()) {
        Data* own = Find(member._key);
        // Only two maps are merged member by member; otherwise the override replaces the value
        // whole, lists included. Merging {a: {y: 3}} into {a: {x: 1, y: 2}} gives {a: {x: 1, y:
        // 3}}.
        if (own && own->IsMap() && member.IsMap())
            own->Merge(member);
        else
            Set(member._key, member);
    }
}

}
