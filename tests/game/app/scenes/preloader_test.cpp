/*
 * Plays the start of the game against servers that are really there, or really are not, on the
 * loopback address. Small helpers hold a working backend or a port that refuses connections, and
 * scripted players are pointed at them. The tests read the message box and the log to see what was
 * told, then press its button to see how the start goes on. Others check that a restarted
 * preloader drops its earlier work and that an update is offered only once downloaded.
 */
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <set>

#include "game/app/scene_loading/i_scene_loader.h"
#include "game/data/root_data_context.h"
#include "game/settings/local/language_manager.h"
#include "platform/base/text.h"
#include "platform/canvas/graphics/label.h"
#include "platform/online/backend/protocol.h"
#include "platform/online/phone/app_store.h"
#include "server/backend/backend.h"
#include "tests/support/certificate.h"
#include "tests/support/game/player/scripted_player.h"
#include "tests/support/log_capture.h"
#include "tests/support/temporary_folder.h"

namespace {

using GameCore::SceneControllers::ISceneLoader;
using Testing::ScriptedPlayer;

// The real backend on a loopback port, over plain HTTP or with a certificate.
class LoopbackBackend {
public:
    // The members are built in the order of their declaration, and each needs the one before it.
    // The HTTP server comes last and so is destroyed first, before the backend that its handler
    // calls.
    explicit LoopbackBackend(const Online::TlsIdentity& identity = {}, std::uint16_t port = 0)
        : _options(Server::BackendOptions::ForDataFolder(_folder.Path, false)),
          _backend(_options),
          _http(
              "127.0.0.1", port, Online::BackendRequestPath, Online::MaxBackendRequestBytes,
              [this](std::string_view request, const std::string& peer) { return _backend.Handle(request, peer); },
              _options.Http, identity) {}

    // The port really in use. With the default of 0 the system picks a free one, so tests must ask
    // for it here.
    std::string Port() const { return std::to_string(_http.Port()); }

private:
    Testing::TemporaryFolder _folder;
    Server::BackendOptions _options;
    Server::Backend _backend;
    Online::HttpServer _http;
};

// A loopback port that is bound and never listens, so that every connection to it is refused.
class ClosedPort {
public:
    // Binding to port 0 lets the system choose, and getsockname then reads the choice back. As
    // listen is not called, the port stays taken while connections to it are refused.
    ClosedPort() : _socket(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
        socklen_t size = sizeof address;
        if (_socket < 0 || bind(_socket, reinterpret_cast<const sockaddr*>(&address), size) != 0 ||
            getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw Engine::Error("Cannot bind a loopback port");
        // The address holds the port in network byte order, and Port is kept in the machine's own.
        Port = ntohs(address.sin_port);
    }
    // A copy would close the same descriptor a second time.
    ClosedPort(const ClosedPort&) = delete;
    ~ClosedPort() { Open(); }

    // Lets another take the port.
    void Open() {
        // Leaves -1 behind, so the destructor does nothing after an earlier call.
        if (_socket >= 0) close(std::exchange(_socket, -1));
    }

    std::uint16_t Port = 0;

private:
    int _socket;
};

// A missing key fails the test by name, and the empty text returned lets the test go on.
std::string Localized(const std::string& key) {
    std::string text;
    EXPECT_TRUE(ScriptedPlayer::Get<GameCore::LanguageSystem::ILanguageManager>().TryLocalize(key, text)) << key;
    return text;
}

std::vector<std::string> TextsOf(const Engine::Node& view) {
    std::vector<std::string> texts;
    for (const auto& label : view.GetComponentsInChildren<Engine::Label>()) texts.push_back(label->Text());
    return texts;
}

TEST(Preloader, AReturnToItCancelsTheBringUpThatWasUnderWay) {
    ScriptedPlayer player;
    auto& scenes = player.Get<ISceneLoader>();
    auto& data = player.Get<GameLayer::DataContexts::DataContext>();
    int preloaders = 0, menus = 0;
    // Whatever is not the menu counts as a preloader, so an unexpected scene would also upset the
    // counts below.
    scenes.SceneLoaded.Add(&player,
                           [&](auto&, const Engine::Scene& scene) { ++(scene.Name() == "Menu" ? menus : preloaders); });
    // The first bring-up must have begun before it can be cancelled.
    player.Await("the first scene", [&] { return preloaders == 1; });

    // Without data the first bring-up waits, and would go on beside the second once that has loaded them.
    data.Reset();
    scenes.LoadScene("Preloader");
    player.AwaitView("nickname_view");
    // Leaves time for a first bring-up that was still alive to load a menu of its own.
    player.Wait(10);

    EXPECT_EQ(preloaders, 2);
    // A second menu would mean that both bring-ups ran to their end.
    EXPECT_EQ(menus, 1);
}

// Each way that the server that the player gave can fail, made for real.
TEST(Preloader, TheConnectionFailurePopupSaysWhatStandsInTheWayAtTheAddressGiven) {
    const Testing::TemporaryFolder folder;
    // Three separate certificates: two for the default names, and one that names a host other than
    // the address used below.
    const Testing::Certificate own = Testing::MakeCertificate(folder.Path);
    const Testing::Certificate other = Testing::MakeCertificate(folder.Path, "other");
    const Testing::Certificate elsewhere = Testing::MakeCertificate(folder.Path, "elsewhere", "DNS:elsewhere.example");
    const ClosedPort closed;
    const LoopbackBackend plain, secure({own.CertificateFile, own.KeyFile}),
        misnamed({elsewhere.CertificateFile, elsewhere.KeyFile});

    // Each row is wrong in one respect. The untrusted server is met with a certificate file that
    // is not its own. The misnamed one is met with its own file, so only the host's name can be at
    // fault. The last two rows give each server the scheme of the other.
    const struct {
        std::string Address, Trusted, Reason, Logged;
    } cases[] = {
        {"http://127.0.0.1:" + std::to_string(closed.Port), "", "MENU/FAILED_NETWORK_REASONS/NO_SERVER",
         "no server answers there"},
        {"https://127.0.0.1:" + secure.Port(), other.CertificateFile, "MENU/FAILED_NETWORK_REASONS/UNTRUSTED",
         "the server's certificate is not vouched for"},
        {"https://127.0.0.1:" + misnamed.Port(), elsewhere.CertificateFile, "MENU/FAILED_NETWORK_REASONS/OTHER_HOST",
         "the server's certificate names another host"},
        {"http://127.0.0.1:" + secure.Port(), "", "MENU/FAILED_NETWORK_REASONS/SPEAKS_HTTPS",
         "the server speaks HTTPS, where http:// was given"},
        {"https://127.0.0.1:" + plain.Port(), own.CertificateFile, "MENU/FAILED_NETWORK_REASONS/SPEAKS_HTTP",
         "the server speaks plain HTTP, where https:// was given"},
    };
    std::set<std::string> shown;
    for (const auto& [address, trusted, reason, logged] : cases) {
        // A new log for each case, so that a warning from an earlier one cannot satisfy the check.
        const Testing::LogCapture log;
        ScriptedPlayer player({.Game = {.Server = address, .ServerCertificates = trusted}});
        const Engine::Node& box = player.AwaitView("message_box_view");
        const std::string text = Localized("MENU/FAILED_NETWORK_CONNECTION_MESSAGE");
        // The text must have room for both the address and the reason, or the replacements below
        // would hide that one is never shown.
        EXPECT_THAT(text, testing::AllOf(testing::HasSubstr("{0}"), testing::HasSubstr("{1}")));
        // The reason goes in first and the address second, so a {0} inside the reason is filled
        // with the address as well.
        const std::string message =
            Engine::ReplaceAll(Engine::ReplaceAll(text, "{1}", Localized(reason)), "{0}", address);
        EXPECT_THAT(TextsOf(box), testing::IsSupersetOf({Localized("MENU/MESSAGE_ERROR"), message})) << address;
        EXPECT_TRUE(log.HasWarning(address + ": " + logged)) << testing::PrintToString(log.Warnings);
        shown.insert(Localized(reason));
    }
    // The set keeps equal texts once, so its size matches only if each of the five reasons reads
    // differently.
    EXPECT_EQ(shown.size(), std::size(cases));
}

// Retry asks again, as often as the player presses it, and goes on once the server answers.
TEST(Preloader, RetryAsksAgainUntilTheServerAnswers) {
    // Optional, so that the port can be let go in the middle of the test.
    std::optional<ClosedPort> closed(std::in_place);
    const std::uint16_t port = closed->Port;
    const Testing::LogCapture log;
    ScriptedPlayer player({.Game = {.Server = "127.0.0.1:" + std::to_string(port)}});
    // Counts afresh at each call, so it can be polled while the game runs.
    const auto failures = [&] {
        return std::ranges::count_if(
            log.Warnings, [](const std::string& line) { return Engine::Contains(line, "no server answers there"); });
    };
    player.AwaitView("message_box_view");
    EXPECT_EQ(failures(), 1);

    player.Press("message_box_view", "ButtonClick");
    // The log is awaited before the box, because the box from the first failure could otherwise be
    // taken for the second.
    player.Await("the second failure", [&] { return failures() == 2; });
    player.AwaitView("message_box_view");

    // The port must be free before the backend binds it. The game keeps the address it was given,
    // so the server has to appear on that very port.
    closed.reset();
    const LoopbackBackend backend({}, port);
    player.Press("message_box_view", "ButtonClick");
    player.AwaitView("preloader_view");
    // The third attempt went through without adding a failure.
    EXPECT_EQ(failures(), 2);
}

// The backend answers, and nothing hears on the port's UDP side, as when a firewall lets only TCP through. The box
// names the server as the start-up's does, and its OK starts again from the preloader, which asks once more.
TEST(Preloader, ARoomServiceThatDoesNotAnswerIsToldAndNamedInTheLog) {
    const LoopbackBackend backend;
    const std::string place = "127.0.0.1:" + backend.Port();
    const Testing::LogCapture log;
    ScriptedPlayer player({.Game = {.Server = place}});
    const Engine::Node& box = player.AwaitView("message_box_view", 60);
    const std::string server = Engine::ReplaceAll(Localized("POPUPS/SERVER_AT"), "{0}", "http://" + place);
    EXPECT_THAT(TextsOf(box),
                testing::Contains(Engine::ReplaceAll(Localized("POPUPS/RECONNECT_MESSAGE_BOX/BODY"), "{0}", server)));
    EXPECT_THAT(TextsOf(box), testing::Contains(testing::HasSubstr("http://" + place)));
    EXPECT_TRUE(log.HasWarning("No room service answers at " + place + " (UDP)"));

    const auto unanswered = [&] {
        return std::ranges::count_if(log.Warnings, [&](const std::string& line) {
            return Engine::Contains(line, "No room service answers at " + place);
        });
    };
    // Several attempts may have been logged by now, so the test waits for more than this number
    // instead of a fixed one.
    const auto before = unanswered();
    player.Press("message_box_view", "ButtonClick");
    player.Await(
        "another attempt", [&] { return unanswered() > before; }, 60);
}

// Runs the same offer twice, with a download that succeeds and one that fails, so the missing box
// in the second run is known to come from the failure.
TEST(Preloader, AnUpdateIsOfferedOnlyAfterItsDownloadSucceeded) {
    for (const bool downloads : {true, false}) {
        ScriptedPlayer player({.Seed = 1 + downloads});
        auto& store = player.Get<Online::AppUpdates>();
        // Set before the player is run on, so that the check for a new version finds the offer.
        store.Offered = {.Availability = Online::UpdateAvailability::UpdateAvailable, .Priority = 2};

        Testing::LogCapture log;
        player.Await("the question to the store", [&] { return log.HasWarning("Check new version"); });
        // Set only after the check has been logged, so that the error strikes what follows the
        // button and not the check itself.
        if (!downloads) store.Error = Online::StoreError::RequestFailed;
        player.Press("message_box_view", "ButtonClick");
        player.Wait(8);

        // The double box is the offer to update. After the failed download it must still be absent
        // when the wait is over.
        EXPECT_EQ(static_cast<bool>(player.View("message_box_double_view")), downloads);
    }
}

}
