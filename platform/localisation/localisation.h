// The translated texts. content/texts/languages.yaml lists the languages, and the files of content/texts/<code>/ hold
// each one's texts by term. A nested map is a prefix: `MENU: {PLAY: Play}` and `MENU/PLAY: Play` are the same.
// Everything loads on first use, starting in the first language listed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/event.h"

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

}  // namespace Localisation
