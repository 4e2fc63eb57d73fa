// The room protocol. A packet is a message's code and then its fields, as MessagePack values in sequence.
// Reading checks every length and throws an Engine::Error on anything malformed.
#pragma once

#include "platform/base/msgpack/reader.h"
#include "platform/base/msgpack/writer.h"
#include "platform/online/rooms/wire/room_types.h"

namespace Online::Wire {

inline constexpr int ProtocolVersion = 1;

inline constexpr size_t MaxTextSize = 256;
inline constexpr size_t MaxListSize = 1024;
inline constexpr size_t MaxTableSize = 16;
// A full payload and what goes around it.
inline constexpr size_t MaxRequestSize = MaxPayloadSize + 4096;

enum class Request : uint8_t {
    Hello,
    AskTime,
    SetNickName,
    JoinLobby,
    JoinRandomRoom,
    CreateRoom,
    JoinRoom,
    LeaveRoom,
    SetVisible,
    RaiseEvent
};

enum class Notice : uint8_t {
    Welcome,
    Time,
    LobbyJoined,
    RoomList,
    MatchFailed,
    RoomJoined,
    RoomLeft,
    PlayerEntered,
    PlayerRenamed,
    PlayerLeft,
    VisibilityChanged,
    Event
};

struct Hello {
    static constexpr auto Code = Request::Hello;
    int Protocol = ProtocolVersion;
    std::string AppId;
    std::string GameVersion;
    std::string UserName;
    std::string Token;
    std::string NickName;
    void Fields(auto& visit) { visit(Protocol, AppId, GameVersion, UserName, Token, NickName); }
};

// What a client's link sends beside its handshake, before anything else: the sign-in that its greeting will name, so
// that the service can tell a connection whose greeting is slow to come from those that never greet it. Written as its
// fields alone, since it is not a request of the connection.
struct SignIn {
    std::string AppId;
    std::string UserName;
    std::string Token;
    void Fields(auto& visit) { visit(AppId, UserName, Token); }
};

// Its three texts at their longest, with their headers.
inline constexpr size_t MaxSignInSize = 3 * (MaxTextSize + 3);

struct AskTime {
    static constexpr auto Code = Request::AskTime;
    double ClientTime = 0;
    void Fields(auto& visit) { visit(ClientTime); }
};

struct SetNickName {
    static constexpr auto Code = Request::SetNickName;
    std::string NickName;
    void Fields(auto& visit) { visit(NickName); }
};

struct JoinLobby {
    static constexpr auto Code = Request::JoinLobby;
    void Fields(auto&) {}
};

struct JoinRandomRoom {
    static constexpr auto Code = Request::JoinRandomRoom;
    RoomProperties Filter;
    uint8_t MaxPlayers = 0;
    void Fields(auto& visit) { visit(Filter, MaxPlayers); }
};

struct CreateRoom {
    static constexpr auto Code = Request::CreateRoom;
    std::string Name;
    RoomOptions Options;
    void Fields(auto& visit) { visit(Name, Options); }
};

struct JoinRoom {
    static constexpr auto Code = Request::JoinRoom;
    std::string Name;
    void Fields(auto& visit) { visit(Name); }
};

struct LeaveRoom {
    static constexpr auto Code = Request::LeaveRoom;
    void Fields(auto&) {}
};

struct SetVisible {
    static constexpr auto Code = Request::SetVisible;
    bool IsVisible = true;
    void Fields(auto& visit) { visit(IsVisible); }
};

// The content follows, to the end of the packet. A sender lends its options, and a receiver owns them.
template <class EventOptions>
struct RaiseEventWith {
    static constexpr auto Code = Request::RaiseEvent;
    uint8_t EventCode = 0;
    bool Reliable = true;
    EventOptions Options;
    void Fields(auto& visit) { visit(EventCode, Reliable, Options.Receivers, Options.Caching, Options.TargetActors); }
};
using RaiseEvent = RaiseEventWith<RaiseEventOptions>;
using RaiseEventView = RaiseEventWith<const RaiseEventOptions&>;

struct Welcome {
    static constexpr auto Code = Notice::Welcome;
    void Fields(auto&) {}
};

struct Time {
    static constexpr auto Code = Notice::Time;
    double ClientTime = 0;
    double ServerTime = 0;
    void Fields(auto& visit) { visit(ClientTime, ServerTime); }
};

struct LobbyJoined {
    static constexpr auto Code = Notice::LobbyJoined;
    void Fields(auto&) {}
};

struct RoomList {
    static constexpr auto Code = Notice::RoomList;
    std::vector<RoomInfo> Rooms;
    void Fields(auto& visit) { visit(Rooms); }
};

struct MatchFailed {
    static constexpr auto Code = Notice::MatchFailed;
    Request Failed = Request::JoinRoom;
    MatchFailure Reason = MatchFailure::RoomDoesNotExist;
    void Fields(auto& visit) { visit(Failed, Reason); }
};

struct RoomJoined {
    static constexpr auto Code = Notice::RoomJoined;
    bool Created = false;
    std::string Name;
    RoomOptions Options;
    std::vector<RoomPlayer> Players;
    int LocalActor = RoomActor;
    int MasterActor = RoomActor;
    void Fields(auto& visit) { visit(Created, Name, Options, Players, LocalActor, MasterActor); }
};

struct RoomLeft {
    static constexpr auto Code = Notice::RoomLeft;
    void Fields(auto&) {}
};

struct PlayerEntered {
    static constexpr auto Code = Notice::PlayerEntered;
    RoomPlayer Player;
    void Fields(auto& visit) { visit(Player); }
};

struct PlayerRenamed {
    static constexpr auto Code = Notice::PlayerRenamed;
    int Actor = RoomActor;
    std::string NickName;
    void Fields(auto& visit) { visit(Actor, NickName); }
};

struct PlayerLeft {
    static constexpr auto Code = Notice::PlayerLeft;
    int Actor = RoomActor;
    int MasterActor = RoomActor;
    void Fields(auto& visit) { visit(Actor, MasterActor); }
};

struct VisibilityChanged {
    static constexpr auto Code = Notice::VisibilityChanged;
    bool IsVisible = true;
    void Fields(auto& visit) { visit(IsVisible); }
};

// The content follows, to the end of the packet.
struct Event {
    static constexpr auto Code = Notice::Event;
    uint8_t EventCode = 0;
    int Sender = RoomActor;
    void Fields(auto& visit) { visit(EventCode, Sender); }
};

[[noreturn]] void ThrowOverLimit(size_t size, size_t limit);

// Throws when the size is over the limit. Every field and event asks, so the answer is given in place.
inline size_t Checked(size_t size, size_t limit) {
    if (size > limit) [[unlikely]]
        ThrowOverLimit(size, limit);
    return size;
}

// Writing applies the reader's limits, so that a mistake shows at the sender and does not cost it the connection.
class FieldWriter {
public:
    explicit FieldWriter(MessagePack::Writer writer) : _writer(writer) {}

    void operator()(const auto&... fields) { (Write(fields), ...); }

private:
    template <class T>
    void Write(const T& field) {
        if constexpr (std::is_scalar_v<T>) {
            _writer.Write(field);
        } else if constexpr (std::is_same_v<T, std::string>) {
            Checked(field.size(), MaxTextSize);
            _writer.Write(field);
        } else if constexpr (std::is_same_v<T, RoomProperties>) {
            _writer.WriteArrayHeader(Checked(field.size(), MaxTableSize));
            for (const auto& [key, value] : field) (*this)(key, value);
        } else if constexpr (requires { field.size(); }) {
            _writer.WriteArrayHeader(Checked(field.size(), MaxListSize));
            for (const auto& item : field) Write(item);
        } else {
            const_cast<T&>(field).Fields(*this);
        }
    }

    MessagePack::Writer _writer;
};

class FieldReader {
public:
    explicit FieldReader(MessagePack::Reader& reader) : _reader(reader) {}

    void operator()(auto&... fields) { (Read(fields), ...); }

private:
    size_t ReadCount(size_t limit) { return Checked(static_cast<size_t>(_reader.ReadArrayHeader()), limit); }

    template <class T>
    void Read(T& field) {
        if constexpr (std::is_scalar_v<T>) {
            field = _reader.Read<T>();
        } else if constexpr (std::is_same_v<T, std::string>) {
            const std::string_view text = _reader.ReadString();
            field.assign(text.data(), Checked(text.size(), MaxTextSize));
        } else if constexpr (std::is_same_v<T, RoomProperties>) {
            for (size_t left = ReadCount(MaxTableSize); left > 0; --left) {
                std::string key;
                Read(key);
                Read(field[key]);
            }
        } else if constexpr (requires { field.size(); }) {
            field.resize(ReadCount(MaxListSize));
            for (auto& item : field) Read(item);
        } else {
            field.Fields(*this);
        }
    }

    MessagePack::Reader& _reader;
};

// After what the buffer holds.
template <class Message>
void Append(MessagePack::Buffer& buffer, const Message& message) {
    FieldWriter write((MessagePack::Writer(buffer)));
    write(Message::Code, message);
}

// Replaces what the buffer holds.
template <class Message>
Bytes Encode(MessagePack::Buffer& buffer, const Message& message) {
    buffer.Clear();
    Append(buffer, message);
    return buffer.Written();
}

// Replaces what the buffer holds with the message's fields alone, for one that has no code.
template <class Message>
Bytes EncodeFields(MessagePack::Buffer& buffer, const Message& message) {
    buffer.Clear();
    FieldWriter write((MessagePack::Writer(buffer)));
    write(message);
    return buffer.Written();
}

// Reads the fields that follow the code over those of `message`, whose lists keep their room. Not for messages with
// properties, which would keep the keys that the new ones lack.
template <class Message>
void DecodeInto(MessagePack::Reader& reader, Message& message) {
    FieldReader read(reader);
    read(message);
}

// Reads the fields that follow the code.
template <class Message>
Message Decode(MessagePack::Reader& reader) {
    Message message;
    DecodeInto(reader, message);
    return message;
}

// After what the buffer holds. Both throw when the content is over the protocol's limits, having written nothing.
void AppendContent(MessagePack::IBufferWriter& buffer, const EventContent& content);
// The request with its content.
void AppendRaiseEvent(MessagePack::IBufferWriter& buffer, const RaiseEventView& event, const EventContent& content);
// The result views `bytes`, and points to `table` if it is one.
EventContent ReadContent(Bytes bytes, EventTable& table);

}
