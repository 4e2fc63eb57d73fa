/*
 * Fills the provider from the JSON text of the title data. ReadData walks the tokens and asks
 * VersionNamed, then LinkNamed, for the field that a property name belongs to; a name that neither
 * knows is passed over. The local version comes from the application and takes no part in this.
 */
#include "game/settings/data/version/project_version_provider.h"

#include "platform/base/json/reader.h"
#include "platform/device/device.h"

namespace GameCore::DatabaseSystem {

ProjectVersionProvider::ProjectVersionProvider()
    : _localVersion(ProjectVersionInfo::Parse(Engine::ApplicationVersion())) {
    WriteDefault();
}

// Zero is the lowest version, so no local version compares below the critical one until something
// else is read.
void ProjectVersionProvider::SetDefault() { _criticalVersion = _releaseVersion = ProjectVersionInfo::Zero; }

// The names count at any depth. A version that does not parse leaves the one before it.
void ProjectVersionProvider::ReadData(Json::Reader& jsonReader) {
    while (jsonReader.Read()) {
        if (jsonReader.TokenType() != Json::Token::PropertyName) continue;
        const std::string key = jsonReader.Value().AsString();
        if (auto* version = VersionNamed(key)) {
            // Parsed aside, because a failed TryParse would set the field itself to Zero.
            ProjectVersionInfo parsed;
            if (ProjectVersionInfo::TryParse(jsonReader.ReadAsString().value_or(""), parsed)) *version = parsed;
        } else if (std::string* link = LinkNamed(key)) {
            *link = jsonReader.ReadAsString().value_or("");
        }
    }
}

std::optional<ProjectVersionInfo>* ProjectVersionProvider::VersionNamed(std::string_view key) {
    if (key == CriticalVersionKey) return &_criticalVersion;
    if (key == LastVersionKey) return &_releaseVersion;
    if (key == NetworkVersionKey) return &_networkVersion;
    return nullptr;
}

std::string* ProjectVersionProvider::LinkNamed(std::string_view key) {
    if (key == GooglePlayStoreKey) return &_googlePlayStoreUrl;
    if (key == YouTubeUrlKey) return &_youTubeUrl;
    if (key == DiscordUrlKey) return &_discordUrl;
    if (key == FaceBookUrlKey) return &_faceBookUrl;
    if (key == TwitterUrlKey) return &_twitterUrl;
    if (key == InstagramUrlKey) return &_instagramUrl;
    return nullptr;
}

}
