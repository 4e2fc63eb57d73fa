#include <gtest/gtest.h>

#include "game/app/project/application.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "tests/support/temporary_folder.h"

namespace {

using GameLayer::Application;
using GameLayer::ApplicationOptions;

TEST(ApplicationOptions, AServerIsGivenAsHostAndPortWithOrWithoutAWebScheme) {
    const struct {
        const char* Server;
        bool Fits;
    } cases[] = {
        {"127.0.0.1:7440", true},           {"http://game.example:7440", true},
        {"https://game.example:443", true}, {"https://game.example", false},
        {"ftp://game.example:21", false},   {"game.example:0", false},
        {"game.example:65536", false},      {"https://:443", false},
    };
    for (const auto& [server, fits] : cases) {
        const ApplicationOptions options{.Server = server, .Profile = Engine::Profile::Folder()};
        if (fits)
            EXPECT_NO_THROW(Application::Prepare(options)) << server;
        else
            EXPECT_THROW(Application::Prepare(options), Engine::ArgumentError) << server;
    }
}

TEST(ApplicationOptions, CertificatesAreForAnHttpsServerAndMustBeThere) {
    const Testing::TemporaryFolder folder;
    const std::string file = folder.Path + "/server.crt";
    Engine::WriteFile(file, "-----BEGIN CERTIFICATE-----\n");
    const auto prepare = [](const std::string& server, const std::string& certificates) {
        Application::Prepare(
            {.Server = server, .Profile = Engine::Profile::Folder(), .ServerCertificates = certificates});
    };
    EXPECT_NO_THROW(prepare("https://game.example:7440", file));
    EXPECT_THROW(prepare("game.example:7440", file), Engine::ArgumentError);
    EXPECT_THROW(prepare("https://game.example:7440", folder.Path + "/absent.crt"), Engine::ArgumentError);
}

}  // namespace
