// Writes JSON text token by token, placing the commas and the indentation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/json/value.h"

namespace Json {

// A token that cannot stand where it is written throws.
class Writer {
public:
    explicit Writer(Style style = {}) : _style(style) {}

    void WriteStartObject() { Open('{'); }
    void WriteEndObject() { Close('{', '}'); }
    void WriteStartArray() { Open('['); }
    void WriteEndArray() { Close('[', ']'); }
    void WritePropertyName(std::string_view name);
    // A scalar or a whole tree. NaN and the infinities, which JSON lacks, are written as text.
    void WriteValue(const Value& value);
    void WriteMember(std::string_view name, const Value& value);

    const std::string& Text() const { return _text; }

private:
    struct Level {
        char Opening;
        bool HasContent;
    };

    void Open(char opening);
    void Close(char opening, char closing);
    void BeginValue();
    void BeginElement();
    void NewLine();
    void AppendNumber(double number);
    void AppendQuoted(std::string_view text);

    Style _style;
    std::string _text;
    std::vector<Level> _levels;
    bool _afterName = false;
};

}
