// A forward-only reader that stands on one token at a time. Unlike the tree, it shows every member in document
// order, repeated names included.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/json/value.h"

namespace Json {

enum class Token : uint8_t {
    None,
    StartObject,
    StartArray,
    PropertyName,
    Integer,
    Float,
    String,
    Boolean,
    Null,
    EndObject,
    EndArray
};

std::string_view ToString(Token token);

class Reader {
public:
    static constexpr int MaxDepth = 64;

    // Stands before the first token. A fault in the text is thrown by the Read that reaches it.
    explicit Reader(std::string_view text);
    static Reader Over(const Json::Value& document);

    // False at the end of the document.
    bool Read();
    // On a name or an opening token, moves to the last token of that value; elsewhere stays.
    void Skip();

    Token TokenType() const;
    // The name or scalar under the reader; null on any other token.
    const Json::Value& Value() const;
    // How many containers enclose the token.
    int Depth() const;
    // Where the token is, as "items[2].name".
    std::string Path() const;

    // Read, then give the scalar there, or nothing for null and for the end of an array.
    std::optional<std::string> ReadAsString();

    // The whole value under the reader (after a name: its value), leaving the reader on its last token.
    Json::Value ReadValue();

    // Walks the object under the reader: `visit(name)` is called with the reader on the first token of each
    // member's value, and what it leaves unread is skipped. Ends on the closing token.
    template <class Visit>
    void ForEachMember(Visit visit) {
        Enter(Token::StartObject);
        while (Read() && TokenType() == Token::PropertyName) {
            const std::string& name = Value().AsString();
            Read();
            const size_t start = _position;
            visit(name);
            FinishValue(start);
        }
    }

    // The same for the items of an array, calling `visit()`.
    template <class Visit>
    void ForEachItem(Visit visit) {
        Enter(Token::StartArray);
        while (Read() && TokenType() != Token::EndArray) {
            const size_t start = _position;
            visit();
            FinishValue(start);
        }
    }

private:
    struct Entry {
        Token Type;
        int Depth;
        Json::Value Value;
    };
    class Tokenizer;

    Reader();
    void Append(const Json::Value& value, int depth);
    void MoveToValue();
    void Enter(Token opening);
    void FinishValue(size_t start);
    const Json::Value* ReadScalar();

    // The first entry is the place before the document.
    std::vector<Entry> _entries;
    size_t _position = 0;
    bool _ended = false;
    std::string _fault;
};

}
