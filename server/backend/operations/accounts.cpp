#include <algorithm>

#include "platform/base/digest.h"
#include "platform/base/text.h"
#include "server/backend/operations/operations.h"

namespace Server::Operations {
namespace {

constexpr std::int64_t TicketLifeMilliseconds = 24 * 60 * 60 * 1000;
constexpr std::size_t TicketBytes = 32;
constexpr std::size_t MaxLanguageBytes = 32;
constexpr int MinNameLength = 3;
constexpr int MaxNameLength = 25;
// A profile belongs to a player's account in this game; no other kind of entity has one here.
constexpr const char* PlayerEntityType = "title_player_account";

PlayerId CreatePlayer(const Call& call) {
    PlayerId id;
    do {
        id = Engine::ToUpper(Engine::ToHex(Engine::RandomBytes(8)));
    } while (id[0] == '0' || call.Store.FindPlayer(id));
    call.Store.AddPlayer(id);
    return id;
}

Json::Value Admit(const Call& call, const PlayerId& player, bool newlyCreated) {
    RequireGoodStanding(call, player);
    const std::string ticket = Engine::ToHex(Engine::RandomBytes(TicketBytes));
    call.Store.AddTicket(ticket, player, call.Now, call.Now + TicketLifeMilliseconds);
    return Json::Value::Object(
        {{"PlayerId", player}, {"EntityId", player}, {"Ticket", ticket}, {"NewlyCreated", newlyCreated}});
}

// A code of the stand-in sign-in is "<account secret>.<nonce>".
std::string RedeemPlatformAccount(const Call& call) {
    const std::string& code = call.Text("Code");
    const std::size_t dot = code.find('.');
    if (dot == 0 || dot == std::string::npos || !call.Store.UseOnce(OneTimeKind::SignInCode, code))
        throw Refusal{BackendError::UserNotValid};
    return code.substr(0, dot);
}

Player ExistingPlayer(const Call& call, const PlayerId& id) {
    const std::optional<Player> player = call.Store.FindPlayer(id);
    if (!player) throw Refusal{BackendError::AccountNotFound};
    return *player;
}

void RequireOwnProfile(const Call& call) {
    if (call.Text("EntityId") != call.Caller || call.Text("EntityType") != PlayerEntityType)
        throw Refusal{BackendError::NotAllowed};
}

bool IsAcceptableName(const std::string& name) {
    const int length = Engine::Utf16Length(name);
    const bool hasControl = std::ranges::any_of(name, [](unsigned char byte) { return byte < ' ' || byte == 0x7F; });
    return length >= MinNameLength && length <= MaxNameLength && !hasControl && !Engine::IsBlank(name);
}

}  // namespace

Json::Value LoginWithDevice(const Call& call) {
    const std::string& device = call.Text("DeviceId");
    if (const auto known = call.Store.FindByCredential(CredentialKind::Device, device))
        return Admit(call, *known, false);
    if (!call.Flag("Create")) throw Refusal{BackendError::AccountNotFound};

    const PlayerId player = CreatePlayer(call);
    call.Store.LinkCredential(CredentialKind::Device, device, player);
    return Admit(call, player, true);
}

Json::Value LoginWithPlatform(const Call& call) {
    const auto player = call.Store.FindByCredential(CredentialKind::Platform, RedeemPlatformAccount(call));
    if (!player) throw Refusal{BackendError::AccountNotFound};
    return Admit(call, *player, false);
}

Json::Value LinkDevice(const Call& call) {
    const std::string& device = call.Text("DeviceId");
    const auto holder = call.Store.FindByCredential(CredentialKind::Device, device);
    // Not even by force: another player's serial is that player's only way in.
    const bool othersSerial = device != call.Caller && call.Store.FindPlayer(device);
    if (othersSerial || (holder && holder != call.Caller && !call.Flag("Force")))
        throw Refusal{BackendError::LinkedToAnotherAccount};
    call.Store.LinkCredential(CredentialKind::Device, device, call.Caller);
    return Json::Value::Object();
}

Json::Value LinkPlatform(const Call& call) {
    const std::string account = RedeemPlatformAccount(call);
    if (!call.Flag("Force")) {
        if (call.Store.HasCredential(CredentialKind::Platform, call.Caller))
            throw Refusal{BackendError::AccountAlreadyLinked};
        if (call.Store.FindByCredential(CredentialKind::Platform, account))
            throw Refusal{BackendError::LinkedToAnotherAccount};
    }
    call.Store.LinkCredential(CredentialKind::Platform, account, call.Caller);
    return Json::Value::Object();
}

Json::Value FindAccount(const Call& call) {
    const Json::Value* name = call.Parameters.Find("Name");
    const PlayerId id =
        name ? call.Store.FindByName(name->AsString()).value_or("") : call.Parameters["PlayerId"].AsText();
    return Json::Value::Object({{"PlayerId", ExistingPlayer(call, id).Id}});
}

Json::Value GetProfile(const Call& call) {
    const Player player = ExistingPlayer(call, call.Text("PlayerId"));
    return Json::Value::Object({{"Name", player.Name}, {"PlayerId", player.Id}, {"TitleId", call.Documents.TitleId}});
}

Json::Value SetName(const Call& call) {
    Player player = call.CallerRecord();
    player.Name = call.Text("Name");
    if (!IsAcceptableName(player.Name)) throw Refusal{BackendError::InvalidRequest};
    if (call.Store.FindByName(player.Name).value_or(call.Caller) != call.Caller)
        throw Refusal{BackendError::UsernameNotAvailable};
    call.Store.SavePlayer(player);
    return Json::Value::Object({{"Name", player.Name}});
}

Json::Value GetLanguage(const Call& call) {
    RequireOwnProfile(call);
    return Json::Value::Object({{"Language", call.CallerRecord().Language}});
}

Json::Value SetLanguage(const Call& call) {
    RequireOwnProfile(call);
    Player player = call.CallerRecord();
    player.Language = call.Parameters.At("Language").AsString();
    if (player.Language.size() > MaxLanguageBytes) throw Refusal{BackendError::InvalidRequest};
    call.Store.SavePlayer(player);
    return Json::Value::Object();
}

Json::Value GetRoomToken(const Call& call) {
    // The game asks once for each login and connects with it again and again.
    const std::int64_t expires = (call.Now + TicketLifeMilliseconds) / 1000;
    return Json::Value::Object({{"Token", call.Options.Tokens.Issue(call.Caller, call.Text("AppId"), expires)}});
}

}  // namespace Server::Operations
