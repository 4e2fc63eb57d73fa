// A program of this build run as a process of its own, for the tests that put several of them on a real socket.
#pragma once

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/errors.h"
#include "platform/base/files.h"

namespace Testing {

// Its standard output is read here; its errors go where this program's go, or to the file `errorsTo`. It is ended
// when this goes.
class Process {
public:
    explicit Process(std::vector<std::string> words, const std::string& errorsTo = "") {
        words[0] = Engine::ProgramFolder() + "/" + words[0];
        std::vector<char*> arguments;
        for (std::string& word : words) arguments.push_back(word.data());
        arguments.push_back(nullptr);

        int ends[2];
        if (pipe(ends) != 0 || (_id = fork()) < 0) throw Engine::Error("Cannot start " + words[0]);
        if (_id == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            dup2(ends[1], STDOUT_FILENO);
            if (!errorsTo.empty()) {
                const int errors = open(errorsTo.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (errors < 0) _exit(126);
                dup2(errors, STDERR_FILENO);
            }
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

    pid_t Id() const { return _id; }

    // At once, with no chance to say goodbye.
    void Kill() {
        if (_id > 0) kill(_id, SIGKILL);
    }

    // The status that waitpid gives.
    int Finish() {
        int status = -1;
        if (_id > 0) waitpid(std::exchange(_id, 0), &status, 0);
        return status;
    }

private:
    pid_t _id = 0;
    FILE* _output = nullptr;
};

}
