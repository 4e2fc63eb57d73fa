/*
 * Keeps a remembered language that can differ from the one applied: stepping moves only the
 * remembered one, while applying sets it in the localisation system, reports it, stores it and
 * announces it. Loading restores the stored choice at start, and translation events are passed on
 * to this class's own listeners.
 */
#include "game/settings/local/language_manager.h"

#include <algorithm>

#include "game/backend/services/analytics/game_analytics.h"
#include "platform/base/errors.h"
#include "platform/base/preferences.h"
#include "platform/base/text.h"
#include "platform/localisation/localisation.h"

namespace GameCore::LanguageSystem {

void LanguageManager::Initialize() {
    // Stepping uses this copy of the list, whereas GetLanguageList asks the localisation system
    // anew at each call.
    _languages = GetLanguageList();
    // Subscribed before the stored language is loaded, so that a retranslation caused by loading
    // is passed on too.
    _relocalised = Localisation::Relocalised().Add(this, [this] { OnLocalizationUpdate(); });
    LoadFromSettings();
}

void LanguageManager::LoadFromSettings() {
    _cacheLanguage = Engine::Preferences::GetString(PreferenceKey, _cacheLanguage);
    if (Engine::IsBlank(_cacheLanguage)) {
        _cacheLanguage = AppliedLanguage();
    } else {
        // Set directly rather than through ApplyLanguage, so restoring a choice is not reported to
        // analytics as a change.
        Localisation::SetCurrentLanguage(_cacheLanguage);
    }
}

std::string LanguageManager::AppliedLanguage() const { return Localisation::CurrentLanguage(); }

std::string LanguageManager::AppliedLanguageCode() const { return Localisation::CurrentLanguageCode(); }

std::vector<std::string> LanguageManager::GetLanguageList() const { return Localisation::Languages(); }

std::string LanguageManager::ToNextLanguage() {
    const int next = CurrentLangIndex() + 1;
    // Wraps round: of three languages, index 2 leads to 0. A remembered language missing from the
    // list has index -1 and so leads to the first.
    return Remember(next < std::ssize(_languages) ? next : 0);
}

std::string LanguageManager::ToPreviousLanguage() {
    const int previous = CurrentLangIndex() - 1;
    // Both index 0 and a missing language, which gives -2 here, lead to the last entry.
    return Remember(previous >= 0 ? previous : static_cast<int>(_languages.size()) - 1);
}

void LanguageManager::ApplyLanguage(std::string language) {
    _cacheLanguage = language;
    Localisation::SetCurrentLanguage(language);
    _analytics.SettingChanged("Language", language);
    Engine::Preferences::SetString(PreferenceKey, _cacheLanguage);
    // Raised last, so listeners find the language already applied and stored; name and code are
    // read back from the localisation system.
    LanguageApplied(AppliedLanguage(), AppliedLanguageCode());
}

bool LanguageManager::TryLocalize(std::string_view key, std::string& localizedText,
                                  std::string_view overrideLanguage) const {
    const auto text = Localisation::TryTranslate(key, Engine::IsBlank(overrideLanguage) ? "" : overrideLanguage);
    // Overwrites the caller's text even on failure, so no earlier text is left in it.
    localizedText = text.value_or("");
    return text.has_value();
}

int LanguageManager::CurrentLangIndex() const {
    const auto found = std::ranges::find(_languages, _cacheLanguage);
    return found == _languages.end() ? -1 : static_cast<int>(found - _languages.begin());
}

std::string LanguageManager::Remember(int index) {
    // Needed before indexing: with an empty list the callers pass 0 or -1.
    if (_languages.empty()) throw Engine::IndexOutOfRangeError("There are no languages.");
    return _cacheLanguage = _languages[static_cast<size_t>(index)];
}

}
