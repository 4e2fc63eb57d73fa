/*
 * Checks the lookup of terms, the components that show them and the number formats of each
 * language. The fixture adds a small English and Spanish text before each of its tests, and the
 * current language is shared state that the tests switch as they go.
 */
#include "platform/localisation/localisation.h"

#include <gtest/gtest.h>

#include "platform/assets/content.h"
#include "platform/assets/instantiate.h"
#include "platform/localisation/localize.h"

namespace Localisation {

struct Caption : Engine::Component {
    // The starting text is itself a term, which is how Localize, given no term here, knows what to
    // translate.
    std::string Text = "TEST/HELLO THERE";
};

struct Texts : testing::Test, Engine::Tracked {
    void SetUp() override {
        // The nested form and the flat "TEST/..." form below name the same terms. ONLY is left out
        // of the Spanish text so that the fallback can be seen.
        Engine::Content::AddText("texts/en/test", "TEST: {HELLO THERE: Hello, ONLY: One}");
        Engine::Content::AddText("texts/es/test", "TEST/HELLO THERE: Hola");
    }
};

TEST_F(Texts, LookupFollowsTheLanguageAndFallsBackToTheFirst) {
    EXPECT_EQ(TryTranslate("TEST/HELLO THERE", "Español"), "Hola");
    SetCurrentLanguage("Nowhere");
    EXPECT_EQ(TryTranslate("TEST/HELLO THERE"), "Hello");
    // Language names match whatever their case, while terms do not: "test/only" finds nothing
    // below.
    SetCurrentLanguage("español");
    EXPECT_EQ(CurrentLanguageCode(), "es");
    EXPECT_EQ(TryTranslate("TEST/ONLY"), "One");
    EXPECT_EQ(TryTranslate("test/only"), std::nullopt);
}

TEST_F(Texts, ComponentsFollowBeforeTheNotification) {
    const TargetOf<Caption> target("Caption", 1, &Caption::Text,
                                   [](Caption& caption, const std::string& text) { caption.Text = text; });
    const auto node = Engine::Node::Create();
    const auto caption = node->AddComponent<Caption>();
    node->AddComponent<Localize>();
    EXPECT_EQ(caption->Text, "Hello");

    std::string heard;
    // Reads the caption inside the notification, so it hears "Hola" only if the component was
    // updated first.
    Relocalised().Add(this, [&] { heard = caption->Text; });
    SetCurrentLanguage("Español");
    EXPECT_EQ(heard, "Hola");
}

// What the player reads follows the language; what is stored, sent or logged never does.
TEST_F(Texts, OnlyTheShownTextTakesTheLanguagesMarks) {
    EXPECT_EQ(Format("{0:F3} {1:#,##0}", 5.0f, 2200), "5.000 2,200");
    SetCurrentLanguage("Español");
    EXPECT_EQ(Format("{0:F3} {1:#,##0}", 5.0f, 2200), "5,000 2.200");
    EXPECT_EQ(ToText(0.25f), "0,25");
    // The engine's own Format and ToText keep the point while the current language is still
    // Spanish.
    EXPECT_EQ(Engine::Format("{0:F3} {1:#,##0}", 5.0f, 2200), "5.000 2,200");
    EXPECT_EQ(Engine::ToText(0.25f), "0.25");
}

TEST_F(Texts, UnknownTermInContentIsAnError) {
    Engine::Content::AddText("views/test", "Localize: {term: TEST/MISSING}");
    EXPECT_THROW(Engine::InstantiateContent("views/test"), Engine::ContentError);
}

TEST(Languages, EveryLanguageHasEveryTerm) {
    for (const std::string& language : Languages()) {
        std::vector<std::string> unpaired;
        // Gives the terms found in just one of the two lists, so a missing and a surplus term both
        // fail. It needs both lists sorted.
        std::ranges::set_symmetric_difference(Terms(language), Terms("English"), std::back_inserter(unpaired));
        EXPECT_EQ(unpaired, std::vector<std::string>()) << language;
    }
}

}  // namespace Localisation
