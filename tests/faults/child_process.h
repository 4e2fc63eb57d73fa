// A program of this build, or a function of this test, in a process of its own that the test may kill at any moment.
#pragma once

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/errors.h"
#include "platform/base/files.h"

namespace Testing {

class ChildProcess {
public:
    struct Options {
        // The largest file the process may write, as on a disk that is nearly full. Writing past it fails with EFBIG.
        std::optional<rlim_t> MaxFileBytes;
    };

    // Runs a program of bin/ with its standard output readable here.
    static ChildProcess Program(std::vector<std::string> words, Options options = {}) {
        words[0] = Engine::ProgramFolder() + "/" + words[0];
        return ChildProcess(
            [words]() mutable {
                std::vector<char*> arguments;
                for (std::string& word : words) arguments.push_back(word.data());
                arguments.push_back(nullptr);
                execv(arguments[0], arguments.data());
            },
            options);
    }

    // Runs `body` in a copy of this process, which ends with its exit code.
    static ChildProcess Function(std::function<int()> body, Options options = {}) {
        return ChildProcess([body = std::move(body)] { _exit(body()); }, options);
    }

    ChildProcess(ChildProcess&& other) noexcept
        : _id(std::exchange(other._id, 0)), _output(std::exchange(other._output, nullptr)) {}
    ChildProcess(const ChildProcess&) = delete;

    ~ChildProcess() {
        Kill();
        if (_output) fclose(_output);
    }

    pid_t Id() const { return _id; }

    // Empty once the program has ended.
    std::string ReadLine() {
        std::string line;
        for (int c = fgetc(_output); c != EOF && c != '\n'; c = fgetc(_output)) line += static_cast<char>(c);
        return line;
    }

    // Ends it at once, wherever it is, and answers its status.
    int Kill() {
        if (_id > 0) kill(_id, SIGKILL);
        return Wait();
    }

    // Its exit code, or -1 when a signal ended it.
    int Wait() {
        int status = 0;
        if (_id <= 0 || waitpid(std::exchange(_id, 0), &status, 0) < 0) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    ChildProcess(const std::function<void()>& start, Options options) {
        int ends[2];
        if (pipe(ends) != 0) throw Engine::Error("Cannot make a pipe");
        std::fflush(nullptr);
        _id = fork();
        if (_id < 0) throw Engine::Error("Cannot start a process");
        if (_id == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            dup2(ends[1], STDOUT_FILENO);
            close(ends[0]);
            if (options.MaxFileBytes) {
                std::signal(SIGXFSZ, SIG_IGN);  // So that a write fails instead of ending the process.
                const rlimit limit{*options.MaxFileBytes, *options.MaxFileBytes};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            start();
            _exit(127);
        }
        close(ends[1]);
        _output = fdopen(ends[0], "r");
    }

    pid_t _id = 0;
    FILE* _output = nullptr;
};

}  // namespace Testing
