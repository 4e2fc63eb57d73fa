// The translated texts. content/texts/languages.yaml lists the languages, with the marks that each writes numbers
// with, and the files of content/texts/<code>/ hold each one's texts by term. A nested map is a prefix:
// `MENU: {PLAY: Play}` and `MENU/PLAY: Play` are the same. Everything loads on first use, starting in the first
// language listed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/event.h"
#include "platform/base/format.h"

namespace Localisation {

// The names of the enabled languages, in order.
std::vector<std::string> Languages();

const std::string& CurrentLanguage();
const std::string& CurrentLanguageCode();
// By name, ignoring case. An unknown name changes nothing.
void SetCurrentLanguage(std::string_view name);

// Raised after the language has changed and the Localize components have followed.
Engine::Event<>& Relocalised();

// By exact term, in the named language or else the current one. A term that the language lacks comes from the first.
std::optional<std::string> TryTranslate(std::string_view term, std::string_view language = {});

// Raised with a term that the language asked for does not have.
Engine::Event<std::string_view>& TermMissed();

// Every term of one language, sorted.
std::vector<std::string> Terms(std::string_view language);

// The current language's decimal and group marks.
const Engine::NumberMarks& Marks();

// Text for the player: Engine::Format, with the numbers written in the current language's marks. What is stored,
// sent, logged or hashed goes through Engine::Format itself, whose marks never change.
template <class... Args>
std::string Format(std::string_view text, const Args&... arguments) {
    const std::initializer_list<Engine::FormatArgument> list{Engine::FormatArgument(arguments)...};
    return Engine::FormatList(text, {list.begin(), list.size()}, Marks());
}

inline std::string ToText(const Engine::FormatArgument& value, std::string_view format = {}) {
    return value.Text(format, Marks());
}

}  // namespace Localisation
