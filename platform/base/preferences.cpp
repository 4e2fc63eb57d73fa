/*
 * Holds the current profile's entries in memory and rewrites the whole file when one changes. Each
 * access goes through Current, which reads the file again when the profile's path is no longer the
 * loaded one.
 */
#include "platform/base/preferences.h"

#include <map>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/loop.h"
#include "platform/base/text.h"

namespace Engine::Preferences {
namespace {

// The file has a line "key=value" for each entry, with '%', '=' and line breaks written as %XX.
using Entries = std::map<std::string, std::string, std::less<>>;

std::string loadedPath;
Entries loadedEntries;
// Clearing the path is enough: the next call of Current finds another path and replaces the
// entries.
const ResetHook forgetPreferences([] { loadedPath.clear(); }, ResetHook::Last);

// The percent sign goes first, or the ones written for the other characters would be escaped
// again: "a=5%" becomes "a%3D5%25".
std::string Escape(std::string_view text) {
    return ReplaceAll(ReplaceAll(ReplaceAll(text, "%", "%25"), "=", "%3D"), "\n", "%0A");
}

// The reverse order: were %25 undone first, an escaped "%3D", stored as "%253D", would end as "=".
std::string Unescape(std::string_view text) {
    return ReplaceAll(ReplaceAll(ReplaceAll(text, "%0A", "\n"), "%3D", "="), "%25", "%");
}

Entries& Current() {
    const std::string path = Profile::Folder() + "/preferences.txt";
    if (path == loadedPath) return loadedEntries;

    loadedPath = path;
    loadedEntries.clear();
    for (const std::string& line : Split(ReadFile(path).value_or(""), '\n', false)) {
        const std::vector<std::string> parts = Split(line, '=');
        if (parts.size() == 2)
            loadedEntries[Unescape(parts[0])] = Unescape(parts[1]);
        else
            Log::Warning("Skipped a damaged line of " + path);
    }
    return loadedEntries;
}

// Writes to the loaded path, so Current must have run first, as it has in both callers.
void Save() {
    std::string text;
    for (const auto& [key, value] : loadedEntries) text += Escape(key) + "=" + Escape(value) + "\n";
    Guarded([&] { WriteFile(loadedPath, text); });
}

}

bool Has(std::string_view key) { return Current().contains(key); }

std::string GetString(std::string_view key, std::string_view fallback) {
    const Entries& entries = Current();
    const auto entry = entries.find(key);
    return entry == entries.end() ? std::string(fallback) : entry->second;
}

int GetInt(std::string_view key, int fallback) { return ParseInteger(GetString(key)).value_or(fallback); }

void SetString(std::string_view key, std::string_view value) {
    // An unchanged value costs no write. Has is asked too, since an absent key reads as empty text
    // and storing an empty value must still add the entry.
    if (Has(key) && GetString(key) == value) return;
    Current()[std::string(key)] = value;
    Save();
}

void SetInt(std::string_view key, int value) { SetString(key, std::to_string(value)); }

void Delete(std::string_view key) {
    if (Current().erase(std::string(key)) > 0) Save();
}

}
