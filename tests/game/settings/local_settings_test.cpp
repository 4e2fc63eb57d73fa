/*
 * Follows the player's settings from stored text to the running game and back: defaults, saving,
 * repair of damaged text, announcements, map objects and language. Restart builds a new container
 * over the same stored preferences, which is how a test tells saved values from those merely held
 * in memory. Setters take a flag for saving, and a save writes whatever is pending, not just its
 * own value. Analytics events are collected as one string, so their order is checked too.
 */
#include <gtest/gtest.h>

#include "game/backend/services/analytics/game_analytics_provider.h"
#include "game/settings/data/resources_data_context.h"
#include "game/settings/local/game_settings_manager.h"
#include "game/settings/local/language_manager.h"
#include "game/settings/local/quality/map_render_quality_manager.h"
#include "platform/assets/content.h"
#include "platform/assets/instantiate.h"
#include "platform/base/format.h"
#include "platform/base/loop.h"
#include "platform/base/preferences.h"
#include "platform/di/container.h"
#include "platform/localisation/localisation.h"
#include "platform/online/phone/analytics.h"
#include "platform/render/screen.h"
#include "platform/render/sprite.h"
#include "tests/support/log_capture.h"

namespace GameCore::GameSettings {
namespace {

using namespace GameQuality;
using Backend::Analytics::EventsInterfaces::ISettingsAnalytics;
using GameLayer::GameSettings::GameSettingsManager;

// The game's analytics over the phone's local service, each event written down by name (and value).
struct RecordedAnalytics : Engine::Tracked {
    RecordedAnalytics() {
        Phone.Recorded.Add(this, [this](const Json::Value& event) {
            Events += event["Name"].AsString();
            // An event with a value reads "name=value;", one without reads "name;".
            if (event.Contains("Value")) Events += "=" + event["Value"].ToString();
            Events += ";";
        });
    }

    // The provider is built on the phone's service, so this has to come first.
    Online::Analytics Phone;
    GameLayer::Analytics::GameAnalyticsIntegration::GameAnalyticsProvider Provider{Phone};
    std::string Events;
};

class LocalSettings : public testing::Test {
protected:
    // Stands for closing and reopening the game. The old container goes when the new one takes its
    // place, so a reference from an earlier call must not be used after this.
    IGameSettingsManager& Restart() {
        using namespace DataContexts::ResourceManagement;
        _container = std::make_unique<Di::Container>();
        _container->BindInstance(analytics.Provider).As<ISettingsAnalytics>();
        _container->Bind<Configuration::ConfigManager>();
        _container->BindGeneric<Configuration::Config>(Di::Lifetime::PerRequest);
        _container->Bind<ResourcesDataContext>().As<IResourcesDataContext>();
        _container->Bind<GameSettingsManager>().As<IGameSettingsManager, Di::IInitializable>();
        // Starting comes before resolving, so that the caller gets settings which have already
        // been read and applied.
        _container->Start();
        return _container->Resolve<IGameSettingsManager>();
    }

    static std::string Stored() { return Engine::Preferences::GetString("_QualitySettings"); }
    static void Store(std::string_view text) { Engine::Preferences::SetString("_QualitySettings", text); }

    RecordedAnalytics analytics;
    Testing::LogCapture log;

private:
    // Declared last and so destroyed first, while the analytics it refers to and the log still
    // exist.
    std::unique_ptr<Di::Container> _container;
};

}

TEST_F(LocalSettings, TheFirstStartStoresAndAppliesTheDefaults) {
    // Set before the start, because the frame rate is chosen and applied there; on a screen of 50
    // the default comes to 45.
    Engine::Screen::SetRefreshRate(50);
    const IGameSettings& settings = Restart();

    EXPECT_TRUE(Stored().starts_with(R"({"RenderQuality":4,"TargetFps":2,"InputType":2,"AutoSelectRegion":true,)"
                                     R"("NetworkConnectionRegion":null,"FixedDragPointState":false,)"));
    EXPECT_EQ(Engine::Loop::TargetFrameRate(), 45);
    for (const char* key : {"movement_zone", "aim_zone", "shot_button"}) {
        EXPECT_TRUE(settings.UiCustomsData()->At(key).second) << key;
    }
    // Applying defaults is not a change by the player and reports nothing.
    EXPECT_EQ(analytics.Events, "");
}

TEST_F(LocalSettings, SavedValuesSurviveARestartAndUnsavedOnesDoNot) {
    const Common::CustomElementData moved("aim_zone", "aim", {1.5f, -2}, {300, 400}, 10, 500, true, false, true);
    IGameSettingsManager& before = Restart();
    UiLayout layout;
    for (const auto& [key, entry] : *before.UiCustomsData()) layout[key] = key == "aim_zone" ? moved : entry.first;
    // Unsaved, the new layout does not show in the table yet.
    before.SetUiCustomsData(layout, false);
    EXPECT_NE(before.UiCustomsData()->At("aim_zone").first, moved);
    before.SetNetworkRegion("eu", false);
    // This save also writes the region and the layout set before it. The input type comes after it
    // and is lost with the restart.
    before.SetRenderQualityLevel(RenderQualityLevel::Low, true);
    before.SetInputType(InputType::Swipe, false);
    // Moves the engine away from the saved level, so that finding 1 afterwards proves that the
    // start applied it.
    Engine::Quality::SetLevel(4);

    IGameSettingsManager& after = Restart();
    EXPECT_EQ(after.UiCustomsData()->At("aim_zone").first, moved);
    EXPECT_EQ(after.NetworkConnectionRegion(), "eu");
    EXPECT_EQ(Engine::Quality::Level(), 1);
    EXPECT_EQ(after.CurrentInputType(), InputType::Button);

    after.ResetUiCustomsData();
    // The reset needs no separate save, as it holds over another start.
    EXPECT_NE(Restart().UiCustomsData()->At("aim_zone").first, moved);
}

TEST_F(LocalSettings, CorruptTextGivesTheDefaultsAndAWarning) {
    Restart();
    const std::string defaults = Stored();
    // Stored "null" is treated as nothing saved and gives the defaults silently; text that cannot
    // be read or has the wrong shape gives them with a warning.
    for (const auto& [text, warns] :
         {std::pair{"null", false}, {"{", true}, {"[1]", true}, {R"({"TargetFps":"x"})", true}}) {
        log.Warnings.clear();
        Store(text);
        Restart();
        EXPECT_EQ(Stored(), defaults) << text;
        EXPECT_EQ(log.HasWarning("|| Save Default Settings"), warns) << text;
    }
}

TEST_F(LocalSettings, AnUnknownQualityOrLayoutIsReplacedAndTheRestKept) {
    // There is no quality here, and the layout names an element that is not known. Both are
    // replaced, while the readable sensitivity is kept.
    Store(R"({"TrackPadSensitivity":0.75,"UiCustomsData":{"old_button":{}}})");
    const IGameSettings& settings = Restart();

    EXPECT_EQ(settings.CurrentRenderQualityLevel(), RenderQualityLevel::High);
    EXPECT_EQ(settings.TrackPadSensitivity(), 0.75f);
    EXPECT_TRUE(settings.UiCustomsData()->Contains("shot_button"));
    // The repaired settings are written back during the start itself.
    EXPECT_TRUE(Stored().starts_with(R"({"RenderQuality":4,)"));
}

TEST_F(LocalSettings, ASavedLayoutRebuildsANewTableAndLeavesTheHeldOneAsItWas) {
    IGameSettingsManager& settings = Restart();
    const auto held = settings.UiCustomsData();
    const size_t shown = held->size();
    // With a single element the saved table below could not be told from the held one by size.
    ASSERT_GT(shown, 1u);
    UiLayout onlyShot;
    onlyShot.Add("shot_button", held->At("shot_button").first);

    settings.SetUiCustomsData(onlyShot, false);
    // Both are the same table here: an unsaved layout leaves it in place.
    EXPECT_EQ(settings.UiCustomsData(), held);
    settings.SetUiCustomsData(onlyShot, true);
    EXPECT_EQ(settings.UiCustomsData()->size(), 1u);
    // Whoever still holds the old table can go on reading it, since a save puts a new one beside
    // it and does not alter it.
    EXPECT_EQ(held->size(), shown);
    EXPECT_TRUE(held->Contains("movement_zone"));
}

TEST_F(LocalSettings, OnlyRealChangesAreAnnouncedAndReported) {
    IGameSettingsManager& settings = Restart();
    std::vector<GameSettingsType> announced;
    settings.SettingsChanged.Add(log, [&](GameSettingsType type, IGameSettings&) { announced.push_back(type); });

    // 0.255 is too close to the current value to count as a change, whereas 0.27 further down
    // counts.
    settings.SetTrackPadSensitivity(0.255f, true);
    settings.SetShowAllyName(settings.ShowPlayerNameInHighlight(), true);
    // An unknown frame rate is passed over without a word, but an unknown quality throws.
    settings.SetTargetFps(FpsRateTarget{9}, true);
    EXPECT_THROW(settings.SetRenderQualityLevel({}, true), Engine::ArgumentError);
    settings.SetTrackPadSensitivity(0.27f, true);
    settings.SetRegionAutoSelection(true, true);
    settings.SetTargetFps(FpsRateTarget::Fps30, true);
    settings.SetInputType(InputType::Auto, true);

    using enum GameSettingsType;
    // Four announcements but three events: the region is announced to the game and not reported.
    EXPECT_EQ(announced, (std::vector{TrackpadSensitivity, Region, Graphics, InputType}));
    EXPECT_EQ(analytics.Events, "Settings:TrackpadSensitivity=0.27;Settings:TargetFps=30.0;Settings:InputType:Auto;");
}

TEST_F(LocalSettings, MapObjectsFollowTheQualityUntilTheMapEnds) {
    // The empty entry in the middle of the list must be passed over for Fine to be reached.
    Engine::Content::AddText("map", R"({MapRenderQualityPreset: {components: [Plain, ~, Fine]}, children: [
        {name: Plain, ActivateGraphicsComponent: {}},
        {name: Fine, ActivateGraphicsComponent: {targetLevel: High, ifItsLessThan: false}}]})");
    const auto map = Engine::InstantiateContent("map");
    const auto shown = [&] { return std::pair(map->Find("Plain")->ActiveSelf(), map->Find("Fine")->ActiveSelf()); };
    IGameSettingsManager& settings = Restart();
    MapRenderQualityManager manager(settings, map->GetComponent<MapRenderQualityPreset>().Get());

    manager.Initialize();
    // The default quality is High, which shows Fine and hides Plain; Low turns both round.
    EXPECT_EQ(shown(), std::pair(false, true));
    settings.SetRenderQualityLevel(RenderQualityLevel::Low, false);
    EXPECT_EQ(shown(), std::pair(true, false));
    // From here on the manager no longer follows the settings, so the objects stay as they are.
    manager.Dispose();
    settings.SetRenderQualityLevel(RenderQualityLevel::Medium, false);
    EXPECT_EQ(shown(), std::pair(true, false));
}

TEST_F(LocalSettings, ALanguageSwitchTakesEffectWhenAppliedAndPersists) {
    LanguageSystem::LanguageManager languages(analytics.Provider);
    languages.Initialize();
    std::string events;
    languages.OnLocalizationUpdate.Add(log, [&] { events += "update "; });
    languages.LanguageApplied.Add(log, [&](const std::string&, const std::string& code) { events += code; });

    // Choosing wraps round at both ends: before English comes Español, and after it English again.
    // Nothing is applied by this, as the applied language shows.
    EXPECT_EQ(languages.ToPreviousLanguage(), "Español");
    EXPECT_EQ(languages.ToNextLanguage(), "English");
    const std::string next = languages.ToNextLanguage();
    EXPECT_EQ(languages.AppliedLanguage(), "English");
    languages.ApplyLanguage(next);
    // The texts are updated before the new language is announced, so listeners to the second event
    // already find them.
    EXPECT_EQ(events, "update es");
    EXPECT_EQ(analytics.Events, "Settings:Language:Español;");

    // Puts the running language back, so the second manager can get Spanish only from what was
    // stored.
    Localisation::SetCurrentLanguage("English");
    LanguageSystem::LanguageManager restarted(analytics.Provider);
    restarted.Initialize();
    std::string text;
    EXPECT_TRUE(restarted.TryLocalize("POPUPS/YES_BUTTON", text, "  "));
    EXPECT_EQ(text, "Sí");
}

}
