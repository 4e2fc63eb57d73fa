/*
 * Reads a version text from left to right, and writes one back. Each helper cuts what it
 * recognises off the front of the same view, so the calls in TryParse must follow the order of the
 * text, and a text matches only if nothing is left at the end. For "v.1.4.2r37" the prefix goes
 * first, then 1, 4 and 2 with the dots between them, then "r" with 37.
 */
#include "game/settings/data/version/project_version_info.h"

#include <charconv>

#include "platform/base/errors.h"
#include "platform/base/format.h"

namespace GameCore::DatabaseSystem {
namespace {

constexpr std::string_view Digits = "0123456789";
constexpr std::string_view Letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// False for an empty text, since the search then finds no position.
bool StartsWithOneOf(std::string_view text, std::string_view characters) { return text.find_first_of(characters) == 0; }

bool TakeOneOf(std::string_view& text, std::string_view characters) {
    if (!StartsWithOneOf(text, characters)) return false;
    text.remove_prefix(1);
    return true;
}

// Takes all the digits, even of a number too large to be read.
bool TakeNumber(std::string_view& text, uint32_t& number) {
    // A number over 32 bits fails and leaves `number` unchanged, but its digits are still cut off.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return error == std::errc();
}

// The character after the "v" is never a digit: "v12.3.4" would lose its first one.
void SkipPrefix(std::string_view& text) {
    if (TakeOneOf(text, "vV") && !text.empty() && !StartsWithOneOf(text, Digits)) text.remove_prefix(1);
}

void TakeBuild(std::string_view& text, ProjectVersionInfo& version) {
    // A letter without a digit after it stays in the text, so TryParse refuses "1.4.2r".
    if (!StartsWithOneOf(text, Letters) || !StartsWithOneOf(text.substr(1), Digits)) return;
    version.PatchType = static_cast<VersionPathCode>(text.front());
    text.remove_prefix(1);
    TakeNumber(text, version.BuildNumber);
}

}

bool ProjectVersionInfo::TryParse(std::string_view input, ProjectVersionInfo& value) {
    ProjectVersionInfo parsed;
    SkipPrefix(input);
    const bool numbered = TakeNumber(input, parsed.Major) && TakeOneOf(input, ".") && TakeNumber(input, parsed.Minor) &&
                          TakeOneOf(input, ".") && TakeNumber(input, parsed.Patch);
    TakeBuild(input, parsed);

    const bool matched = numbered && input.empty();
    // A failed parse overwrites the caller's value with Zero, however much was read.
    value = matched ? parsed : Zero;
    return matched;
}

ProjectVersionInfo ProjectVersionInfo::Parse(std::string_view input) {
    ProjectVersionInfo value;
    if (TryParse(input, value)) return value;
    throw Engine::ArgumentError(
        "Input string is not compatible to version pattern\"" + std::string(VersionRegExPattern) + "\"", "input");
}

std::string ProjectVersionInfo::SimpleCode() const { return Engine::Format("{0}.{1}.{2}", Major, Minor, Patch); }

std::string ProjectVersionInfo::ToString(bool withOptional) const {
    const std::string shortForm = std::string(VersionPrefix) + SimpleCode();
    // A version that was parsed without a build part gives "v.1.4.2u0" here.
    return withOptional ? shortForm + static_cast<char>(PatchType) + std::to_string(BuildNumber) : shortForm;
}

}
