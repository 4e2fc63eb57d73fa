/*
 * Turns values into JSON text, appended to one string, while a stack of open brackets decides
 * where commas, line breaks and indentation go. `WriteValue` walks a tree recursively. Before a
 * token is appended, `BeginValue` or `WritePropertyName` checks that it may stand there, and
 * `BeginElement` separates it from its predecessor. `_afterName` tells the next value that its
 * name has already done this. Strings are decoded as UTF-8 on the way, so malformed bytes come out
 * as escaped replacement characters.
 */
#include "platform/base/json/writer.h"

#include <charconv>
#include <cmath>

namespace Json {

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

// Takes one character off the front of the text; a byte that starts no valid sequence gives the replacement.
char32_t TakeCharacter(std::string_view& text) {
    // The text must not be empty. Just the lead byte is removed before the checks, so after a
    // malformed sequence reading resumes at the very next byte.
    const auto lead = static_cast<uint8_t>(text.front());
    text.remove_prefix(1);
    if (lead < 0x80) return lead;

    const size_t trailing = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    if (lead < 0xC0 || lead > 0xF4 || text.size() < trailing) return ReplacementCharacter;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three trailing
    // bytes. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
    char32_t character = lead & (0x3F >> trailing);
    for (const char byte : text.substr(0, trailing)) {
        if ((byte & 0xC0) != 0x80) return ReplacementCharacter;
        character = character << 6 | (byte & 0x3F);
    }
    // Indexed by the number of trailing bytes: the smallest character that needs that length. C0
    // 80 decodes to 0, below 0x80, and is refused as overlong.
    constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    const bool isSurrogate = character >= 0xD800 && character <= 0xDFFF;
    if (character < smallest[trailing] || character > 0x10FFFF || isSurrogate) return ReplacementCharacter;
    text.remove_prefix(trailing);
    return character;
}

void AppendEscape(std::string& text, char32_t character) {
    if (character > 0xFFFF) {
        AppendEscape(text, 0xD800 + ((character - 0x10000) >> 10));
        AppendEscape(text, 0xDC00 + (character & 0x3FF));
        return;
    }
    text += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) text += "0123456789abcdef"[character >> shift & 0xF];
}

const char* ShortEscape(char32_t character) {
    switch (character) {
        case '"': return "\\\"";
        case '\\': return "\\\\";
        case '\b': return "\\b";
        case '\f': return "\\f";
        case '\n': return "\\n";
        case '\r': return "\\r";
        case '\t': return "\\t";
        default: return nullptr;
    }
}

}

void Writer::WritePropertyName(std::string_view name) {
    if (_afterName || _levels.empty() || _levels.back().Opening != '{') throw Error("A name cannot be written here");
    BeginElement();
    AppendQuoted(name);
    _text += _style.Indented ? ": " : ":";
    _afterName = true;
}

void Writer::WriteValue(const Value& value) {
    if (value.IsArray()) {
        WriteStartArray();
        for (const Value& item : value.Items()) WriteValue(item);
        WriteEndArray();
        return;
    }
    if (value.IsObject()) {
        WriteStartObject();
        for (const Member& member : value.Members()) WriteMember(member.Name, member.Value);
        WriteEndObject();
        return;
    }

    // Comes after the container cases because `Open` calls it for them; calling it earlier would
    // separate them twice.
    BeginValue();
    switch (value.Type()) {
        case Kind::Boolean: _text += value.AsBool() ? "true" : "false"; break;
        case Kind::Integer: _text += std::to_string(value.AsInt64()); break;
        case Kind::Float: AppendNumber(value.AsDouble()); break;
        case Kind::String: AppendQuoted(value.AsString()); break;
        default: _text += "null"; break;
    }
}

void Writer::WriteMember(std::string_view name, const Value& value) {
    WritePropertyName(name);
    WriteValue(value);
}

void Writer::Open(char opening) {
    BeginValue();
    _text += opening;
    _levels.push_back({opening, false});
}

void Writer::Close(char opening, char closing) {
    if (_afterName || _levels.empty() || _levels.back().Opening != opening) throw Error("Nothing can be closed here");
    const bool hadContent = _levels.back().HasContent;
    _levels.pop_back();
    // The level is popped first, so the closing bracket lines up with the outer level. An empty
    // container stays on one line as {} or [].
    if (hadContent) NewLine();
    _text += closing;
}

void Writer::BeginValue() {
    // The flag is cleared whichever way this goes. A value after its name, or the first of the
    // document, needs no separator; otherwise it must be an array's item, so a second root value
    // throws.
    if (std::exchange(_afterName, false) || _text.empty()) return;
    if (_levels.empty() || _levels.back().Opening != '[') throw Error("A value cannot be written here");
    BeginElement();
}

void Writer::BeginElement() {
    if (std::exchange(_levels.back().HasContent, true)) _text += ',';
    NewLine();
}

void Writer::NewLine() {
    if (!_style.Indented) return;
    _text += '\n';
    _text.append(2 * _levels.size(), ' ');
}

void Writer::AppendNumber(double number) {
    if (std::isnan(number)) return AppendQuoted("NaN");
    if (std::isinf(number)) return AppendQuoted(number > 0 ? "Infinity" : "-Infinity");

    const double size = std::abs(number);
    // The bounds keep the fixed form within the buffer, where 1e300 would need 301 digits. 0.0001
    // stays plain, while 1e15 is written as 1e+15.
    const bool isPlain = size == 0 || (size >= 1e-4 && size < 1e15);
    const auto form = isPlain ? std::chars_format::fixed : std::chars_format::scientific;
    char buffer[40];
    const std::string_view digits(buffer, std::to_chars(buffer, buffer + sizeof buffer, number, form).ptr);
    _text += digits;
    // A whole number keeps its point, so that it is read back as a float.
    if (digits.find_first_of(".e") == std::string_view::npos) _text += ".0";
}

void Writer::AppendQuoted(std::string_view text) {
    _text += '"';
    while (!text.empty()) {
        const char* start = text.data();
        const char32_t character = TakeCharacter(text);
        if (const char* escape = ShortEscape(character)) {
            _text += escape;
        } else if (character < 0x20 || character == ReplacementCharacter ||
                   (character > 0x7F && _style.EscapeNonAscii)) {
            // A U+FFFD that the text really holds is escaped too, since `TakeCharacter` returns
            // the same value for a malformed byte.
            AppendEscape(_text, character);
        } else {
            // `text` now begins after the character, so this copies its original bytes, however
            // many there are.
            _text.append(start, text.data());
        }
    }
    _text += '"';
}

}
