/*
 * Checks how marked-up text turns into characters with their own size, tint and face, and how a
 * layout breaks those characters into lines. Both helpers parse with tags on and a base size of
 * 20.
 */
#include <gtest/gtest.h>

#include "platform/base/text.h"
#include "platform/canvas/text/text_layout.h"

namespace Engine {
namespace {

std::vector<RichText::Character> Parsed(std::string_view text) { return RichText::Parse(text, {.Size = 20}, true); }

// Joins the characters left after parsing, so markup that was understood vanishes and markup that
// was not stays readable.
std::string VisibleText(std::string_view text) {
    std::u32string points;
    for (const RichText::Character& character : Parsed(text)) points += character.Code;
    return FromCodePoints(points);
}

}

TEST(RichText, TagsNest) {
    const auto text = Parsed("<color=#ff0000>a<size=130%><color=#00FF00><b>é</b></color>c</size></color>d");
    ASSERT_EQ(text.size(), 4u);
    EXPECT_EQ(text[1].Tint, Color::Green());
    EXPECT_EQ(text[1].Face, Fonts::Face::Bold);
    EXPECT_EQ(text[2].Tint, Color::Red());
    // The percentage applies to the base size: 130% of 20 is 26.
    EXPECT_FLOAT_EQ(text[2].Size, 26);
    EXPECT_FALSE(text[3].Tint);
    EXPECT_EQ(text[3].Size, 20);
}

TEST(RichText, WhatIsNoTagIsShown) {
    for (const char* text : {"+<0.001%", ">>", "<", "a<b", "<size=x>", "<size=-5>", "<color=#12>", "<what>"}) {
        EXPECT_EQ(VisibleText(text), text);
    }
}

TEST(RichText, EscapedTextCannotOpenATag) {
    for (const char* name : {"<b>x", "</noparse><size=900>y", "<noparse>"}) {
        // The outer tag must still close properly, so the escaped name may not swallow what
        // follows it.
        EXPECT_EQ(VisibleText("<s>" + RichText::Escape(name) + "</s>"), name);
    }
}

TEST(TextLayout, WrapsAtSpacesThenInsideWordsAndEndsInAnEllipsis) {
    // Room for four letters and a space.
    const float width = TextLayout(Parsed("mmm m"), {20}).Size().x;
    TextLayout text(Parsed("mmm mm mmmmmm"), {20, width});
    std::vector<size_t> starts;
    for (const TextLayout::Line& line : text.Lines()) starts.push_back(line.First);
    // "mmm mm" is too wide, so a break comes at the space. The six-letter word fits no line and is
    // split after four letters, at 7 + 4 = 11.
    EXPECT_EQ(starts, (std::vector<size_t>{0, 4, 7, 11}));

    text.Truncate({width, 50});
    ASSERT_EQ(text.Lines().size(), 2u);
    EXPECT_EQ(text.Characters()[text.Lines()[1].End - 1].Character.Code, U'\u2026');
}

}
