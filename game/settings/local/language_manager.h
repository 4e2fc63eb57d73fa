// The one place through which the game chooses its language and looks texts up. The choice is kept in a preference.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/event.h"
#include "platform/di/life_cycle.h"

namespace GameCore::Backend::Analytics::EventsInterfaces {
class ISettingsAnalytics;
}

namespace GameCore::LanguageSystem {

// The language's name, then its code.
using LanguageApplyComplete = Engine::Event<const std::string&, const std::string&>;

class ILanguageManager {
public:
    virtual ~ILanguageManager() = default;

    // The texts on screen have been translated anew.
    Engine::Event<> OnLocalizationUpdate;
    LanguageApplyComplete LanguageApplied;

    virtual std::string AppliedLanguage() const = 0;
    virtual std::string AppliedLanguageCode() const = 0;
    // These two step round the list and remember where they are, but apply nothing.
    virtual std::string ToNextLanguage() = 0;
    virtual std::string ToPreviousLanguage() = 0;
    virtual void ApplyLanguage(std::string language) = 0;
    virtual void LoadFromSettings() = 0;
    virtual std::vector<std::string> GetLanguageList() const = 0;
    // In the current language, unless another is named. An unknown key gives false and an empty text.
    virtual bool TryLocalize(std::string_view key, std::string& localizedText,
                             std::string_view overrideLanguage = {}) const = 0;
};

class LanguageManager final : public Engine::Tracked,
                              public ILanguageManager,
                              public Di::IInitializable,
                              public Di::IDisposable {
public:
    static constexpr const char* PreferenceKey = "_LanguageKey_";

    explicit LanguageManager(Backend::Analytics::EventsInterfaces::ISettingsAnalytics& analytics)
        : _analytics(analytics) {}

    void Initialize() override;
    void Dispose() override { _relocalised.Dispose(); }

    std::string AppliedLanguage() const override;
    std::string AppliedLanguageCode() const override;
    std::string ToNextLanguage() override;
    std::string ToPreviousLanguage() override;
    void ApplyLanguage(std::string language) override;
    void LoadFromSettings() override;
    std::vector<std::string> GetLanguageList() const override;
    bool TryLocalize(std::string_view key, std::string& localizedText,
                     std::string_view overrideLanguage = {}) const override;

private:
    // -1 when the remembered language is not in the list.
    int CurrentLangIndex() const;
    std::string Remember(int index);

    Backend::Analytics::EventsInterfaces::ISettingsAnalytics& _analytics;
    std::vector<std::string> _languages;
    // The language last loaded, stepped to or applied.
    std::string _cacheLanguage;
    Engine::Subscription _relocalised;
};

}
