/*
 * Checks JSON text on its way in and out: parsed into Value trees, walked token by token with
 * Reader, written with Writer, and turned into records and back. Most expectations compare whole
 * texts, so the order of members, the form of numbers and the escapes all count. Prize is the
 * record that the last two tests read leniently and strictly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/base/json/reader.h"
#include "platform/base/json/records.h"
#include "platform/base/json/writer.h"

namespace Json {
namespace {

// One byte wide, so 255 is the largest number it holds; the reading test relies on this when it
// feeds 256.
enum class Rarity : uint8_t { Common, Rare };

struct Prize {
    // Not zero, so that a member missing from the text, which keeps 7, can be told from one that
    // was reset.
    int Amount = 7;
    float Weight = 0;
    Rarity Grade = Rarity::Common;
    std::optional<std::string> Item;
    std::map<int, std::vector<std::string>> Tags;

    // The order of these calls is the order in which members are written. Each field goes in by
    // reference, so one list serves both reading and writing.
    void JsonFields(auto& field) {
        field("Amount", Amount);
        field("Weight", Weight);
        field("Grade", Grade);
        field("Item", Item);
        field("Tags", Tags);
    }
};

// "z" stands before "a" so that sorting would show, and 2.0 must not shrink to 2.
constexpr std::string_view Sample = R"({"z":[1,2.0,{"k":null}],"a":"x\n\"é","t":true,"e":{}})";

TEST(JsonValue, TextSurvivesARoundTripInOrder) { EXPECT_EQ(Value::Parse(Sample).ToString(), Sample); }

TEST(JsonValue, EveryTruncationAndExcessIsATypedError) {
    // The outer brace closes only at the last byte, so every shorter piece is incomplete, from the
    // empty text to one cut inside the two bytes of é.
    for (size_t length = 0; length < Sample.size(); ++length) {
        EXPECT_THROW(Value::Parse(Sample.substr(0, length)), Error) << length;
    }
    EXPECT_THROW(Value::Parse("{} 1"), Error);
    // The brackets balance, so only the depth of the nesting can be the reason to refuse.
    EXPECT_THROW(Value::Parse(std::string(100000, '[') + std::string(100000, ']')), Error);
    EXPECT_THROW(Value::ParseObject("[]"), Error);
}

TEST(JsonValue, NumbersConvertOrThrow) {
    EXPECT_EQ(Value(2.5).AsInt(), 2);
    EXPECT_EQ(Value("12").AsInt(), 12);
    // The float prints in its own shortest form, not widened to a double, which would give
    // 0.10000000149.
    EXPECT_EQ(Value(0.1f).ToString(), "0.1");
    EXPECT_TRUE(std::isnan(Value::Parse(Value(NAN).ToString()).AsFloat()));
    // In turn: no number at all, too large, 2^40 beyond 32 bits, text with a rest after the
    // digits, and an array.
    for (const Value& bad : {Value(), Value(1e30), Value(int64_t{1} << 40), Value("1x"), Value::Array()}) {
        EXPECT_THROW(bad.AsInt(), Error) << bad.ToString();
    }
}

TEST(JsonValue, MergeUnitesArraysAndIgnoresNull) {
    Value cache = Value::Parse(R"({"a":[2,3],"b":1,"c":{"x":1},"d":1})");
    cache.Merge(Value::Parse(R"({"a":[1,2],"b":null,"c":{"X":2},"d":[],"e":5})"));
    // In "a" 2 is already there and only 1 is appended; "c" merges member by member, with x and X
    // as different names; in "d" the array replaces the number.
    EXPECT_EQ(cache.ToString(), R"({"a":[2,3,1],"b":1,"c":{"x":1,"X":2},"d":[],"e":5})");
}

TEST(JsonWriter, IndentsEscapesAndRefusesMisplacedTokens) {
    // The emoji lies beyond 16 bits and needs a surrogate pair; the lone byte ff is not UTF-8 and
    // becomes the replacement character.
    const Value value = Value::Object({{"a", Value::Array({"é😀\xff", Value::Object()})}});
    EXPECT_EQ(value.ToString({.Indented = true, .EscapeNonAscii = true}),
              "{\n  \"a\": [\n    \"\\u00e9\\ud83d\\ude00\\ufffd\",\n    {}\n  ]\n}");

    Writer writer;
    writer.WriteStartObject();
    // Inside an object a name is due first, so a bare value is refused.
    EXPECT_THROW(writer.WriteValue(1), Error);
    EXPECT_THROW(writer.WriteEndArray(), Error);
}

TEST(JsonReader, KeepsRepeatedNamesAndSkipsWhatIsUnread) {
    Reader reader(R"({"a":1,"skip":{"b":[1,{"c":2}]},"a":2.0})");
    std::string seen;
    reader.ForEachMember([&](const std::string& name) {
        seen += name + ":" + std::string(ToString(reader.TokenType())) + " ";
        if (name != "skip") return;
        // From the start of the object, five reads pass b, the array, 1 and the inner object, and
        // stop at the name c. ForEachMember must find the end of "skip" from there.
        for (int i = 0; i < 5; ++i) reader.Read();
        EXPECT_EQ(reader.Path(), "skip.b[1].c");
    });
    EXPECT_EQ(seen, "a:Integer skip:StartObject a:Float ");
    EXPECT_EQ(reader.TokenType(), Token::EndObject);
    EXPECT_FALSE(reader.Read());
}

TEST(JsonRecords, ReadingIsLenientAndWritingOrdered) {
    // Names match in any case, "other" is skipped, and null in a list of texts becomes an empty
    // text.
    const auto prize = Deserialize<Prize>(R"({"weight":0.3,"GRADE":1,"other":[1],"Tags":{"4":["x",null]}})");
    EXPECT_EQ(Serialize(prize), R"({"Amount":7,"Weight":0.3,"Grade":1,"Item":null,"Tags":{"4":["x",""]}})");
    EXPECT_FALSE(Deserialize<Prize>("null"));
    for (const char* bad : {"[]", R"({"Amount":null})", R"({"Grade":256})", "{"}) {
        EXPECT_THROW(Deserialize<Prize>(bad), Error) << bad;
    }
}

// What the program wrote itself is read whole or not at all.
TEST(JsonRecords, ReadingStrictlyWantsEveryMemberByItsNameAndTextAsText) {
    const std::string whole = R"({"Amount":1,"Weight":0.5,"Grade":1,"Item":null,"Tags":{"4":["x"]}})";
    EXPECT_EQ(Serialize(FromValue<Prize>(Value::Parse(whole), Reading::Strict)), whole);
    // Each text breaks one rule: a member missing, a name in another case, a number as Item, a
    // number inside Tags, and nothing given.
    for (const char* bad : {R"({"Amount":1,"Weight":0.5,"Grade":1,"Item":null})",
                            R"({"amount":1,"Weight":0.5,"Grade":1,"Item":null,"Tags":{}})",
                            R"({"Amount":1,"Weight":0.5,"Grade":1,"Item":5,"Tags":{}})",
                            R"({"Amount":1,"Weight":0.5,"Grade":1,"Item":null,"Tags":{"4":[7]}})", "{}"}) {
        EXPECT_THROW(FromValue<Prize>(Value::Parse(bad), Reading::Strict), Error) << bad;
        // The default reading takes the same texts, so it is the strictness that refuses them.
        EXPECT_NO_THROW(FromValue<Prize>(Value::Parse(bad))) << bad;
    }
}

}
}
