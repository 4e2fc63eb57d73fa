#include <gmock/gmock.h>

#include "game/app/project/application.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "tests/support/certificate.h"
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
    const std::string file = Testing::MakeCertificate(folder.Path).CertificateFile;
    const auto prepare = [](const std::string& server, const std::string& certificates) {
        Application::Prepare(
            {.Server = server, .Profile = Engine::Profile::Folder(), .ServerCertificates = certificates});
    };
    EXPECT_NO_THROW(prepare("https://game.example:7440", file));
    EXPECT_THROW(prepare("game.example:7440", file), Engine::ArgumentError);
    EXPECT_THROW(prepare("https://game.example:7440", folder.Path + "/absent.crt"), Engine::ArgumentError);
}

// A file that is there, but from which no certificate can be read, is refused before the game starts.
TEST(ApplicationOptions, CertificatesMustBeReadableAsPem) {
    const Testing::TemporaryFolder folder;
    const std::string pem = Engine::ReadFile(Testing::MakeCertificate(folder.Path).CertificateFile).value();
    for (const std::string& text : {std::string("not a certificate\n"), std::string("-----BEGIN CERTIFICATE-----\n"),
                                    pem.substr(0, pem.size() / 2), pem + pem.substr(0, pem.size() / 2)}) {
        const std::string file = folder.Path + "/broken.crt";
        Engine::WriteFile(file, text);
        try {
            Application::Prepare({.Server = "https://game.example:7440",
                                  .Profile = Engine::Profile::Folder(),
                                  .ServerCertificates = file});
            ADD_FAILURE() << "took " << text;
        } catch (const Engine::ArgumentError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr("There are no certificates in '" + file + "'"));
        }
    }
}

}  // namespace
