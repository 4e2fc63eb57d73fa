/*
 * Opens HUD panels over a running match and checks the texts, sounds, warnings and listeners they
 * leave behind. The fixture starts the match, binds the first player's services into the container
 * of a separate UI rig, and wraps that player's texts and sounds so a test can withhold the former
 * and record the latter. A test calls Start first, then shares whatever further services its
 * panels use, and then opens them; the text helpers read the panel opened last. Several tests shut
 * a panel by force, and some then show it again through its scene, to check that closing drops
 * what showing set up.
 */
#include <gmock/gmock.h>

#include "game/data/account/user_data_context.h"
#include "game/ecs/entities/values/health_manager.h"
#include "game/ecs/entities/values/shields_manager.h"
#include "game/ecs/model/input/input_context.h"
#include "game/gameplay/modes/deaths/game_death_registry_manager.h"
#include "game/gameplay/modes/deaths/i_entity_death_registry.h"
#include "game/network/room/net_manager.h"
#include "game/presentation/camera/camera_interfaces.h"
#include "game/ui/hud/damage/damage_presenters.h"
#include "game/ui/hud/highlights/highlight_presenters.h"
#include "game/ui/hud/input/input_game_hud_presenter.h"
#include "game/ui/hud/rounds/respawn_hud_presenter.h"
#include "game/ui/hud/rounds/round_result_presenter.h"
#include "game/ui/hud/rounds/waiting_presenters.h"
#include "game/ui/hud/scores/death_match_kills_hud_presenter.h"
#include "game/ui/hud/scores/statistics_presenters.h"
#include "game/ui/hud/scores/team_score_presenters.h"
#include "game/ui/hud/status/equipment_game_hud_presenter.h"
#include "game/ui/hud/status/hud_player_info_presenter.h"
#include "game/ui/hud/status/notify_game_hud_presenter.h"
#include "platform/canvas/text/rich_text.h"
#include "tests/support/game/ui_rig.h"
#include "tests/support/game/world_rig.h"

namespace GameLayer::UserInterface {
namespace {

using GameHud::TeamAssembly::SingleWaitingPresenter;
using GameHud::TeamAssembly::TeamWaitingPresenter;
using Panels::GameHud::RespawnHudPresenter;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsSupersetOf;
using Testing::UiRig;

// The first player's texts, less some.
class WithoutTexts final : public ILanguageManager {
public:
    // Keeps a reference to the real manager, which therefore has to outlive this wrapper. Keys in
    // the set are reported as not found in any language.
    WithoutTexts(ILanguageManager& texts, std::set<std::string, std::less<>> missing)
        : _texts(texts), _missing(std::move(missing)) {}

    std::string AppliedLanguage() const override { return _texts.AppliedLanguage(); }
    std::string AppliedLanguageCode() const override { return _texts.AppliedLanguageCode(); }
    std::string ToNextLanguage() override { return _texts.ToNextLanguage(); }
    std::string ToPreviousLanguage() override { return _texts.ToPreviousLanguage(); }
    void ApplyLanguage(std::string language) override { _texts.ApplyLanguage(std::move(language)); }
    void LoadFromSettings() override { _texts.LoadFromSettings(); }
    std::vector<std::string> GetLanguageList() const override { return _texts.GetLanguageList(); }
    // The output is cleared before the lookup, so a withheld key returns false with an empty text
    // and not with whatever the caller had in the string. The set's transparent comparison lets
    // the string_view be looked up without building a string.
    bool TryLocalize(std::string_view key, std::string& text, std::string_view language) const override {
        text.clear();
        return !_missing.contains(key) && _texts.TryLocalize(key, text, language);
    }

private:
    ILanguageManager& _texts;
    std::set<std::string, std::less<>> _missing;
};

// The first player's sounds, noting each one-shot.
class HeardSounds final : public AudioSystem::IAudioPlayerProvider {
public:
    using AudioMixerType = AudioSystem::AudioMixerType;
    using AudioGroupType = AudioSystem::AudioGroupType;

    // Holds the wrapped provider by reference, so the first player's match must live longer than
    // this object.
    explicit HeardSounds(AudioSystem::IAudioPlayerProvider& sounds) : _sounds(sounds) {}

    void PreloadClip(const std::string& clip, Engine::Callback<uint32_t> done,
                     Engine::Callback<uint32_t> failed) override {
        _sounds.PreloadClip(clip, std::move(done), std::move(failed));
    }
    bool AudioClipIsLoaded(const std::string& clip) const override { return _sounds.AudioClipIsLoaded(clip); }
    bool AudioClipIsLoaded(uint32_t hash) const override { return _sounds.AudioClipIsLoaded(hash); }
    bool TryGetLoadedClip(const std::string& key, Engine::Ref<Engine::AudioClip>& clip) const override {
        return _sounds.TryGetLoadedClip(key, clip);
    }
    bool TryGetLoadedClip(uint32_t hash, Engine::Ref<Engine::AudioClip>& clip) const override {
        return _sounds.TryGetLoadedClip(hash, clip);
    }
    void UnloadClip(const std::string& clip) override { _sounds.UnloadClip(clip); }
    void UnloadClip(uint32_t hash) override { _sounds.UnloadClip(hash); }
    std::shared_ptr<GameCore::AudioSystem::IAudioSourcePlayer> GetAudioPlayer(const std::string& clip,
                                                                              AudioMixerType mixer,
                                                                              AudioGroupType group,
                                                                              const AudioConfig3D& config) override {
        return _sounds.GetAudioPlayer(clip, mixer, group, config);
    }
    // Notes the clip and still passes the call on, so listening changes nothing about playback.
    // Sounds played at a position or on a parent go through OneShotFrom and are not noted.
    void OneShot(const std::string& clip, AudioMixerType mixer, AudioGroupType group, float volume, uint32_t from,
                 uint32_t copies) override {
        Heard.push_back(clip);
        _sounds.OneShot(clip, mixer, group, volume, from, copies);
    }
    void OneShotFrom(const std::string& clip, AudioMixerType mixer, AudioGroupType group, Engine::Vector3 position,
                     Engine::Quaternion rotation, const AudioConfig3D& config, uint32_t from,
                     uint32_t copies) override {
        _sounds.OneShotFrom(clip, mixer, group, position, rotation, config, from, copies);
    }
    void OneShotFrom(const std::string& clip, AudioMixerType mixer, AudioGroupType group,
                     const Engine::Ref<Engine::Transform>& parent, const AudioConfig3D& config, uint32_t from,
                     uint32_t copies) override {
        _sounds.OneShotFrom(clip, mixer, group, parent, config, from, copies);
    }

    // Clip names in the order they were requested, repeats included. Nothing here clears the list,
    // so a check on it covers the time since Start.
    std::vector<std::string> Heard;

private:
    AudioSystem::IAudioPlayerProvider& _sounds;
};

// Real screens over the first player's match.
class RoundScreens : public Testing::WorldRig {
protected:
    // Begin comes first because everything bound below is fetched from the first player. Keys in
    // missingTexts then fail to localize for the UI; the player's own language manager is left as
    // it is.
    void Start(const Rules& rules, std::set<std::string, std::less<>> missingTexts = {}) {
        Begin(rules);
        // The wrapper must exist before it is bound, as the container is handed the object inside
        // the optional. Emplacing it a second time would replace that object under the panels
        // using it.
        _texts.emplace(Player(0).Get<ILanguageManager>(), std::move(missingTexts));
        _ui->Container->BindInstance<ILanguageManager>(*_texts);
        Share<IGameManager, ISessionController, INetworkTimeManager, IUserStatisticsManager, ITeamsStatisticsManager,
              RespawnHudPresenter::IGameDeathRegistryManager, RespawnHudPresenter::IUserEntitiesManager,
              GameHud::StatisticsPresenterBase::ISessionEquipmentProvider>();
        _sounds.emplace(Player(0).Get<AudioSystem::IAudioPlayerProvider>());
        _ui->Container->BindInstance<AudioSystem::IAudioPlayerProvider>(*_sounds);
        _ui->Container->BindInstance<Panels::GameHud::TeamKillsHudPresenter::ISessionDataContext>(
            Player(0).Get<GameCore::Network::Sessions::Implementation::SessionDataContext>());
        _ui->Container->BindInstance<AudioSystem::IAudioMixerProvider>(Player(0).Get<AudioSystem::AudioManager>());
        _ui->Container->Bind<UiAudioManager>();
    }

    // And what the panels that follow the avatar need.
    void ShareTheMatch() {
        using namespace Panels::GameHud;
        // Call this after Start and before opening a panel that needs these services. They come
        // from the first player, so the panels follow that player's avatar and settings.
        Share<InputContext, InputGameHudPresenter::IGameCamera, InputGameHudPresenter::IUserDataContext,
              InputGameHudPresenter::IGameSettingsManager, Panels::GameHud::IDamageEventsProvider,
              EquipmentGameHudPresenter::ItemCatalogs, EquipmentGameHudPresenter::IEquipmentManager,
              EquipmentGameHudPresenter::IInventoryManager, GameEntities::HealthManagement::HealthManager,
              GameEntities::ShieldsManagement::ShieldsManager>();
    }

    void TearDown() override {
        // The UI goes before the match, because its container was given objects that belong to the
        // first player.
        _ui.reset();
        WorldRig::TearDown();
    }

    // Binds one service after another, in the order listed, each under the type named in the list.
    // Naming an interface therefore registers the interface and not the class behind it.
    template <class... Services>
    void Share() {
        (_ui->Container->BindInstance(Player(0).Get<Services>()), ...);
    }

    // Shows the presenter and makes its node the current view, so Texts and Column read this panel
    // until the next Open. The name given labels both the picture and a failed binding check. That
    // check runs for each view element, so merely opening a panel already tests that its view and
    // presenter agree on their keys.
    template <class TPresenter>
    RoutePtr Open(const std::string& picture) {
        const RoutePtr route = _ui->Open<TPresenter>();
        _view = static_cast<Framework::Presenter::IPresenterBridge*>(route->Presenter())->View()->GetNode();
        for (const auto& element : _view->GetComponentsInChildren<Framework::Views::ViewElement>()) {
            EXPECT_THAT(element->Context()->UnmatchedKeys(), testing::IsEmpty()) << picture;
        }
        UiRig::Picture(picture);
        return route;
    }

    std::vector<std::string> Texts() const { return UiRig::Texts(*_view); }

    // From the top down.
    std::vector<std::string> Column(float x) const {
        // Sorted by screen height with the greatest first, which gives the rows from top to bottom
        // whatever the order of the nodes.
        std::map<float, std::string, std::greater<>> cells;
        for (const auto& label : _view->Find("Table")->GetComponentsInChildren<Engine::Label>()) {
            const Engine::Rect rect = TouchScreen::ScreenRectOf(label->GetNode());
            // The distance from the table's left edge is in screen pixels; dividing by the view's
            // scale turns it into layout units. At a scale of 0.5, a label 270 pixels from the
            // edge lies at 540 and belongs to Column(540). Labels up to 20 units off are still
            // taken.
            const float left = rect.x - TouchScreen::ScreenRectOf(*_view->Find("Table")).x;
            if (std::abs(left / _view->GetTransform().LossyScale().x - x) > 20) continue;
            // Two labels of one column at exactly the same height would share a key, and the map
            // would keep just the first. The expectation reports this so that no cell goes missing
            // unnoticed.
            EXPECT_TRUE(cells.emplace(rect.y, label->Text()).second);
        }
        std::vector<std::string> texts;
        for (const auto& [y, text] : cells) texts.push_back(text);
        return texts;
    }

    // What a label shows of the text.
    static std::string Shown(const std::string& text) {
        // Each parsed character is narrowed to a char, so the result is faithful for ASCII texts
        // only. Markup that takes effect is gone from the result, while tags shown literally
        // remain, which is how the name tests tell the two apart.
        std::string shown;
        for (const auto& character : Engine::RichText::Parse(text, {}, true))
            shown += static_cast<char>(character.Code);
        return shown;
    }

    // The second player's name, as every client sees it.
    std::string NameTheSecond(const std::string& name) {
        // The rename starts at the second player and has to reach the first player's session.
        // Without the wait, a panel opened next could still show the old name.
        Player(1).Device.Get<GameCore::Network::Interfaces::INetManager>().UpdateNickName(name);
        Await([&] { return Player(0).Session().GetUserName(Player(1).Id()) == name; });
        return name;
    }

    // Writes straight into the first player's statistics, which are the ones the panels were
    // given.
    void Score(UserId user, float score) {
        Player(0).Get<IUserStatisticsManager>().SetValue(user, GameStatisticKey::Score, score);
    }

    // The two wrappers are declared before the UI rig, so members destroyed in reverse order let
    // the rig go while the objects bound in it still exist.
    std::optional<WithoutTexts> _texts;
    std::optional<HeardSounds> _sounds;
    std::optional<UiRig> _ui{std::in_place};
    // Root node of the panel opened last. It stays set after a close, so a test can look at the
    // same node when the panel is shown again.
    Engine::Ref<Engine::Node> _view;
};

}

TEST_F(RoundScreens, TableSortsAnewAndSurvivesAForcedClose) {
    Start({.Players = 2});
    Score(Player(0).Id(), 10);
    RoutePtr route = Open<GameHud::SimpleStatisticsPresenter>("statistics");
    // The scene is kept because the route is about to be closed, and the panel is shown again
    // through the scene.
    IUiSceneController& scene = route->Scene();
    route->RouteBack(true);
    // This does not go through Open, so the stored view is still the node from the first showing.
    // The assertion below holds only if that very node comes back into use.
    route = scene.RouteTo("screen", true);
    UiRig::Wait(1);
    ASSERT_TRUE(_view->ActiveInHierarchy()) << "The pooled view is shown again";
    EXPECT_THAT(Column(540), ElementsAre("Score", "10", "0"));
    Score(Player(1).Id(), 30);
    // There is no wait after the score changes, so the open table has to reorder its rows within
    // the call that sets the value.
    EXPECT_THAT(Column(540), ElementsAre("Score", "30", "10"));
    // Index 0 is the heading, so index 1 is the top row, now the second player's with 30 against
    // 10.
    EXPECT_EQ(Column(0)[1], Player(0).Session().GetUserName(Player(1).Id()));
    EXPECT_THAT(Texts(), testing::Not(Contains("Unknown")));

    // The reopened table must also still react to its key: Tab closes it.
    TouchScreen::Press(Engine::Key::Tab);
    UiRig::Wait(1);
    EXPECT_FALSE(route->IsVisible());
}

TEST_F(RoundScreens, TeamsHaveBlocksAndTotals) {
    Start({.FillUpTo = 6});
    const auto& teams = Player(0).Session().LobbyManager().Config().Teams();
    auto& statistics = Player(0).Get<ITeamsStatisticsManager>();
    const RoutePtr line = Open<GameHud::TeamScoreGamePresenter>("team_score");
    // The kills are set while the panel is open, so the line below can only be right if the panel
    // follows changes.
    statistics.SetValue(0, GameStatisticKey::Kills, 3);
    statistics.SetValue(1, GameStatisticKey::Kills, 5);
    // The whole score is a single label, with each team's number in that team's own colour. Texts
    // returns the raw markup, hence the tags in the expected string.
    EXPECT_THAT(Texts(), ElementsAre(Engine::Format("<color=#{0}>3</color> : <color=#{1}>5</color>",
                                                    teams[0].TeamColor().ToHexRgb(), teams[1].TeamColor().ToHexRgb())));
    // These two are only opened and shut. What is tested is the key check inside Open, and that a
    // forced close goes through.
    Open<Panels::GameHud::TeamKillsHudPresenter>("team_kills")->RouteBack(true);
    Open<Panels::GameHud::TeamScoresHudPresenter>("team_scores")->RouteBack(true);

    Open<GameHud::TeamStatisticsPresenter>("team_statistics");
    // The first column holds the heading and then three cells for each team: its name, an enlarged
    // cell and an empty one. ElementsAre also fixes the count, 1 + 2 * 3 = 7.
    EXPECT_THAT(Column(0), ElementsAre("Teams", "Team " + teams[0].TeamName(), HasSubstr("<size=140%>"), "",
                                       "Team " + teams[1].TeamName(), HasSubstr("<size=140%>"), ""));
}

TEST_F(RoundScreens, TheLeaderPanelShowsTheLeadAndTheLocalPlace) {
    Start({.FillUpTo = 4});
    Open<Panels::GameHud::DeathMatchKillsHudPresenter>("deathmatch_kills");
    ISessionController& session = Player(0).Session();
    std::vector<UserId> others;
    for (const UserId user : session.Users())
        if (user != Player(0).Id()) others.push_back(user);
    // Stops the test here if the match was not filled to four, since the three others are indexed
    // below.
    ASSERT_EQ(others.size(), 3u);
    auto& statistics = Player(0).Get<IUserStatisticsManager>();
    statistics.SetValue(Player(0).Id(), GameStatisticKey::Kills, 3);
    for (const auto& [user, kills] : {std::pair{others[0], 5}, {others[1], 3}, {others[2], 1}})
        statistics.SetValue(user, GameStatisticKey::Kills, float(kills));
    UiRig::Wait(0.1f);
    UiRig::Picture("deathmatch_kills");
    // The kills are 5, 3 and 1 for the others and 3 for the local player. The first three texts
    // are the leader's place, name and kills, the last three the local player's. The local player
    // ties with others[1] and is expected in third place, behind that user, and not in a shared
    // second.
    EXPECT_THAT(Texts(), ElementsAre("1", session.GetUserName(others[0]), "5", "3", "You", "3"));
}

// "<size=900>" has 10 characters and "Ann" has 3, so 13 parsed characters mean the tag was kept as
// text. Had it been obeyed, only 3 would be left.
TEST(StatisticsRow, ShowsANameFullOfTagsLiterally) {
    const GameHud::UserStatisticsInfo row({}, "<size=900>Ann", 0, 0, 0, 0, "", "", "", {}, {}, {});
    EXPECT_EQ(Engine::RichText::Parse(row.NameCell.Text, {}, true).size(), 13u);
}

TEST_F(RoundScreens, NamesFullOfTagsAreShownLiterally) {
    Start({.Players = 2});
    const std::string name = NameTheSecond("<size=900><color=#FF0000>Ann</color>");
    const UserId ann = Player(1).Id();
    using Deaths = GameCore::Entities::LifeCircle::IEntityDeathRegistry<GameEntity>;
    // The kill feed learns of deaths from this registry, so it is bound before the panel opens.
    Share<Deaths>();

    Open<Panels::GameHud::NotifyGameHudPresenter>("kill_feed");
    // Reports a death directly, without any fighting. The user in the third argument is named
    // first in the feed and the one in the second argument last, which is why the text must end
    // with the long name.
    Player(0).Get<Deaths>().EntityDeath({Player(0).Avatar(), ann, Player(0).Id(), {}});
    UiRig::Wait(0.1f);
    // Guards the index below: without an entry in the feed there would be no first text to read.
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_THAT(Shown(Texts()[0]), testing::EndsWith(" " + name));

    using Panels::GameHud::Highlights::Players::TeammateHighlightDataContext;
    auto& settings = Player(0).Get<GameCore::GameSettings::IGameSettingsManager>();
    settings.SetShowAllyName(true, false);
    settings.SetShowAllyDistance(false, false);
    const Panels::GameHud::Highlights::HighlightCategorySettings category;
    // The marker is built without its presenter, so the test takes over the presenter's steps:
    // bind, activate on an entity, then refresh with a screen area and the viewer's avatar.
    TeammateHighlightDataContext marker(Player(0).Session(), category, settings);
    // The status and the reader are declared before the context, because the binding below refers
    // to both and they have to outlive this test's hold on the context.
    std::string status;
    const Engine::Tracked reader;
    const BindContextPtr context = BindContext::Pool().Rent();
    marker.Bind(*context);
    context->Bind<Engine::FormatArgument>("StatusInfo", &reader, [&](const auto& text) { status = text.Text(""); });
    marker.Activate(Player(0).AvatarOf(ann));
    marker.RefreshContext({0, 0, 1280, 720}, Player(0).Avatar());
    // With the distance switched off the name is the whole status, so the comparison can be exact,
    // tags included.
    EXPECT_EQ(Shown(status), name);
}

// A teammate's marker writes its status again only when the whole metres change, or when the player changes what it
// shows, also while the teammate stands where it stood.
TEST_F(RoundScreens, ATeammatesMarkerShowsWhatTheSettingsAskForAtOnce) {
    Start({.Players = 2});
    const std::string name = NameTheSecond("Ann");
    auto& settings = Player(0).Get<GameCore::GameSettings::IGameSettingsManager>();
    settings.SetShowAllyName(true, false);
    settings.SetShowAllyDistance(false, false);
    using Panels::GameHud::Highlights::Players::TeammateHighlightDataContext;
    const Panels::GameHud::Highlights::HighlightCategorySettings category;
    TeammateHighlightDataContext marker(Player(0).Session(), category, settings);
    // Keeps the last text written. If the marker skips a write, the old text stays here and the
    // next comparison fails.
    std::string status;
    const Engine::Tracked reader;
    const BindContextPtr context = BindContext::Pool().Rent();
    marker.Bind(*context);
    context->Bind<Engine::FormatArgument>("StatusInfo", &reader, [&](const auto& text) { status = text.Text(""); });
    marker.Activate(Player(0).AvatarOf(Player(1).Id()));
    // Nothing in the test moves either avatar between calls, so a new text has to come from the
    // changed setting and not from a changed distance.
    const auto refresh = [&] {
        marker.RefreshContext({0, 0, 1280, 720}, Player(0).Avatar());
        return Shown(status);
    };
    EXPECT_EQ(refresh(), name);
    settings.SetShowAllyDistance(true, false);
    const std::string both = refresh();
    // Wants a number, "m", a line break and the name. "12m\nAnn" would pass, while "m\nAnn" would
    // fail for lack of a number.
    EXPECT_THAT(both, testing::AllOf(testing::EndsWith("m\n" + name), testing::Not(testing::StartsWith("m"))));
    settings.SetShowAllyName(false, false);
    // Only the distance is left now, so putting the name back under it must give the earlier text:
    // "12m" plus "\nAnn" is "12m\nAnn" again.
    EXPECT_EQ(refresh() + "\n" + name, both);
    settings.SetShowAllyDistance(false, false);
    // With both switched off the marker has to write an empty text; leaving the distance standing
    // would fail here.
    EXPECT_EQ(refresh(), "");
}

TEST_F(RoundScreens, AMissingTextSlotOrSocketLeavesABlankAndTheRestWorks) {
    // Withholds the words between the two names in the kill feed and the round label of the
    // controls.
    Start({.Players = 2}, {"GAME/KILL_NOTIFY", "GAME/ROUND_LABEL"});
    ShareTheMatch();
    using Deaths = GameCore::Entities::LifeCircle::IEntityDeathRegistry<GameEntity>;
    Share<Deaths>();
    ISessionController& session = Player(0).Session();
    // An id that belongs to neither of the two players, used below for a seat and for the owner of
    // an entity.
    const UserId stranger{GameCore::Network::UserTag::Player, 77};

    Open<Panels::GameHud::NotifyGameHudPresenter>("kill_feed");
    Player(0).Get<Deaths>().EntityDeath({Player(0).Avatar(), Player(1).Id(), Player(0).Id(), {}});
    UiRig::Wait(0.1f);
    // The two spaces are the ones that normally surround the missing words. Both names still
    // appear, with a blank between them.
    EXPECT_THAT(Texts(), ElementsAre(testing::ResultOf(&Shown, session.GetUserName(Player(0).Id()) + "  " +
                                                                   session.GetUserName(Player(1).Id()))));

    Open<Panels::GameHud::InputGameHudPresenter>("controls");
    // Contains("") asks for a label that is exactly empty, so the round label must be there and
    // blank, and no other label may mention a round.
    EXPECT_THAT(Texts(), testing::AllOf(Contains(""), testing::Not(Contains(HasSubstr("Round")))));

    Open<SingleWaitingPresenter>("waiting");
    // A change for a slot the screen does not have must end in a warning and leave the screen
    // running.
    session.SlotManager().SlotChange(SlotId::Invalid, stranger);
    EXPECT_THAT(_log.Warnings, Contains(HasSubstr("Unknown slot id")));

    using Panels::GameHud::Highlights::Players::TeammateHighlightDataContext;
    const Panels::GameHud::Highlights::HighlightCategorySettings category;
    TeammateHighlightDataContext marker(session, category,
                                        Player(0).Get<GameCore::GameSettings::IGameSettingsManager>());
    const Engine::Tracked reader;
    Engine::Color color;
    const BindContextPtr context = BindContext::Pool().Rent();
    marker.Bind(*context);
    context->Bind<Engine::Color>("PlayerColor", &reader, [&](Engine::Color value) { color = value; });
    // A bare entity stands in for an avatar. Its owner is not in the session, so there is no
    // player to take a colour from and the marker is expected to fall back to white.
    GameEntity& body = *Ecs::Handle<GameEntity>(Player(0).Game().CreateEntity());
    body.AddOwner(stranger);
    // No refresh follows, so the colour has to be set by the time Activate returns.
    marker.Activate(&body);
    EXPECT_EQ(color, Engine::Color::White());
}

// The configuration has no settings for enemies.
class EnemyMarkers final : public Panels::GameHud::Highlights::HighlightPresenterBase {
public:
    using HighlightPresenterBase::HighlightPresenterBase;

    // Borrows the teammates' view, so that the panel can open although enemies have no settings.
    std::string ViewKey() const override { return "teammates_highlight_hud"; }

private:
    Panels::GameHud::Highlights::HighlightCategory HighlightedCategoryKey() const override {
        return Panels::GameHud::Highlights::HighlightCategory::Enemy;
    }
    // Must not be reached, as there are no settings to pass in. ADD_FAILURE marks the test as
    // failed without stopping it, so a context is still owed to the caller and null is returned.
    ContextPtr CreateContextForEntity(const Panels::GameHud::Highlights::HighlightCategorySettings&) override {
        ADD_FAILURE() << "A marker without settings";
        return nullptr;
    }
};

TEST_F(RoundScreens, ACategoryWithoutSettingsGetsNoMarkers) {
    Start({.Players = 1});
    using HighlightsManagement::EntityHighlightManager;
    Share<EntityHighlightManager>();
    auto& highlights = Player(0).Get<EntityHighlightManager>();
    const auto enemy = [&] { return &Player(0).Game().CreateEntity(); };
    // One enemy is registered before the panel opens and another while it is open, so both the
    // entities found at the start and those added later are covered.
    highlights.RegisterHighlightEntity(Panels::GameHud::Highlights::HighlightCategory::Enemy, *enemy());
    Open<EnemyMarkers>("enemy_markers");
    highlights.RegisterHighlightEntity(Panels::GameHud::Highlights::HighlightCategory::Enemy, *enemy());
    UiRig::Wait(0.1f);
    EXPECT_THAT(_log.Warnings, Contains(HasSubstr("Can`t find highlight configuration for Enemy")));
    // The warning alone is not enough: no marker node may have been created under the view either.
    EXPECT_EQ(_view->Children().size(), 0u);
}

TEST_F(RoundScreens, WaitingScreensSeatEverybodyAndForgetThemWhenForcedShut) {
    Start({.FillUpTo = 3});
    ISessionController& session = Player(0).Session();
    std::vector<std::string> names;
    for (const UserId user : session.Users()) names.push_back(session.GetUserName(user));

    const RoutePtr single = Open<SingleWaitingPresenter>("waiting_single");
    // A superset is enough, since the screen may show other labels besides the names.
    EXPECT_THAT(Texts(), IsSupersetOf(names));
    single->RouteBack(true);
    const RoutePtr teams = Open<TeamWaitingPresenter>("waiting_teams");
    EXPECT_THAT(Texts(), IsSupersetOf(names));

    const SlotId own = session.SlotManager().GetSlot(Player(0).Id());
    // An empty user id vacates the seat, and the name has to disappear without a wait.
    session.SlotManager().SlotChange(own, UserId{});
    EXPECT_THAT(Texts(), testing::Not(Contains(session.GetUserName(Player(0).Id()))));
    teams->RouteBack(true);
    // Forgets the warnings so far, so the check below concerns only what happens after the forced
    // close.
    _log.Warnings.clear();
    // Seats the player again with both screens shut. A screen that still listened but had
    // forgotten its seats would report an unknown slot.
    session.SlotManager().SlotChange(own, Player(0).Id());
    EXPECT_THAT(_log.Warnings, testing::Not(Contains(HasSubstr("Unknown slot"))));
}

TEST_F(RoundScreens, RespawnPanelNamesTheKillerAndClosesWithTheNewAvatar) {
    Start({.Players = 2});
    // The tags in the name let the test check as well that the panel shows it literally.
    const std::string killer = NameTheSecond("<b>Bo</b>");
    Player(1).Avatar().SetIsShooting(true);
    // Puts the first player five units from the second, who keeps shooting, so that the death
    // comes from the real match.
    Testing::WorldRig::Place(Player(0).Avatar(), Player(1).Avatar().position().Value + Engine::Vector3(0, 0, -5));
    const auto& deaths = Player(0).Get<RespawnHudPresenter::IGameDeathRegistryManager>();
    // The death is over before the panel opens, so the panel has to take the killer from the
    // stored death data and cannot rely on the event.
    Await([&] { return deaths.LastLocalDeathData().has_value(); });
    // With no handlers beforehand, the ones found after opening can be put down to the panel.
    EXPECT_FALSE(deaths.LocalDeath.HasHandlers());
    RoutePtr route = Open<RespawnHudPresenter>("respawn");
    EXPECT_TRUE(deaths.LocalDeath.HasHandlers());
    IUiSceneController& scene = route->Scene();
    route->RouteBack(true);
    EXPECT_FALSE(deaths.LocalDeath.HasHandlers()) << "A forced close ends what the showing began";
    route = scene.RouteTo("screen", true);
    UiRig::Wait(0.1f);
    EXPECT_THAT(Texts(), Contains(testing::ResultOf(&Shown, testing::EndsWith(" " + killer))));
    // The last label is the countdown. stoi throws if it does not begin with a number, which fails
    // the test.
    const int seconds = std::stoi(Texts().back());
    UiRig::Wait(1);
    EXPECT_EQ(std::stoi(Texts().back()), seconds - 1);
    // Nobody closes the panel here; it has to go by itself. The avatar is then fetched anew and
    // must be alive.
    Await([&] { return !route->IsVisible(); });
    EXPECT_FALSE(Player(0).Avatar().isDied());
}

// Declared ahead because the two types need each other: Hold contains a pointer to a member of
// ForcedClose, and ForcedClose takes Hold as its parameter.
class ForcedClose;

// What a panel holds on to while it is open, and must let go of when it is shut without being hidden first.
struct Hold {
    // Doubles as the picture name and the test name's suffix, so it must be unique among the rows
    // and use only letters, digits and underscores.
    std::string Panel;
    // Opens the panel; it points to one instance of the Opens template, which fixes the presenter
    // type.
    RoutePtr (ForcedClose::*Open)();
    // Must be true while the panel is open and false once it is shut. It can be asked repeatedly,
    // so it may not alter what it inspects for good.
    std::function<bool(ForcedClose&, Framework::Presenter::PresenterBase&)> IsHeld;
};

class ForcedClose : public RoundScreens, public testing::WithParamInterface<Hold> {
public:
    // Gives Open a form without arguments, so that a pointer to it fits in Hold. It is public,
    // like the helpers below, because the rows are written outside the class.
    template <class TPresenter>
    RoutePtr Opens() {
        return Open<TPresenter>(GetParam().Panel);
    }

    // Whether the avatar still has the listener; it keeps it.
    template <class TListener>
    bool Listens(bool (GameEntity::*remove)(TListener*), void (GameEntity::*add)(TListener*), TListener* listener) {
        GameEntity& avatar = Player(0).Avatar();
        // Removing is how the test finds out: the result tells whether the listener was
        // registered. If it was, it is added again, so that the close still finds it and the later
        // check means something.
        if (!(avatar.*remove)(listener)) return false;
        (avatar.*add)(listener);
        return true;
    }

    GameEntity& Avatar() { return Player(0).Avatar(); }
    InputContext& Inputs() { return Player(0).Get<InputContext>(); }
    auto& Damage() { return Player(0).Get<Panels::GameHud::IDamageEventsProvider>(); }
};

TEST_P(ForcedClose, LetsGoOfWhatTheShowingHeld) {
    Start({.Players = 1});
    ShareTheMatch();
    const Hold& hold = GetParam();
    const RoutePtr route = (this->*hold.Open)();
    // The presenter is used after the close too, as the identity to look for among the holders.
    auto& presenter = *route->Presenter();
    // Without this check first, a panel that never took hold of anything would pass the test.
    ASSERT_TRUE(hold.IsHeld(*this, presenter));
    route->RouteBack(true);
    EXPECT_FALSE(hold.IsHeld(*this, presenter));
}

// One row for each panel, with its own way of proving the hold: a listener on an input entity, a
// retained avatar, a listener on the avatar, or a handler on the damage event. The last one does
// not ask whose handler it is, so it relies on nothing else handling that event in this match.
INSTANTIATE_TEST_SUITE_P(
    Hud, ForcedClose,
    testing::Values(Hold{"Controls", &ForcedClose::Opens<Panels::GameHud::InputGameHudPresenter>,
                         [](ForcedClose& test, auto& presenter) {
                             // Cast to the interface before comparing, since a base part of an
                             // object can have another address than the object itself. The
                             // pointers compared below are then of the same type.
                             const auto* listener = dynamic_cast<IInteractionTargetListener*>(&presenter);
                             return std::ranges::any_of(test.Inputs().GetEntities(), [&](InputEntity* input) {
                                 // The listener component is read only after its presence is
                                 // confirmed, as input entities may lack one.
                                 return input->hasInteractionTargetListener() &&
                                        input->interactionTargetListener().Value.Get() == listener;
                             });
                         }},
                    Hold{"Vitals", &ForcedClose::Opens<Panels::GameHud::HudPlayerInfoPresenter>,
                         [](ForcedClose& test, auto& presenter) { return test.Avatar().IsRetainedBy(&presenter); }},
                    Hold{"Weapons", &ForcedClose::Opens<Panels::GameHud::EquipmentGameHudPresenter>,
                         [](ForcedClose& test, auto& presenter) {
                             return test.Listens(&GameEntity::RemoveUsedWeaponEquipmentListener,
                                                 &GameEntity::AddUsedWeaponEquipmentListener,
                                                 dynamic_cast<IUsedWeaponEquipmentListener*>(&presenter));
                         }},
                    Hold{"HitSide", &ForcedClose::Opens<Panels::GameHud::HudPlayerDamagePresenter>,
                         [](ForcedClose& test, auto&) { return test.Damage().HandledDamage.HasHandlers(); }}),
    [](const auto& row) { return row.param.Panel; });

TEST_F(RoundScreens, RoundBannerCountsDownOnceTheNextRoundIsPrepared) {
    // Five-second rounds bring the end of the first round quickly, and best of three leaves a next
    // one to prepare for.
    Start({.Players = 2, .RoundSeconds = 5, .BestOf = 3});
    Await([&] { return Player(0).IsIn(GameState::RoundFinalizing); });
    RoutePtr banner = Open<GameHud::RoundResultPresenter>("round_result");
    IUiSceneController& scene = banner->Scene();
    // Shut while the round is still finalizing, before the countdown begins, so that a leftover
    // countdown would start later with no banner on show.
    banner->RouteBack(true);
    Await([&] { return Player(0).IsIn(GameState::RoundPreparing); });
    // One step in the preparing state gives a countdown that was left running the chance to sound.
    Engine::Loop::Step();
    EXPECT_THAT(_sounds->Heard, testing::IsEmpty()) << "A banner shut by force counts nothing down";

    banner = scene.RouteTo("screen", true);
    Engine::Loop::Step();
    // A single step after reopening must bring exactly one sound, since the list was empty just
    // before.
    EXPECT_EQ(_sounds->Heard.size(), 1u);
    // The digit must not be zero: the countdown is still running when the banner comes back.
    EXPECT_THAT(Texts(), Contains(testing::ContainsRegex("Next round in <b>[1-9]")));
    Await([&] { return !Player(0).IsIn(GameState::RoundPreparing); });
    UiRig::Wait(0.1f);
    // Once preparing is over the text rests at zero. The comparison is with the raw markup, tags
    // included.
    EXPECT_THAT(Texts(), Contains("Next round in <b>0</b>"));
}

}
