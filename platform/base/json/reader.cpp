/*
 * Turns a JSON text or an existing tree into a flat list of tokens, over which the reader moves a
 * position forwards. A text is parsed completely in the constructor: the Tokenizer receives the
 * parser's events and stores them, and a false answer stops the parse. A fault is only noted then,
 * and Read throws it once the tokens before it are used up. ReadValue and the member and item
 * walks are built on Read and FinishValue, which rely on an opening token and its closing token
 * having the same depth.
 */
#include "platform/base/json/reader.h"

#include <nlohmann/json.hpp>
#include <unordered_map>

namespace Json {

namespace {

bool Opens(Token token) { return token == Token::StartObject || token == Token::StartArray; }
bool Closes(Token token) { return token == Token::EndObject || token == Token::EndArray; }

}

std::string_view ToString(Token token) {
    // Indexed by the token's number, so the names must keep the order of the Token enumeration.
    constexpr std::string_view names[] = {"None",   "StartObject", "StartArray", "PropertyName", "Integer", "Float",
                                          "String", "Boolean",     "Null",       "EndObject",    "EndArray"};
    return names[static_cast<size_t>(token)];
}

// Collects the parser's events; the method names are the parser's.
class Reader::Tokenizer {
public:
    explicit Tokenizer(Reader& reader) : _reader(reader) {}

    bool null() { return Add(Token::Null, {}); }
    bool boolean(bool value) { return Add(Token::Boolean, value); }
    bool number_integer(int64_t value) { return Add(Token::Integer, value); }
    bool number_unsigned(uint64_t value) {
        // Integers above INT64_MAX do not fit the signed type and are kept as floats, which may
        // lose their last digits.
        return value <= INT64_MAX ? Add(Token::Integer, value) : Add(Token::Float, static_cast<double>(value));
    }
    bool number_float(double value, const std::string&) { return Add(Token::Float, value); }
    bool string(std::string& value) { return Add(Token::String, std::move(value)); }
    bool binary(nlohmann::json::binary_t&) { return false; }
    bool key(std::string& name) { return Add(Token::PropertyName, std::move(name)); }
    bool start_object(size_t) { return Open(Token::StartObject); }
    bool end_object() { return Close(Token::EndObject); }
    bool start_array(size_t) { return Open(Token::StartArray); }
    bool end_array() { return Close(Token::EndArray); }

    // The parser's own message quotes the text, which may hold a secret.
    bool parse_error(size_t position, const std::string&, const std::exception&) {
        _reader._fault = "Malformed JSON at position " + std::to_string(position);
        return false;
    }

private:
    bool Add(Token type, Json::Value value) {
        _reader._entries.push_back({type, _depth, std::move(value)});
        return true;
    }

    bool Open(Token type) {
        // Tested before the token is stored: 64 containers may be open at once, and the next one
        // is a fault. For parsed text this also bounds the recursion of ReadValue.
        if (_depth == MaxDepth) {
            _reader._fault = "JSON is nested deeper than " + std::to_string(MaxDepth) + " levels";
            return false;
        }
        Add(type, {});
        ++_depth;
        return true;
    }

    bool Close(Token type) {
        // The depth drops before the token is added, so that the closing token gets the depth of
        // its opening one.
        --_depth;
        return Add(type, {});
    }

    Reader& _reader;
    int _depth = 0;
};

// The None entry also answers for the place after the end, where TokenType and Value go back to
// it.
Reader::Reader() : _entries{{Token::None, 0, {}}} {}

Reader::Reader(std::string_view text) : Reader() {
    Tokenizer tokenizer(*this);
    nlohmann::json::sax_parse(text, &tokenizer);
}

Reader Reader::Over(const Json::Value& document) {
    Reader reader;
    reader.Append(document, 0);
    return reader;
}

// Produces the same tokens and depths as the Tokenizer would, so the other methods need not know
// where the entries came from.
void Reader::Append(const Json::Value& value, int depth) {
    // Indexed by the value's type, so this order must match that of the scalar types in
    // Json::Value.
    constexpr Token scalars[] = {Token::Null, Token::Boolean, Token::Integer, Token::Float, Token::String};
    if (value.IsArray()) {
        _entries.push_back({Token::StartArray, depth, {}});
        for (const Json::Value& item : value.Items()) Append(item, depth + 1);
        _entries.push_back({Token::EndArray, depth, {}});
    } else if (value.IsObject()) {
        _entries.push_back({Token::StartObject, depth, {}});
        for (const Member& member : value.Members()) {
            _entries.push_back({Token::PropertyName, depth + 1, member.Name});
            Append(member.Value, depth + 1);
        }
        _entries.push_back({Token::EndObject, depth, {}});
    } else {
        _entries.push_back({scalars[static_cast<size_t>(value.Type())], depth, value});
    }
}

bool Reader::Read() {
    if (_position + 1 < _entries.size()) {
        ++_position;
        return true;
    }
    if (!_fault.empty()) throw Error(_fault + ", path '" + Path() + "'");
    // The position stays on the last token, so Depth and Path still describe that one while
    // TokenType says None.
    _ended = true;
    return false;
}

void Reader::Skip() {
    if (TokenType() == Token::PropertyName) Read();
    FinishValue(_position);
}

// `start` is the index of a value's first token. The reader may stand there, deeper inside or
// already on the closing token; it moves on to the closing token of the same depth. A visitor must
// not read past its value, or this would run on to a later closing token.
void Reader::FinishValue(size_t start) {
    const Entry& first = _entries[start];
    if (!Opens(first.Type)) return;
    while (!(Closes(TokenType()) && Depth() == first.Depth) && Read()) {
    }
}

Token Reader::TokenType() const { return _entries[_ended ? 0 : _position].Type; }

const Value& Reader::Value() const { return _entries[_ended ? 0 : _position].Value; }

int Reader::Depth() const { return _entries[_position].Depth; }

// Replays all tokens up to the position, with one step for each container still open. The cost
// grows with the position, which suits error messages better than inner loops.
std::string Reader::Path() const {
    struct Step {
        bool InArray;
        int Index = -1;
        const std::string* Name = nullptr;
    };
    std::vector<Step> steps;
    for (size_t i = 1; i <= _position; ++i) {
        const Entry& entry = _entries[i];
        if (Closes(entry.Type)) {
            steps.pop_back();
            continue;
        }
        if (entry.Type == Token::PropertyName) steps.back().Name = &entry.Value.AsString();
        // Each value directly in an array raises that array's index, and a container does so
        // before its own step is pushed. In {"items":[1,2,{"name":3}]} the index goes to 0, 1 and
        // 2, and the 3 is at "items[2].name".
        if (!steps.empty() && steps.back().InArray) ++steps.back().Index;
        if (Opens(entry.Type)) steps.push_back({entry.Type == Token::StartArray});
    }

    std::string path;
    for (const Step& step : steps) {
        if (step.Index >= 0) path += "[" + std::to_string(step.Index) + "]";
        if (step.Name) path += (path.empty() ? "" : ".") + *step.Name;
    }
    return path;
}

const Value* Reader::ReadScalar() {
    if (!Read() || TokenType() == Token::Null || TokenType() == Token::EndArray) return nullptr;
    // Brackets carry a null value, which tells them from scalars here; a name carries a string and
    // needs its own test.
    if (Value().IsNull() || TokenType() == Token::PropertyName) {
        throw Error("Unexpected token " + std::string(ToString(TokenType())) + ", path '" + Path() + "'");
    }
    return &Value();
}

std::optional<std::string> Reader::ReadAsString() {
    const Json::Value* value = ReadScalar();
    return value ? std::optional(value->AsText()) : std::nullopt;
}

void Reader::MoveToValue() {
    if (TokenType() == Token::None || TokenType() == Token::PropertyName) Read();
    // None at this point means that the document has no further value; a closing token means that
    // the container has none left.
    if (TokenType() == Token::None || Closes(TokenType())) throw Error("Expected a value, path '" + Path() + "'");
}

void Reader::Enter(Token opening) {
    MoveToValue();
    if (TokenType() == opening) return;
    throw Error("Expected " + std::string(ToString(opening)) + " but found " + std::string(ToString(TokenType())) +
                ", path '" + Path() + "'");
}

Value Reader::ReadValue() {
    MoveToValue();
    if (TokenType() == Token::StartArray) {
        Json::Value array = Json::Value::Array();
        ForEachItem([&] { array.Add(ReadValue()); });
        return array;
    }
    if (TokenType() != Token::StartObject) return Value();

    // The index keeps a hostile object of very many members from taking quadratic time.
    std::unordered_map<std::string_view, size_t> places;
    Json::Value object = Json::Value::Object();
    ForEachMember([&](const std::string& name) {
        // The keys are views of names held in the reader's entries, so they stay valid while the
        // object's members grow. A repeated name keeps its first place and takes the last value:
        // {"a":1,"b":2,"a":3} becomes a = 3, b = 2.
        const auto [place, isNew] = places.try_emplace(name, object.Size());
        if (isNew) object.Members().push_back({name, {}});
        object.Members()[place->second].Value = ReadValue();
    });
    return object;
}

}
