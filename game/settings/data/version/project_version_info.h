// A version of the game, such as "v.1.4.2r37". Only major, minor and patch take part in comparisons.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

namespace GameCore::DatabaseSystem {

// The letter before the build number. A parsed version may carry any other letter too.
enum class VersionPathCode : uint16_t { Unknown = 'u', Release = 'r', Staging = 's', Debug = 'd' };

struct ProjectVersionInfo {
    static constexpr std::string_view VersionRegExPattern =
        R"(^([vV].?)?(?<major>\d+)\.(?<minor>\d+)\.(?<patch>\d+)(?:(?<patchType>[a-zA-Z])(?<buildNumber>\d+))?$)";
    static constexpr std::string_view VersionPrefix = "v.";
    static const ProjectVersionInfo Zero;

    uint32_t Major = 0;
    uint32_t Minor = 0;
    uint32_t Patch = 0;
    VersionPathCode PatchType = VersionPathCode::Unknown;
    uint32_t BuildNumber = 0;

    static bool TryParse(std::string_view input, ProjectVersionInfo& value);
    static ProjectVersionInfo Parse(std::string_view input);

    // "1.4.2"
    std::string SimpleCode() const;
    // "v.1.4.2", or with the optional part "v.1.4.2r37".
    std::string ToString(bool withOptional = false) const;

    std::weak_ordering operator<=>(const ProjectVersionInfo& other) const {
        return std::tie(Major, Minor, Patch) <=> std::tie(other.Major, other.Minor, other.Patch);
    }
    bool operator==(const ProjectVersionInfo& other) const { return CompareTo(other) == 0; }
    int CompareTo(const ProjectVersionInfo& other) const { return (*this > other) - (*this < other); }
    bool Equals(const ProjectVersionInfo& other) const { return *this == other; }
    int32_t GetHashCode() const { return static_cast<int32_t>(((Major * 397) ^ Minor) * 397 ^ Patch); }
};

inline constexpr ProjectVersionInfo ProjectVersionInfo::Zero{};

}
