// What a session knows of one user: whether it is online, local, the master, or played by the computer.
#pragma once

#include "game/network/core/user_id.h"

namespace GameCore::Network {

// Each flag has its own bit, so a state can hold several: an online master is 1 | 4 = 5.
enum class UserStates : uint8_t { None = 0, Online = 1, Local = 2, Master = 4, Ai = 8 };
ENUM_NAMES(UserStates, None, Online, Local, Master, Ai)

constexpr UserStates operator|(UserStates a, UserStates b) { return UserStates(uint8_t(a) | uint8_t(b)); }
constexpr UserStates operator&(UserStates a, UserStates b) { return UserStates(uint8_t(a) & uint8_t(b)); }
constexpr UserStates operator^(UserStates a, UserStates b) { return UserStates(uint8_t(a) ^ uint8_t(b)); }
// Sets the unused high bits too, ~Online being 254, so the result serves as a mask for operator&
// and not as a state.
constexpr UserStates operator~(UserStates a) { return UserStates(uint8_t(~uint8_t(a))); }

class UserState;

// The read side of a user's state. Two states are equal when they are of the same user.
class IUserState {
public:
    using UserStateAction = Engine::Event<const UserState&>;

    virtual ~IUserState() = default;

    virtual UserId Id() const = 0;
    virtual UserStates State() const = 0;

    bool IsOnline() const { return Has(UserStates::Online); }
    bool IsInteractionUser() const { return IsPlayer() || IsBotUser(); }
    // An inspector is a real user but not an interaction user; a bot is the reverse.
    bool IsRealUser() const { return IsPlayer() || Id().Tag == UserTag::Inspector; }
    bool IsRealOnlineUser() const { return IsRealUser() && IsOnline(); }
    bool IsPlayer() const { return Id().Tag == UserTag::Player; }
    bool IsAi() const { return Has(UserStates::Ai); }
    bool IsMaster() const { return Has(UserStates::Master); }
    bool IsLocal() const { return Has(UserStates::Local); }
    bool IsLocalPlayer() const { return IsPlayer() && IsLocal(); }
    bool IsBotUser() const { return Id().Tag == UserTag::Bot; }

    // Flags are left out, so an offline and an online state of one user are equal; compare State()
    // to notice a change.
    bool operator==(const IUserState& other) const { return Id() == other.Id(); }
    bool Equals(const IUserState* other) const { return other && *this == *other; }
    int GetHashCode() const { return Id().GetHashCode(); }

    // Raised once for each change that has an effect. A copy of the state is a snapshot, without subscribers.
    UserStateAction StateChanged;

private:
    // True when at least one of the given flags is set; None gives false.
    bool Has(UserStates flag) const { return (State() & flag) != UserStates::None; }
};

class UserState final : public IUserState {
public:
    UserState() = default;
    UserState(UserId id, UserStates state) : _id(id), _state(state) {}

    UserId Id() const override { return _id; }
    UserStates State() const override { return _state; }

    // Flips each given flag: from Online and Local (3), switching Local and Master (6) leaves
    // Online and Master (5).
    void Switch(UserStates states) { SetState(_state ^ states); }
    void SwitchOn(UserStates states) { SetState(_state | states); }
    void SwitchOff(UserStates states) { SetState(_state & ~states); }

private:
    void SetState(UserStates states) {
        if (states == _state) return;
        // The new state is stored first, so a handler that reads this object sees the same flags
        // as the snapshot it is given.
        _state = states;
        StateChanged(UserState(_id, _state));
    }

    UserId _id;
    UserStates _state = UserStates::None;
};

struct UserStateComparer {
    static const UserStateComparer Instance;

    // Two nulls are equal, and a null on one side only is unequal: x is checked here, y inside
    // Equals.
    bool Equals(const IUserState* x, const IUserState* y) const { return x == y || (x && x->Equals(y)); }
    bool Equals(const UserState& x, const UserState& y) const { return x == y; }
    // Unlike Equals, this needs a state that is not null.
    int GetHashCode(const IUserState* state) const { return state->GetHashCode(); }
    int GetHashCode(const UserState& state) const { return state.GetHashCode(); }
};
inline constexpr UserStateComparer UserStateComparer::Instance{};

}
