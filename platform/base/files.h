#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// None when the file does not exist or cannot be read.
std::optional<std::string> ReadFile(const std::string& path);

// Writes a temporary file and renames it, so that a crash or a full disk leaves the old contents. The file is readable
// by its owner only. Makes missing folders; throws FileError.
void WriteFile(const std::string& path, std::string_view contents);

bool FileExists(const std::string& path);

// The files below a folder, sorted, as paths from that folder.
std::vector<std::string> ListFiles(const std::string& folder);

// The folder "content" beside the program or above it, unless STRANDVOLL_CONTENT names another.
const std::string& ContentFolder();

// Where the running program is; what the build generates lies beside it.
const std::string& ProgramFolder();

// The folder of one player's preferences and saves: by default "strandvoll" in the user's data folder.
namespace Profile {
const std::string& Folder();
void SetFolder(std::string folder);
}

}
