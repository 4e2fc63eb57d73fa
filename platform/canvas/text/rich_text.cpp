/*
 * Turns text with simple markup into a list of styled characters. The reader eats its input from
 * the front, alternating between tags, which change the current style, and runs of text, whose
 * characters each take a copy of that style. Sizes and tints are stacks, so closing one brings
 * back the one around it, while bold, italic, struck and underlined are depth counters. A tag that
 * is not understood stays in the text as it was written.
 */
#include "platform/canvas/text/rich_text.h"

#include <algorithm>
#include <charconv>

#include "platform/assets/registry.h"
#include "platform/base/text.h"

namespace Engine::RichText {
namespace {

constexpr std::string_view LiteralOpen = "<noparse>";
constexpr std::string_view LiteralClose = "</noparse>";
constexpr size_t LongestTag = 64;
constexpr float LargestSize = 1000;

std::optional<Color> FindColor(std::string_view value) {
    if (value.starts_with('#')) return Color::Parse(value);
    // Any value without a leading hash is read as content would be, and a failure there means that
    // it is no colour.
    try {
        return Read<Color>(Data().WithText(std::string(value)));
    } catch (const ContentError&) {
        return std::nullopt;
    }
}

class MarkupReader {
public:
    explicit MarkupReader(const Character& plain) : _plain(plain) {}

    std::vector<Character> Read(std::string_view text, bool markup) {
        _result.reserve(text.size());
        while (!text.empty()) {
            if (markup && text.front() == '<' && TakeTag(text)) continue;
            // The search starts at 1, so a "<" that began no tag is taken as text and the loop
            // moves on by at least one byte.
            TakeText(text, markup ? text.find('<', 1) : text.size());
        }
        // A member is not moved out by itself, and the reader serves for one text only.
        return std::move(_result);
    }

private:
    void Add(char32_t code) {
        if (code == U'\r') return;
        // Starts from the plain style and lets the innermost open size and tint replace its own.
        // The flags are only ever added, so a plain style that is italic stays so.
        Character& added = _result.emplace_back(_plain);
        added.Code = code == U'\t' ? U' ' : code;
        if (!_sizes.empty()) added.Size = _sizes.back();
        if (!_tints.empty()) added.Tint = _tints.back();
        if (_bold > 0) added.Face = Fonts::Face::Bold;
        added.Italic |= _italic > 0;
        added.Struck |= _struck > 0;
        added.Underlined |= _underlined > 0;
    }

    void TakeText(std::string_view& text, size_t length) {
        const std::string_view run = text.substr(0, length);
        for (const char32_t code : ToCodePoints(run)) Add(code);
        // The length may be npos for "up to the end", so the size of the run is what counts.
        text.remove_prefix(run.size());
    }

    bool TakeTag(std::string_view& text) {
        if (text.starts_with(LiteralOpen)) {
            TakeLiteral(text);
            return true;
        }
        // The closing bracket has to lie within the first 64 bytes, so a stray "<" does not search
        // a long text. The input is untouched unless the tag applies.
        const size_t end = text.substr(0, LongestTag).find('>');
        if (end == std::string_view::npos || !Apply(text.substr(1, end - 1))) return false;
        text.remove_prefix(end + 1);
        return true;
    }

    // Nothing inside is read as a tag. Without a closing tag the literal text runs to the end,
    // where the minimum leaves nothing to remove.
    void TakeLiteral(std::string_view& text) {
        text.remove_prefix(LiteralOpen.size());
        TakeText(text, text.find(LiteralClose));
        text.remove_prefix(std::min(text.size(), LiteralClose.size()));
    }

    bool Apply(std::string_view tag) {
        if (tag.starts_with('/')) return Close(tag.substr(1));
        if (tag.starts_with("color=")) return OpenTint(tag.substr(6));
        if (tag.starts_with("size=")) return OpenSize(tag.substr(5));
        if (tag.starts_with("icon=")) return AddIcon(tag.substr(5));
        if (tag == "br") {
            Add(U'\n');
            return true;
        }
        // Counting lets equal tags nest: after two bold openings and one closing the text is still
        // bold.
        int* depth = DepthOf(tag);
        if (depth) ++*depth;
        return depth != nullptr;
    }

    bool Close(std::string_view name) {
        if (name == "color" && !_tints.empty()) _tints.pop_back();
        if (name == "size" && !_sizes.empty()) _sizes.pop_back();
        int* depth = DepthOf(name);
        if (depth && *depth > 0) --*depth;
        // A known closing tag is swallowed even if nothing was open; an unknown one is shown as
        // text.
        return depth || name == "color" || name == "size";
    }

    int* DepthOf(std::string_view name) {
        if (name == "b") return &_bold;
        if (name == "i") return &_italic;
        if (name == "s") return &_struck;
        return name == "u" ? &_underlined : nullptr;
    }

    bool OpenTint(std::string_view value) {
        if (value.size() > 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        const std::optional<Color> tint = FindColor(value);
        if (tint) _tints.push_back(*tint);
        return tint.has_value();
    }

    bool OpenSize(std::string_view value) {
        const bool relative = value.ends_with('%');
        if (relative) value.remove_suffix(1);
        float number = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        // Number and value must end together, so "12px" is refused, and so are zero, negative
        // sizes and NaN.
        if (error != std::errc() || end != value.data() + value.size() || !(number > 0)) return false;
        // A percentage refers to the plain size and not to the enclosing one: with a plain size of
        // 20, 150% gives 30 at any depth.
        _sizes.push_back(std::min(relative ? _plain.Size * number / 100 : number, LargestSize));
        return true;
    }

    bool AddIcon(std::string_view name) {
        const std::optional<char32_t> icon = Fonts::FindIcon(name);
        if (!icon) return false;
        Add(*icon);
        // Set after Add, which may have chosen the bold face; size and tint stay those of the
        // surrounding text.
        _result.back().Face = Fonts::Face::Icons;
        return true;
    }

    Character _plain;
    std::vector<Character> _result;
    std::vector<Color> _tints;
    std::vector<float> _sizes;
    int _bold = 0, _italic = 0, _struck = 0, _underlined = 0;
};

}

std::vector<Character> Parse(std::string_view text, const Character& plain, bool markup) {
    return MarkupReader(plain).Read(text, markup);
}

// Each "<" is wrapped by itself, so that a closing tag inside the text cannot end the wrapping early.
std::string Escape(std::string_view text) {
    std::string escaped;
    for (const char byte : text) {
        // Both tests look at the original byte, so every "<" grows by the 9 bytes before it and
        // the 10 after it.
        if (byte == '<') escaped += LiteralOpen;
        escaped += byte;
        if (byte == '<') escaped += LiteralClose;
    }
    return escaped;
}

}
