#include <gtest/gtest.h>

#include "game/settings/data/version/project_version_database.h"
#include "game/settings/data/version/project_version_provider.h"
#include "platform/base/json/reader.h"
#include "platform/base/json/writer.h"
#include "tests/support/log_capture.h"

namespace GameCore::DatabaseSystem {
namespace {

// Keeps the last request, for the test to answer.
struct WaitingBackend : SaveSystem::IUserDataSystem {
    void SaveUserData(const std::string&, const std::string&) override {}
    void LoadUserData(const std::string&, Complete, Fallback, bool) override {}
    // The fallback is dropped, so a request can be answered but never made to fail.
    void LoadCommonData(const std::string&, Complete complete, Fallback, bool) override { Answer = complete; }

    Complete Answer;
};

class ProjectVersions : public testing::Test {
protected:
    // The order of declaration matters: the manager is given the database and the provider, and
    // the database the backend, so each must exist before the next.
    WaitingBackend backend;
    ProjectVersionProvider provider;
    ProjectVersionDatabase database{backend};
    ProjectInfoDatabaseManager manager{database, {&provider}};
};

struct HighScore : DataBaseProvider, IUserDataBaseProvider {
    std::string UniqueId() const override { return "Score"; }
    void SetDefault() override { Best = 1; }
    void WriteData(Json::Writer& writer) const override { writer.WriteMember("Best", Best); }
    void ReadData(Json::Reader& reader) override {
        reader.Read();
        Best = reader.ReadValue().At("Best").AsInt();
    }

    // 0 differs from the default of 1, which shows whether a provider has been given its default
    // at all.
    int Best = 0;
};

struct PlayerRecord : UserDatabaseBase {
    std::string RemoteKey() const override { return "Player"; }
    void OnSaveCacheToRemote(const std::string& text) override { Text = text; }
    // Answers before the call returns, with the text last saved or set by the test.
    void OnLoadRequest(TextCallback action, Engine::Callback<>, bool) override { action(Text); }

    std::string Text;
};

}

TEST(ProjectVersionInfo, ParsesItsGrammarAndNothingElse) {
    // The prefix may be "v" or "v." in either case, and a missing suffix reads as u0. A suffix
    // number too large to hold becomes 0.
    const std::pair<const char*, const char*> parsed[] = {{"v.1.2.3", "v.1.2.3u0"},
                                                          {"1.2.3r45", "v.1.2.3r45"},
                                                          {"V1.2.3x7", "v.1.2.3x7"},
                                                          {"v12.3.4", "v.12.3.4u0"},
                                                          {"1.2.3d99999999999", "v.1.2.3d0"}};
    for (const auto& [text, full] : parsed) EXPECT_EQ(ProjectVersionInfo::Parse(text).ToString(true), full);
    // In the three main parts an overflow is an error instead: 4294967296 is 2 to the power 32,
    // one more than 32 bits hold. A suffix letter needs its number.
    for (const char* text : {"", "v", "1.2", "1.2.3r", "1.2.3.4", "1.-2.3", "4294967296.0.0", "v..1.2.3"}) {
        EXPECT_THROW(ProjectVersionInfo::Parse(text), Engine::ArgumentError) << text;
    }
    // Comparison ignores the suffix and goes by number, not by text, so 1.10 is above 1.9.
    EXPECT_EQ(ProjectVersionInfo::Parse("1.2.3r45"), ProjectVersionInfo::Parse("1.2.3d1"));
    EXPECT_GT(ProjectVersionInfo::Parse("1.10.0"), ProjectVersionInfo::Parse("1.9.9"));
}

TEST_F(ProjectVersions, AreReadFromTheMergedTitleData) {
    manager.LoadFromRemote(false);
    // A request alone is not a load; the flag turns with the answer.
    EXPECT_FALSE(manager.RemoteDataLoaded());
    // NetVer is found although it is nested in More, and a version that cannot be parsed reads as
    // Zero without spoiling the other fields.
    backend.Answer(
        R"({"ProjectVersionSettings": {"More": {"NetVer": "1.2.0"}, "LastVersion": "?", "YouTubeUrl": "a"}})");
    EXPECT_TRUE(manager.RemoteDataLoaded());
    EXPECT_EQ(provider.NetworkVersion(), ProjectVersionInfo(1, 2, 0));
    EXPECT_EQ(provider.ReleaseVersion(), ProjectVersionInfo::Zero);

    manager.LoadFromRemote(false);
    // A null leaves the value of the earlier load in place.
    backend.Answer(R"({"ProjectVersionSettings": {"YouTubeUrl": null, "LastVersion": "2.0.0"}})");
    EXPECT_EQ(provider.YouTubeUrl(), "a");
    EXPECT_EQ(provider.ReleaseVersion(), ProjectVersionInfo(2, 0, 0));

    manager.WriteDefault();
    EXPECT_EQ(provider.ReleaseVersion(), ProjectVersionInfo::Zero);
    EXPECT_TRUE(provider.NetworkVersion());
}

TEST_F(ProjectVersions, AnUnreadableRecordEndsTheLoadWithTheDefaults) {
    // Text that breaks off, an array in place of the record, and an object in place of a version.
    // Each still counts as loaded, so nobody waits for ever.
    for (const char* text : {"{", "[]", R"({"ProjectVersionSettings": {"NetVer": {}}})"}) {
        Testing::LogCapture log;
        manager.Reset();
        manager.LoadFromRemote(false);
        backend.Answer(text);
        EXPECT_TRUE(manager.RemoteDataLoaded()) << text;
        EXPECT_TRUE(provider.IsDefault());
        EXPECT_TRUE(log.HasError("The record Project could not be read."));
    }
}

TEST(UserDatabase, SavesOnlyWhatIsDirtyAndSkipsDuplicateProviders) {
    Testing::LogCapture log;
    PlayerRecord record;
    HighScore score, duplicate;
    // Gives score its default, and that makes it dirty: the first save writes Best as 1, the
    // second finds nothing to write.
    score.PostConstruct();
    UserDatabaseManagerBase<PlayerRecord, IUserDataBaseProvider> manager(record, {&score, &duplicate});
    EXPECT_TRUE(log.HasError("Found duplicate configuration provider with unique key Score"));

    EXPECT_TRUE(manager.SaveToRemote());
    EXPECT_EQ(Json::Value::Parse(record.Text).ToString(), R"({"Score":{"Best":1}})");
    EXPECT_FALSE(manager.SaveToRemote());

    record.Text = R"({"Score":{"Best":9}})";
    // With true the new text does not reach the provider; with false it does.
    manager.LoadFromRemote(true);
    EXPECT_EQ(score.Best, 1);
    manager.LoadFromRemote(false);
    EXPECT_EQ(score.Best, 9);
    // The second provider with the same key is left out altogether and gets neither default nor
    // data.
    EXPECT_EQ(duplicate.Best, 0);
}

}
