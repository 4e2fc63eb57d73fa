/*
 * Finds the game's folders and reads, writes and lists files. Reading, listing and existence
 * checks report trouble as an empty or false result, while WriteFile and the search for the
 * content folder throw FileError. The program and content folders are worked out on first use and
 * then kept; the profile folder is one shared string that SetFolder can replace at any time.
 */
#include "platform/base/files.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/base/errors.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The variable's value is returned as given, without looking for index.yaml in it. Otherwise the
// search climbs from the program: from /opt/game/bin it tries /opt/game/bin/content,
// /opt/game/content and /opt/content, and stops before the root itself.
std::string FindContentFolder() {
    if (const std::string given = Environment("STRANDVOLL_CONTENT"); !given.empty()) return given;
    for (fs::path folder = ProgramFolder(); folder != folder.root_path(); folder = folder.parent_path()) {
        if (FileExists(folder / "content/index.yaml")) return folder / "content";
    }
    throw FileError("The content folder was not found; set STRANDVOLL_CONTENT to it.");
}

std::string& ProfileFolder() {
    static std::string folder = [] {
        const std::string data = Environment("XDG_DATA_HOME");
        return (data.empty() ? Environment("HOME") + "/.local/share" : data) + "/strandvoll";
    }();
    return folder;
}

// write may take only part of the data, so the loop drops what was taken and goes on. An
// interrupted call returns -1, which std::max turns into 0 bytes dropped and another attempt. On
// failure errno is left for WriteFile to report.
bool WriteAndSync(int file, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = write(file, contents.data(), contents.size());
        if (written < 0 && errno != EINTR) return false;
        contents.remove_prefix(std::max<ssize_t>(written, 0));
    }
    return fsync(file) == 0;
}

// A process killed while writing leaves its temporary file beside the real one. Those that nobody has touched for a
// minute are such leftovers; a younger one may belong to another process that is writing the same file right now.
void RemoveLeftovers(const fs::path& path) {
    const std::string prefix = path.filename().string() + ".";
    const auto oldest = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(path.parent_path(), ignored)) {
        const std::string name = entry.path().filename().string();
        // mkstemp puts six characters in place of the X's, so leftovers of "save.json" are exactly
        // "save.json." and six more.
        if (name.size() != prefix.size() + 6 || !name.starts_with(prefix) || !entry.is_regular_file(ignored)) continue;
        if (entry.last_write_time(ignored) < oldest) fs::remove(entry.path(), ignored);
    }
}

}

std::optional<std::string> ReadFile(const std::string& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error) return std::nullopt;
    std::string contents(size, '\0');
    // An empty file gives an empty string, not nullopt. A file that shrank since its size was
    // taken fails the read.
    if (!std::ifstream(path, std::ios::binary).read(contents.data(), std::ssize(contents))) return std::nullopt;
    return contents;
}

void WriteFile(const std::string& path, std::string_view contents) {
    std::error_code ignored;
    fs::create_directories(fs::path(path).parent_path(), ignored);

    // The temporary file lies in the target's own folder, because rename cannot move a file
    // between file systems.
    std::string temporary = path + ".XXXXXX";
    const int file = mkstemp(temporary.data());
    const bool written = file >= 0 && WriteAndSync(file, contents) && rename(temporary.c_str(), path.c_str()) == 0;
    // The reason is taken before close and unlink, either of which may change errno.
    const std::string reason = written ? "" : std::strerror(errno);
    if (file >= 0) close(file);
    if (written) return RemoveLeftovers(path);
    if (file >= 0) unlink(temporary.c_str());
    throw FileError("Cannot write " + path + ": " + reason);
}

bool FileExists(const std::string& path) {
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

std::vector<std::string> ListFiles(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ignored)) {
        if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(folder));
    }
    // Directory iteration has no promised order; sorting makes the result repeatable.
    std::ranges::sort(files);
    return files;
}

const std::string& ProgramFolder() {
    static const std::string folder = fs::read_symlink("/proc/self/exe").parent_path();
    return folder;
}

const std::string& ContentFolder() {
    // If the search throws, the static stays unset and the next call searches again.
    static const std::string folder = FindContentFolder();
    return folder;
}

const std::string& Profile::Folder() { return ProfileFolder(); }
void Profile::SetFolder(std::string folder) { ProfileFolder() = std::move(folder); }

}
