#pragma once

#include <filesystem>

#include "platform/base/errors.h"

namespace Testing {

// An empty folder that is removed, with all it then holds, when this goes.
class TemporaryFolder {
public:
    TemporaryFolder() {
        if (!mkdtemp(Path.data())) throw Engine::Error("Cannot make a folder like " + Path);
    }
    ~TemporaryFolder() { std::filesystem::remove_all(Path); }

    std::string Path = std::filesystem::temp_directory_path() / "strandvoll-XXXXXX";
};

}
