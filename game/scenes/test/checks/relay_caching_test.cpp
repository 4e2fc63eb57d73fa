/*
 * Draws buttons that drive an injected room client, and beside them the strings that came in.
 * Starting registers the object for the client's callbacks and for drawing, so injection has to
 * come first. A click runs its request inside the same draw call. Incoming events reach OnEvent,
 * which fills the list that the next Draw reads.
 */
#include "game/scenes/test/checks/relay_caching_test.h"

#include "platform/assets/registry.h"
#include "platform/base/format.h"
#include "platform/base/text.h"
#include "platform/canvas/gui/gui.h"
#include "platform/device/device.h"
#include "platform/di/container.h"

namespace Scenes::RelayCachingTest {
namespace {

using namespace Engine;
using Online::ClientState, Online::EventCaching;

constexpr const char* RoomName = "TestRoom";

// Compares states by their order in the enum, so moving an enumerator changes the answer. Whatever
// falls outside the name server's and the game server's ranges counts as the master server.
const char* ServerOf(ClientState state) {
    if (state <= ClientState::ConnectedToNameServer) return "NameServer";
    return state >= ClientState::ConnectedToGameServer && state <= ClientState::Leaving ? "GameServer" : "MasterServer";
}

}

void RelayCachingTestManager::Inject(Di::Container& container) { _client = container.Resolve<Online::RoomClient>(); }

void RelayCachingTestManager::OnStart() {
    _client->AddCallbackTarget(*this);
    Gui::Drawing().Add(this, &RelayCachingTestManager::Draw);
}

void RelayCachingTestManager::OnDestroy() {
    // A client that was never injected has no registration to undo.
    if (_client) _client->RemoveCallbackTarget(*this);
}

void RelayCachingTestManager::OnEvent(const Online::RoomEvent& event) {
    const auto* text = std::get_if<std::string_view>(&event.Content);
    // The event carries only a view of the text, so the list makes a string of its own. Events
    // with another code, or whose content is not a string, are ignored.
    if (event.Code == TestEventCode && text) _receivedStrings.emplace_back(*text);
}

void RelayCachingTestManager::Connect() {
    _client->SetAppId(_client->ServerSettings().AppId);
    _client->SetGameVersion(ApplicationVersion());
    _client->ConnectToBestRegion();
}

void RelayCachingTestManager::CreateRoom() {
    Online::RoomOptions options;
    options.MaxPlayers = 4;
    _client->CreateRoom(RoomName, options);
}

void RelayCachingTestManager::JoinRoom() { _client->JoinRoom(RoomName); }

void RelayCachingTestManager::LeaveRoom() {
    _client->LeaveRoom();
    // Emptying the list means that after joining again it shows only what arrived since.
    _receivedStrings.clear();
}

void RelayCachingTestManager::Send(EventCaching caching) {
    // The counter goes up first, so the first text is "String 1". Leaving a room does not reset
    // it, which keeps the texts of one run distinct.
    const std::string text = Format("String {0}", ++_someI);
    // The text is passed as a string_view because that is the content type that OnEvent looks for.
    _client->RaiseEvent(TestEventCode, std::string_view(text), {Online::ReceiverGroup::All, caching, {}},
                        /*reliable*/ true);
}

void RelayCachingTestManager::Draw() {
    const auto drawReceived = [this] {
        // Goes backwards, so that the newest string is on top: "String 2" stands above "String 1".
        for (auto text = _receivedStrings.rbegin(); text != _receivedStrings.rend(); ++text) Gui::Label(*text);
    };
    Gui::Row([&] {
        Gui::Column([this] { DrawControls(); }, /*boxed*/ true);
        Gui::Column(drawReceived, /*boxed*/ true);
    });
}

void RelayCachingTestManager::DrawControls() {
    Gui::Label(Format("Is connected: {0}", _client->IsConnected()));
    Gui::Label(Format("In room: {0}", _client->InRoom()));
    Gui::Label(Format("Server: {0}", ServerOf(_client->State())));
    if (Gui::Button("Connect")) Connect();
    if (Gui::Button("Create room")) CreateRoom();
    if (Gui::Button("Connect to room")) JoinRoom();
    if (Gui::Button("Leave room")) LeaveRoom();
    if (Gui::Button("Send simple event")) Send(EventCaching::DoNotCache);
    if (Gui::Button("Send AddToCache")) Send(EventCaching::AddToRoomCacheGlobal);
    if (Gui::Button("Send SliceSetIndex")) Send(EventCaching::SliceSetIndex);
    if (Gui::Button("Send SliceIncreaseIndex")) Send(EventCaching::SliceIncreaseIndex);
    _targetIndex = ParseInteger(Gui::TextField(std::to_string(_targetIndex))).value_or(_targetIndex);
    if (Gui::Button("Send SlicePurgeIndex")) Send(EventCaching::SlicePurgeIndex);
    if (Gui::Button("Send SlicePurgeUpToIndex")) Send(EventCaching::SlicePurgeUpToIndex);
}

REGISTER_TYPE(RelayCachingTestManager)

}
