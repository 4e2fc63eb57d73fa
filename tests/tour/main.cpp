// Writes a picture of every screen, and says what is wrong with any.

#include <CLI/CLI.hpp>
#include <iostream>

#include "platform/base/large_pages.h"
#include "platform/base/text.h"
#include "platform/canvas/graphics/label.h"
#include "platform/online/backend/protocol.h"
#include "platform/online/http/http.h"
#include "tests/support/certificate.h"
#include "tests/support/game/player/tour.h"
#include "tests/support/temporary_folder.h"

namespace {

// What a player sees at the start when no authority that the game trusts vouches for the server's certificate. Says
// what is wrong with the box, and adds the picture's digest to the others.
std::vector<std::string> PictureTheConnectionFailure(Testing::PlayerOptions options,
                                                     std::map<std::string, std::string>& pictures) {
    // Declared first, so that the folder with the certificate and its key outlives the server and
    // the player.
    const Testing::TemporaryFolder folder;
    const Testing::Certificate own = Testing::MakeCertificate(folder.Path);
    // Port 0 lets the system choose a free port, which is read back below for the address. The
    // certificate was made just now, so nothing vouches for it and the connection over https is
    // refused.
    const Online::HttpServer server("127.0.0.1", 0, Online::BackendRequestPath, Online::MaxBackendRequestBytes,
                                    [](std::string_view, const std::string&) { return std::string(); }, {},
                                    {own.CertificateFile, own.KeyFile});
    // The options are a copy, so the caller's keep their own server.
    options.Game.Server = "https://127.0.0.1:" + std::to_string(server.Port());
    Testing::ScriptedPlayer player(options);
    player.AwaitView("message_box_view");
    player.Wait(2.5f);
    player.Picture("connection_failed");
    // An entry that is already there under the same name stays as it is.
    pictures.insert(player.Pictures().begin(), player.Pictures().end());

    std::vector<std::string> faults;
    bool named = false;
    for (const auto& label :
         Testing::ScriptedPlayer::View("message_box_view")->GetComponentsInChildren<Engine::Label>()) {
        // One label that contains the address is enough, whichever it is. The search does not stop
        // there, because every label is also checked for text that does not fit.
        named = named || Engine::Contains(label->Text(), options.Game.Server);
        if (label->IsCutShort())
            faults.push_back("connection_failed: " + label->Name() + " has no room for '" + label->Text() + "'");
    }
    if (!named) faults.push_back("connection_failed: the box does not name " + options.Game.Server);
    return faults;
}

}  // namespace

int main(int count, char** words) {
    Engine::UseLargePages(words);
    Testing::PlayerOptions options{.Seconds = 45};
    // The option is split at the x, so 1280x720 gives 1280 and 720. Each number must lie between
    // 320 and 8192.
    std::pair<int, int> size{1280, 720};
    std::string language = "en";

    CLI::App app(
        "Opens every screen of Strandvoll through its real controls. Fails on a logged error or a faulty view.");
    app.add_option("DIR", options.Shots, "Folder for the pictures")->required();
    app.add_option("--size", size, "WIDTHxHEIGHT of the screen")->delimiter('x')->check(CLI::Range(320, 8192));
    app.add_option("--language", language, "Code of the language")->capture_default_str();
    CLI11_PARSE(app, count, words);

    try {
        // Shared by the tour and the player after it, and removed only when both have gone.
        const Testing::TemporaryFolder profile;
        options.Game.Profile = profile.Path;
        options.ScreenSize = {size.first, size.second};
        std::vector<std::string> faults;
        std::size_t seen = 0;
        std::map<std::string, std::string> pictures;
        {
            // The block ends the tour before another player starts on the same profile. What is
            // needed later is therefore copied out of it before it closes.
            Testing::Tour tour(options, language);
            tour.Run();
            faults.assign(tour.Faults().begin(), tour.Faults().end());
            seen = tour.Seen().size();
            pictures = tour.Pictures();
        }
        // The same profile, so the same language.
        for (std::string& fault : PictureTheConnectionFailure(options, pictures)) faults.push_back(std::move(fault));
        // Runs after the connection failure has added its picture, so that one is compared with
        // those of the tour as well.
        for (std::string& fault : Testing::Tour::FindAlike(pictures)) faults.push_back(std::move(fault));

        // Faults go to the error output and the count to the standard output. A single fault from
        // any of the three sources makes the status 1.
        for (const std::string& fault : faults) std::cerr << fault << '\n';
        std::cout << "Saw " << seen << " views and " << faults.size()
                  << (faults.size() == 1 ? " fault\n" : " faults\n");
        return faults.empty() ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
