/*
 * Tests small helpers of the game core one at a time, from hashed names and configuration lookup
 * to conversions, chain factories and disposables. The types at the top are minimal subclasses
 * that give a base class something to drive. Many expectations are literal results, so a changed
 * algorithm shows up.
 */
#include <gtest/gtest.h>

#include "game/core/balance/progression_property.h"
#include "game/core/common/timer_tags.h"
#include "game/core/config/config.h"
#include "game/core/objects/chain_factory.h"
#include "game/core/objects/disposable_object.h"
#include "game/core/text/byte_array_utils.h"
#include "game/core/text/enum_converter.h"
#include "game/core/text/string_utils.h"
#include "game/core/text/type_extensions.h"
#include "game/settings/local/time/game_time_settings.h"
#include "platform/assets/content.h"
#include "platform/base/json/reader.h"
#include "tests/support/log_capture.h"

namespace Utility {
namespace {

using ILink = Templates::ChainFactory::IFactoryChain<int, int>;

// Makes its own ordering, for any parameter up to that.
template <int Order>
struct Link : ILink {
    int Ordering() const override { return Order; }
    std::shared_ptr<int> Create(Di::Container&, int param) override {
        // A null result hands the parameter on: for 5, Link<0> gives null and Link<10> gives 10.
        return param <= Order ? std::make_shared<int>(Order) : nullptr;
    }
};

struct Chain : Templates::ChainFactory::ChainFactory<int, ILink, int> {
    explicit Chain(Di::Container& container) : ChainFactory(container) {}
};

// Its clean-up disposes the object again, checks for disposal and then fails. FileError can reach
// the caller only if neither of the two calls before it throws.
struct FailsToDispose : Objects::DisposableObject {
    void OnDispose() override {
        ++calls;
        Dispose();
        CheckAndThrowDisposedUnsafe();
        throw Engine::FileError();
    }

    int calls = 0;
};

Balance::ProgressionProperty ReadProgression(std::string_view json) {
    Json::Reader reader(json);
    reader.Read();
    return Balance::ProgressionPropertyUtils::DeserializeValueProperty("Damage", reader);
}

static_assert(TypeExtensions::IsAssignableToGenericType<Link<1>, Templates::ChainFactory::IFactoryChain>);
static_assert(!TypeExtensions::IsAssignableToGenericType<Chain, Templates::ChainFactory::IFactoryChain>);
static_assert(TypeExtensions::IsNumericType<std::optional<int>> && !TypeExtensions::IsNumericType<bool>);

}

TEST(HashKeys, AreFixedAndIgnoreCase) {
    using Cryptography::HashUtility;
    EXPECT_EQ(Common::GameConst::GameTimerTag, 0xDCE0C22Du);
    EXPECT_EQ(Common::GameConst::TimerMap().at(0x9242BFA1), Common::GameTimer::Round);
    EXPECT_EQ(Common::LobbyConst::LobbyLongTimerTag, 0x498BFA6Eu);
    EXPECT_EQ(Common::LobbyConst::LobbyShortTimerTag, 0x91402D29u);
    // The key is the CRC-32 of the lower-cased name, so GAMETIMER gives the tag's value, while
    // hashing GameTimer as written gives another number. Lower-casing covers letters outside ASCII
    // too, as Ñ shows.
    EXPECT_EQ(HashUtility::GetHashKeyCached("GAMETIMER"), 0xDCE0C22Du);
    EXPECT_EQ(HashUtility::GetHashKeyCached("AÑO"), HashUtility::HashCrc32("año"));
    EXPECT_EQ(HashUtility::HashCrc32("GameTimer"), 0x9FD06F8Au);
    EXPECT_EQ(HashUtility::GetHashKeyCached(""), 0u);
}

TEST(Configuration, IsServedByExactTypeAndTheLastOneWins) {
    using namespace GameCore::Configuration;
    Engine::Content::AddText("configs/zz_override", "{type: GameTimeSettings, TickRate: 7}");
    Di::Container container;
    container.Bind<ConfigManager>();
    container.BindGeneric<Config>(Di::Lifetime::PerRequest);

    EXPECT_EQ(container.Resolve<Config<GameCore::TimeService::GameTimeSettings>>()->TickRate, 7);
    // Entries are found by their own type, so asking for GameConfigBase finds none.
    EXPECT_THROW(container.Resolve<ConfigManager>().GetConfig<GameConfigBase>(), Engine::KeyNotFoundError);
}

TEST(Progression, IsReadFromANumberOrAnObject) {
    Testing::LogCapture log;
    // Level 3 is two steps past Base: 100 + 2 * 10 = 120 for the default function. For Geo with
    // Coef 1 the result fits steps that double: 1 + 10 + 20 = 31. An unknown field is skipped
    // whole, nested object included, or the Value after it would be lost.
    const std::pair<const char*, float> atLevelThree[] = {{"7", 7},
                                                          {"{}", 0},
                                                          {R"({"Base": 100, "Odd": {"Base": 1}, "Value": 10})", 120},
                                                          {R"({"Base": 1, "Func": "Geo", "Value": 10, "Coef": 1})", 31},
                                                          {R"({"Base": 2.5, "Func": 1, "Reduction": 3})", 2}};
    for (const auto& [json, value] : atLevelThree) EXPECT_EQ(ReadProgression(json).GetValue(3), value) << json;

    EXPECT_TRUE(log.HasWarning("unidentified field name Odd"));
    EXPECT_THROW(ReadProgression("null"), Engine::InvalidOperationError);
    EXPECT_THROW(ReadProgression(R"({"Func": "geo"})"), Engine::ArgumentError);
}

TEST(TextHelpers, FormatHashAndParse) {
    EXPECT_EQ(StringUtils::SeparateNumber(-1234567), "-1.234.567");
    EXPECT_EQ(StringUtils::SeparateNumber(1234.4f), "1.234");
    EXPECT_EQ(StringUtils::SeparateNumber(5.0f), "005");
    for (const auto& [number, suffix] : {std::pair{1, "st"}, {122, "nd"}, {3, "rd"}, {112, "th"}, {0, "th"}}) {
        EXPECT_EQ(StringUtils::OrdinalSuffix(number), suffix);
    }
    EXPECT_TRUE(StringUtils::VerifyMd5Hash("", "D41D8CD98F00B204E9800998ECF8427E"));
    // Each hashed character is added and the sum multiplied, modulo 2^64. The blank leaves no
    // trace, and é counts once by its code point 0xE9, not as its two UTF-8 bytes.
    EXPECT_EQ(StringUtils::CalculateHash(std::vector<std::string>{" ", "é"}),
              (3074457345618258791u + 0xE9) * 3074457345618258799u);

    const auto bytes = ByteArrayUtils::FromBitConverterString("0A-ff-10");
    EXPECT_EQ(ByteArrayUtils::Decompress(ByteArrayUtils::Compress(bytes)), (std::vector<uint8_t>{10, 255, 16}));
    EXPECT_THROW(ByteArrayUtils::Decompress(bytes), Engine::InvalidDataError);
    EXPECT_THROW(ByteArrayUtils::FromBitConverterString("0A--10"), Engine::FormatError);
}

TEST(EnumConverter, RefusesConversionsThatCouldLoseAValue) {
    enum class Small : uint8_t {};
    enum class Signed : int8_t {};
    // 300 is cut to its low eight bits: 300 - 256 = 44.
    EXPECT_EQ(EnumConverter<Small>::Int32ToEnum(300), Small{44});
    EXPECT_EQ(EnumConverter<Signed>::EnumToInt32(Signed{-1}), -1);
    // The value here is zero, so it is the signed underlying type that rules the conversion out,
    // not the number.
    EXPECT_THROW(EnumConverter<Signed>::EnumToUInt64({}), Engine::InvalidCastError);
    EXPECT_EQ(EnumConverter<Small>::EnumToByteNullable({}), std::nullopt);
    EXPECT_EQ(EnumConverter<Small>::EnumToInt32Nullable({}), 0);
}

TEST(ChainFactory, AsksByOrderingUntilOneBuilds) {
    Di::Container container;
    container.Bind<Link<10>>().As<ILink>();
    container.Bind<Link<0>>().As<ILink>();
    Chain chain(container);

    // Link<10> is bound first, yet 0 gives 0, so the lower Ordering is asked first whatever the
    // binding order. For 11 both links return null, which Create turns into an error.
    EXPECT_EQ(*chain.Create(0), 0);
    EXPECT_EQ(*chain.Create(5), 10);
    EXPECT_THROW(chain.Create(11), Engine::ArgumentError);
}

TEST(Disposables, EndOnceEvenWhenTheirCleanUpFails) {
    FailsToDispose object;
    EXPECT_THROW(object.Dispose(), Engine::FileError);
    // The failed first call already counts as the disposal, so this one returns without running
    // OnDispose again.
    object.Dispose();
    EXPECT_TRUE(object.IsDisposed());
    EXPECT_EQ(object.calls, 1);

    Objects::DisposableAction action([] { throw Engine::FileError(); });
    EXPECT_THROW(action.Dispose(), Engine::FileError);
    EXPECT_NO_THROW(action.Dispose());
}

}
