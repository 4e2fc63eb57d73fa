#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/maths.h"
#include "platform/canvas/text/font.h"

// The markup of labels: <b>, <i>, <s>, <u>, <color=#RRGGBB>, <color=accent>, <size=130%>, <size=24> and <noparse>,
// which nest and have closing tags, and <br> and <icon=star>, which have none. A "<" that starts none of these is
// shown.
namespace Engine::RichText {

struct Character {
    char32_t Code = 0;
    float Size = 0;
    std::optional<Color> Tint;
    Fonts::Face Face = Fonts::Face::Regular;
    bool Italic = false;
    bool Struck = false;
    bool Underlined = false;
};

// Every character starts out as `plain` is. With `markup` off, tags are text like any other.
std::vector<Character> Parse(std::string_view text, const Character& plain, bool markup);

// Makes text from outside, such as a player's name, safe to put among markup: it is shown exactly as it is.
std::string Escape(std::string_view text);

}
