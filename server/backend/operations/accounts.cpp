#include <algorithm>

#include "platform/base/digest.h"
#include "platform/base/errors.h"
#include "platform/base/text.h"
#include "server/backend/belongings.h"
#include "server/backend/operations/operations.h"

namespace Server::Operations {
namespace {

constexpr std::int64_t TicketLifeMilliseconds = 24 * 60 * 60 * 1000;
constexpr std::size_t TicketBytes = 32;
constexpr std::size_t MaxLanguageBytes = 32;
constexpr int MinNameLength = 3;
constexpr int MaxNameLength = 25;
// 128 bits in hexadecimal digits.
constexpr std::size_t MinDeviceCodeLength = 32;
// The key of a session as the game writes it down: a digest of its ticket, 256 bits in hexadecimal digits.
constexpr std::size_t MinSessionKeyLength = 64;
// A profile belongs to a player's account in this game; no other kind of entity has one here.
constexpr const char* PlayerEntityType = "title_player_account";

// Nor the code of a device: an id is public, and must open nothing.
PlayerId CreatePlayer(const Call& call) {
    PlayerId id;
    do {
        id = Engine::ToUpper(Engine::ToHex(Engine::RandomBytes(8)));
    } while (id[0] == '0' || call.Store.FindPlayer(id) || call.Store.FindByCredential(CredentialKind::Device, id));
    call.Store.AddPlayer(id);
    return id;
}

// The account that a device's code opens. A server of earlier versions kept an account's own id as the code of the
// device that made it; as anybody can learn an id, such a code opens nothing, and is only good to be replaced.
std::optional<PlayerId> DeviceAccount(const Call& call, const std::string& code) {
    const std::optional<PlayerId> holder = call.Store.FindByCredential(CredentialKind::Device, code);
    if (holder == code) return std::nullopt;
    return holder;
}

// The caller's own account, when its device still signs in by the account's id, as earlier versions had it, and the
// request names that id as the device's former one. Anybody can learn an id, so naming it proves nothing: the code
// replaces it only over a session of that very account, as the device has after the platform's sign-in.
bool MovesFromFormerId(const Call& call) {
    const Json::Value* former = call.Parameters.Find("FormerDeviceId");
    if (!former || former->IsNull()) return false;
    const std::string& id = call.Text("FormerDeviceId");
    return id == call.Caller && call.Store.FindByCredential(CredentialKind::Device, id) == id;
}

// An account whose device still signs in by the account's id, as earlier versions had it, when the request names that
// id as the device's former one together with the key of the account's last session, as that device wrote it down.
// The key is a digest of a ticket that was issued to that account, and only the device and the account's own session
// record hold it; a clean exit empties the record, and then only the platform's sign-in is left.
std::optional<PlayerId> FormerGuestAccount(const Call& call) {
    const Json::Value* former = call.Parameters.Find("FormerDeviceId");
    const Json::Value* given = call.Parameters.Find("FormerSessionKey");
    if (!former || former->IsNull() || !given || given->IsNull()) return std::nullopt;
    const std::string& id = call.Text("FormerDeviceId");
    const std::string& key = call.Text("FormerSessionKey");
    if (key.size() < MinSessionKeyLength || call.Store.FindByCredential(CredentialKind::Device, id) != id)
        return std::nullopt;
    const std::optional<std::string> record = call.Store.Record(id, RecordArea::Public, "Session");
    if (!record) return std::nullopt;
    try {
        const Json::Value session = Json::Value::ParseObject(*record);
        const Json::Value* kept = session.Find("Key");
        // Compared by their digests, so that the time taken says nothing of the key.
        if (!kept || !kept->IsString() ||
            Engine::Sha256(Engine::AsBytes(kept->AsString())) != Engine::Sha256(Engine::AsBytes(key)))
            return std::nullopt;
    } catch (const Engine::Error&) {
        return std::nullopt;
    }
    return id;
}

// A player's id can never be a code, for it is public; and a new code must be as hard to guess as the game's own,
// 16 random bytes in hexadecimal. Codes that accounts already have keep opening them.
const std::string& NewDeviceCode(const Call& call) {
    const std::string& code = call.Text("DeviceId");
    if (call.Store.FindPlayer(code)) throw Refusal{BackendError::LinkedToAnotherAccount};
    if (code.size() < MinDeviceCodeLength) throw Refusal{BackendError::InvalidRequest};
    return code;
}

Json::Value Admit(const Call& call, const PlayerId& player, bool newlyCreated) {
    RequireGoodStanding(call, player);
    const std::string ticket = Engine::ToHex(Engine::RandomBytes(TicketBytes));
    call.Store.AddTicket(ticket, player, call.Now, call.Now + TicketLifeMilliseconds,
                         call.Options.MaxSessionsPerAccount);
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
    if (const auto known = DeviceAccount(call, device)) return Admit(call, *known, false);
    if (const auto former = FormerGuestAccount(call)) {
        call.Store.LinkCredential(CredentialKind::Device, NewDeviceCode(call), *former);
        return Admit(call, *former, false);
    }
    if (!call.Flag("Create")) throw Refusal{BackendError::AccountNotFound};
    const std::string& code = NewDeviceCode(call);
    // Each account may hold seats and rooms of the room service, so one address must not make them without end.
    if (!call.NewAccounts.Allows(call.Address, call.Now)) throw Refusal{BackendError::TooManyNewAccounts};
    const PlayerId player = CreatePlayer(call);
    call.Store.LinkCredential(CredentialKind::Device, code, player);
    call.NewAccounts.Count(call.Address, call.Now);
    return Admit(call, player, true);
}

Json::Value LoginWithPlatform(const Call& call) {
    const auto player = call.Store.FindByCredential(CredentialKind::Platform, RedeemPlatformAccount(call));
    if (!player) throw Refusal{BackendError::AccountNotFound};
    return Admit(call, *player, false);
}

// A device's code is that device's only way in. It never moves to another account, not even by force, and a session
// cannot replace it.
Json::Value LinkDevice(const Call& call) {
    // Already its code, as when an answer was lost and the device asks again.
    if (DeviceAccount(call, call.Text("DeviceId")) == call.Caller) return Json::Value::Object();
    const std::string& code = NewDeviceCode(call);
    if (call.Store.FindByCredential(CredentialKind::Device, code)) throw Refusal{BackendError::LinkedToAnotherAccount};
    if (call.Store.HasCredential(CredentialKind::Device, call.Caller) && !MovesFromFormerId(call))
        throw Refusal{BackendError::AccountAlreadyLinked};
    call.Store.LinkCredential(CredentialKind::Device, code, call.Caller);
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

// By name, by id, or by a device's code, which is how another device finds the account that it is to import. That
// device is told the account's name and level too, so that the player knows what takes the place of their own; the
// code opens the account anyway, so it learns nothing that the code does not give.
Json::Value FindAccount(const Call& call) {
    PlayerId id;
    bool byDevice = false;
    if (const Json::Value* name = call.Parameters.Find("Name"))
        id = call.Store.FindByName(name->AsString()).value_or("");
    else if ((byDevice = call.Parameters.Contains("DeviceId")))
        id = DeviceAccount(call, call.Text("DeviceId")).value_or("");
    else
        id = call.Parameters["PlayerId"].AsText();
    const Player player = ExistingPlayer(call, id);
    if (!byDevice) return Json::Value::Object({{"PlayerId", player.Id}});
    const Json::Value level = ReadRecord(call, player.Id, RecordArea::ReadOnly, "Level");
    return Json::Value::Object(
        {{"PlayerId", player.Id}, {"Name", player.Name}, {"Level", level.IsNull() ? 1 : level.At("Level").AsInt()}});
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
