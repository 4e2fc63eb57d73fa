/*
 * Checks which start-up options Application::Prepare takes and which it refuses with an
 * ArgumentError. Server addresses come from a table of good and bad forms. Certificate files are
 * made in a temporary folder, then left out, cut short or locked, and the start of the error's
 * message is compared with the reason expected.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>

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

TEST(ApplicationOptions, CertificatesAreForAnHttpsServer) {
    const Testing::TemporaryFolder folder;
    // The same usable file serves both calls below, so the address alone decides the outcome. One
    // without a scheme does not count as HTTPS.
    const std::string file = Testing::MakeCertificate(folder.Path).CertificateFile;
    const auto prepare = [](const std::string& server, const std::string& certificates) {
        Application::Prepare(
            {.Server = server, .Profile = Engine::Profile::Folder(), .ServerCertificates = certificates});
    };
    EXPECT_NO_THROW(prepare("https://game.example:7440", file));
    EXPECT_THROW(prepare("game.example:7440", file), Engine::ArgumentError);
}

// A file that cannot be used is refused before the game starts, with what is wrong with it: a player who mistyped the
// path is not told that the file holds no certificates.
TEST(ApplicationOptions, CertificatesThatCannotBeReadAreRefusedSayingWhy) {
    const Testing::TemporaryFolder folder;
    // A whole certificate as text, from which the damaged contents below are cut.
    const std::string pem = Engine::ReadFile(Testing::MakeCertificate(folder.Path).CertificateFile).value();
    const std::string broken = folder.Path + "/broken.crt", locked = folder.Path + "/locked.crt";
    struct Case {
        std::string File, Content, Said;
    };
    // These are refused for what the path itself is, so the loop writes nothing to them.
    std::vector<Case> cases{
        {folder.Path + "/absent.crt", "", "There is no certificate file '" + folder.Path + "/absent.crt'"},
        {folder.Path, "", "'" + folder.Path + "' is a folder, not a file of certificates"},
        {"/dev/null", "", "'/dev/null' is not a file"},
    };
    // The last text holds a whole certificate followed by half of another: one that can be read
    // does not make up for one that is cut off.
    for (const std::string& text :
         {std::string(), std::string("not a certificate\n"), std::string("-----BEGIN CERTIFICATE-----\n"),
          pem.substr(0, pem.size() / 2), pem + pem.substr(0, pem.size() / 2)})
        cases.push_back({broken, text, "There are no certificates in '" + broken + "'"});
    // Whoever may read every file reads this one too.
    if (geteuid() != 0)
        cases.push_back({locked, pem, "The certificate file '" + locked + "' cannot be read: Permission denied"});

    for (const Case& each : cases) {
        // The broken file is written anew for each of its cases, as they share one path.
        if (each.File == broken || each.File == locked) Engine::WriteFile(each.File, each.Content);
        // The rights are taken away after writing, since the test could not fill the file without
        // them.
        if (each.File == locked) std::filesystem::permissions(each.File, std::filesystem::perms::none);
        try {
            Application::Prepare({.Server = "https://game.example:7440",
                                  .Profile = Engine::Profile::Folder(),
                                  .ServerCertificates = each.File});
            // Reached only when Prepare did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << "took " << each.File << " holding " << each.Content;
        } catch (const Engine::ArgumentError& error) {
            // Only the beginning is compared, so the message may go on with further detail.
            EXPECT_THAT(error.what(), testing::StartsWith(each.Said)) << each.Content;
        }
    }
}

}  // namespace
