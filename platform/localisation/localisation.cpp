/*
 * Loads the enabled languages on first use and looks up terms in them. Loaded fills one shared
 * list and the current language is an index into it, so the list must be loaded before the index
 * is used. A switch of language changes the index first, then refreshes and notifies, so that
 * listeners already read the new language. A reset empties the list, and the next query reads it
 * again.
 */
#include "platform/localisation/localisation.h"

#include <map>

#include "platform/assets/content.h"
#include "platform/base/loop.h"
#include "platform/base/text.h"
#include "platform/localisation/localize.h"

namespace Localisation {
namespace {

struct Language {
    std::string Name;
    std::string Code;
    Engine::NumberMarks Marks;
    std::map<std::string, std::string, std::less<>> Texts;
};

std::vector<Language> loadedLanguages;
std::size_t currentLanguage = 0;

const Engine::ResetHook languageReset([] {
    loadedLanguages.clear();
    // The list read next may be shorter, so the index must go back with it.
    currentLanguage = 0;
});

// Flattens nested maps into one path for each text: play inside menu becomes "menu/play". emplace
// keeps the first text, so a term repeated in a later file changes nothing.
void ReadTexts(const Engine::Data& data, const std::string& prefix, Language& language) {
    for (const Engine::Data& member : data.Members()) {
        const std::string term = prefix + member.Key();
        if (member.IsMap())
            ReadTexts(member, term + "/", language);
        else
            language.Texts.emplace(term, member.Text());
    }
}

Language ReadLanguage(const Engine::Data& entry) {
    Language language{entry.Get("name").Text(), entry.Get("code").Text(), {}, {}};
    if (const Engine::Data* mark = entry.Find("decimal")) language.Marks.Decimal = mark->Text();
    if (const Engine::Data* mark = entry.Find("group")) language.Marks.Group = mark->Text();
    // With one mark for both, 1.234 could be read in two ways. Marks that the entry omits keep
    // their defaults, which are checked too.
    if (language.Marks.Decimal.empty() || language.Marks.Decimal == language.Marks.Group)
        entry.Fail("a language needs a decimal mark of its own");
    for (const std::string& path : Engine::Content::List("texts/" + language.Code)) {
        ReadTexts(Engine::Content::ReadData(path), {}, language);
    }
    return language;
}

const std::vector<Language>& Loaded() {
    if (!loadedLanguages.empty()) return loadedLanguages;
    const Engine::Data& list = Engine::Content::ReadData("texts/languages").Get("languages");
    // Filled apart from the shared list, so a failure halfway leaves that one empty and the next
    // call starts over.
    std::vector<Language> languages;
    for (const Engine::Data& entry : list.Items()) {
        const Engine::Data* enabled = entry.Find("enabled");
        if (!enabled || enabled->Bool()) languages.push_back(ReadLanguage(entry));
    }
    // Past this check the list has a first entry, which index 0 and the fallback in TryTranslate
    // rely on.
    if (languages.empty()) list.Fail("no language is enabled");
    return loadedLanguages = std::move(languages);
}

const Language* FindLanguage(std::string_view name) {
    for (const Language& language : Loaded()) {
        if (Engine::EqualsIgnoringCase(language.Name, name)) return &language;
    }
    return nullptr;
}

}  // namespace

std::vector<std::string> Languages() {
    std::vector<std::string> names;
    for (const Language& language : Loaded()) names.push_back(language.Name);
    return names;
}

const std::string& CurrentLanguage() { return Loaded()[currentLanguage].Name; }

const std::string& CurrentLanguageCode() { return Loaded()[currentLanguage].Code; }

void SetCurrentLanguage(std::string_view name) {
    const Language* language = FindLanguage(name);
    // An unknown name is ignored, and choosing the language already in use raises no event.
    // FindLanguage has loaded the list by now.
    if (!language || language == &loadedLanguages[currentLanguage]) return;
    currentLanguage = static_cast<std::size_t>(language - loadedLanguages.data());
    Localize::RefreshAll();
    Relocalised()();
}

Engine::Event<>& Relocalised() {
    static Engine::Event<> event;
    return event;
}

const Engine::NumberMarks& Marks() { return Loaded()[currentLanguage].Marks; }

std::optional<std::string> TryTranslate(std::string_view term, std::string_view language) {
    const Language* asked = language.empty() ? &Loaded()[currentLanguage] : FindLanguage(language);
    if (!asked) return std::nullopt;
    // The asked language goes first, then the first one loaded as a fallback.
    for (const Language* source : {asked, &Loaded().front()}) {
        if (const auto found = source->Texts.find(term); found != source->Texts.end()) return found->second;
        if (source == asked) TermMissed()(term);
    }
    return std::nullopt;
}

Engine::Event<std::string_view>& TermMissed() {
    static Engine::Event<std::string_view> event;
    return event;
}

std::vector<std::string> Terms(std::string_view language) {
    std::vector<std::string> terms;
    // An unknown language gives an empty list. The map yields its terms in sorted order.
    if (const Language* found = FindLanguage(language)) {
        for (const auto& [term, text] : found->Texts) terms.push_back(term);
    }
    return terms;
}

}  // namespace Localisation
