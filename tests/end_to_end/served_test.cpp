// The real programs as separate processes, on loopback and the real clock.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <csignal>

#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/json/value.h"

namespace {

// A program of this build, with its standard output. It is ended when this goes.
class Process {
public:
    explicit Process(std::vector<std::string> words) {
        words[0] = Engine::ProgramFolder() + "/" + words[0];
        std::vector<char*> arguments;
        for (std::string& word : words) arguments.push_back(word.data());
        arguments.push_back(nullptr);

        int ends[2];
        if (pipe(ends) != 0 || (_id = fork()) < 0) throw Engine::Error("Cannot start " + words[0]);
        if (_id == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            dup2(ends[1], STDOUT_FILENO);
            execv(arguments[0], arguments.data());
            _exit(127);
        }
        close(ends[1]);
        _output = fdopen(ends[0], "r");
    }
    Process(const Process&) = delete;

    ~Process() {
        if (_id > 0) kill(_id, SIGTERM);
        Finish();
        fclose(_output);
    }

    // Empty once the program has ended.
    std::string ReadLine() {
        std::string line;
        for (int c = fgetc(_output); c != EOF && c != '\n'; c = fgetc(_output)) line += static_cast<char>(c);
        return line;
    }

    int Finish() {
        int status = -1;
        if (_id > 0) waitpid(std::exchange(_id, 0), &status, 0);
        return status;
    }

private:
    pid_t _id = 0;
    FILE* _output = nullptr;
};

TEST(Served, ThreePlayersAgreeOnTheKillsAndAreAllPaid) {
    Process server({"strandvoll_server", "--port", "0", "--data", Engine::Profile::Folder() + "/server"});
    const std::string greeting = server.ReadLine();
    ASSERT_TRUE(greeting.starts_with("Listening on ")) << greeting;
    const std::string address = greeting.substr(greeting.rfind(' ') + 1);

    std::list<Process> players;
    for (const std::string seed : {"1", "2", "3"}) {
        players.emplace_back(std::vector<std::string>{"strandvoll_autoplay", "--server", address, "--seed", seed,
                                                      "--humans", "3", "--participants", "4", "--seconds", "30"});
    }

    std::vector<Json::Value> reports;
    for (Process& player : players) {
        const std::string line = player.ReadLine();
        ASSERT_EQ(player.Finish(), 0);
        reports.push_back(Json::Value::Parse(line));
    }
    for (Json::Value& report : reports) {
        EXPECT_EQ(report["humans"].ToString(), "3");
        EXPECT_EQ(report["room"].ToString(), reports[0]["room"].ToString());
        EXPECT_EQ(report["kills"].ToString(), reports[0]["kills"].ToString());
        EXPECT_GT(std::stoi(report["paid"].ToString()), 0);
    }
}

}
