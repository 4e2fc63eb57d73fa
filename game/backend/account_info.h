// A player's account as the backend describes it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace GameCore::Backend::Account {

// A player id as text is upper-case hexadecimal with no leading zero.
std::string PlayerIdText(std::uint64_t id);
std::optional<std::uint64_t> TryParsePlayerId(std::string_view text);

class IAccountInfo {
public:
    virtual ~IAccountInfo() = default;
    virtual std::uint64_t Id() const = 0;
    // Shown to the player as the account's serial.
    virtual const std::string& IdStg() const = 0;
    virtual const std::string& TitleId() const = 0;
    virtual const std::string& Name() const = 0;
    virtual void UpdateName(std::string name) = 0;
};

class AccountInfo final : public IAccountInfo {
public:
    // Throws a format error unless `accountId` is a player id.
    AccountInfo(std::string name, std::string accountId, std::string titleId);

    std::uint64_t Id() const override { return _id; }
    const std::string& IdStg() const override { return _idStg; }
    const std::string& TitleId() const override { return _titleId; }
    const std::string& Name() const override { return _name; }
    void UpdateName(std::string name) override { _name = std::move(name); }

private:
    std::uint64_t _id;
    std::string _idStg;
    std::string _titleId;
    std::string _name;
};

}  // namespace GameCore::Backend::Account
