// The game's own version, and the versions and links that the operators publish in the backend's title data.
#pragma once

#include <optional>
#include <string>

#include "game/settings/data/database/data_base_provider.h"
#include "game/settings/data/version/project_version_info.h"

namespace GameCore::DatabaseSystem {

// A link is empty until it has been read.
class ISocialMediaLinkProvider {
public:
    virtual ~ISocialMediaLinkProvider() = default;

    virtual const std::string& GooglePlayStoreUrl() const = 0;
    virtual const std::string& YouTubeUrl() const = 0;
    virtual const std::string& DiscordUrl() const = 0;
    virtual const std::string& FaceBookUrl() const = 0;
    virtual const std::string& TwitterUrl() const = 0;
    virtual const std::string& InstagramUrl() const = 0;
};

// The published versions are optional, and a reader must be ready for one without a value; the
// local version is always there.
class IProjectVersionProvider : public ISocialMediaLinkProvider {
public:
    virtual std::optional<ProjectVersionInfo> CriticalVersion() const = 0;
    virtual std::optional<ProjectVersionInfo> ReleaseVersion() const = 0;
    // Gets no default: it is without a value until a readable one arrives.
    virtual std::optional<ProjectVersionInfo> NetworkVersion() const = 0;
    virtual ProjectVersionInfo LocalVersion() const = 0;
};

// One object with two sides. ProjectInfoDatabaseManager can take it as an IProjectDataBaseProvider
// among its content, while readers see it as an IProjectVersionProvider, or just as the source of
// the links. The class itself announces no change, so a reader that keeps a copy has to ask again
// after a load.
class ProjectVersionProvider final : public DataBaseProvider,
                                     public IProjectDataBaseProvider,
                                     public IProjectVersionProvider {
public:
    // These names are compared exactly, letter case included, with the properties of the published
    // text.
    static constexpr std::string_view CriticalVersionKey = "CriticalVersion";
    // Fills ReleaseVersion, although the property has another name.
    static constexpr std::string_view LastVersionKey = "LastVersion";
    static constexpr std::string_view NetworkVersionKey = "NetVer";
    static constexpr std::string_view GooglePlayStoreKey = "GooglePlayStoreUrl";
    static constexpr std::string_view YouTubeUrlKey = "YouTubeUrl";
    static constexpr std::string_view DiscordUrlKey = "DiscordUrl";
    static constexpr std::string_view FaceBookUrlKey = "FaceBookUrl";
    static constexpr std::string_view TwitterUrlKey = "TwitterUrl";
    static constexpr std::string_view InstagramUrlKey = "InstagramUrl";

    // Fails when the application's version text is not a version.
    ProjectVersionProvider();

    std::vector<std::string> UniqueIds() const override { return {"ProjectVersionSettings"}; }

    std::optional<ProjectVersionInfo> CriticalVersion() const override { return _criticalVersion; }
    std::optional<ProjectVersionInfo> ReleaseVersion() const override { return _releaseVersion; }
    std::optional<ProjectVersionInfo> NetworkVersion() const override { return _networkVersion; }
    ProjectVersionInfo LocalVersion() const override { return _localVersion; }

    // The references to the links stay valid as long as the provider, but a later read may change
    // the text behind them.
    const std::string& GooglePlayStoreUrl() const override { return _googlePlayStoreUrl; }
    const std::string& YouTubeUrl() const override { return _youTubeUrl; }
    const std::string& DiscordUrl() const override { return _discordUrl; }
    const std::string& FaceBookUrl() const override { return _faceBookUrl; }
    const std::string& TwitterUrl() const override { return _twitterUrl; }
    const std::string& InstagramUrl() const override { return _instagramUrl; }

private:
    void ReadData(Json::Reader& jsonReader) override;
    void SetDefault() override;

    // The field that a property name fills, or null for a name that is no version. ReadData writes
    // through the pointer.
    std::optional<ProjectVersionInfo>* VersionNamed(std::string_view key);
    std::string* LinkNamed(std::string_view key);

    // Set in the constructor alone; neither SetDefault nor ReadData touches it.
    ProjectVersionInfo _localVersion;
    // This one and the release version hold Zero after SetDefault, so having a value does not mean
    // that one was read.
    std::optional<ProjectVersionInfo> _criticalVersion;
    std::optional<ProjectVersionInfo> _releaseVersion;
    std::optional<ProjectVersionInfo> _networkVersion;
    std::string _googlePlayStoreUrl;
    std::string _youTubeUrl;
    std::string _discordUrl;
    std::string _faceBookUrl;
    std::string _twitterUrl;
    std::string _instagramUrl;
};

}
