// Shows a message box by its key: the texts come from the popup table and the button labels from the current language.
#pragma once

#include "game/settings/data/resources_data_context.h"
#include "game/settings/local/language_manager.h"
#include "game/settings/local/popup_data.h"
#include "game/ui/screen.h"

namespace GameLayer::UserInterface::Panels::Messages {

// Thrown by Show when the popup table has no entry for the box type and key together.
class MsgBoxManagerException : public Engine::Error {
public:
    using Error::Error;
};

// Holds the popup table and the button labels in the current language, and builds each box from
// them on request. Nothing about an open box is kept here; its callbacks go to the popup manager.
class MsgBoxManager final : public Engine::Tracked,
                            public IMsgBoxManager,
                            public Di::IInitializable,
                            public Di::IDisposable {
public:
    MsgBoxManager(IPopupManager& popupManager,
                  GameCore::DataContexts::ResourceManagement::IResourcesDataContext& resources,
                  GameCore::LanguageSystem::ILanguageManager& languageManager)
        : _popupManager(popupManager), _resources(resources), _languageManager(languageManager) {}

    void Initialize() override;
    // Ends the language subscription made in Initialize, so LocalizeButtons is no longer called.
    void Dispose() override { _languageChanges.Dispose(); }

    void ShowOkMsg(const std::string& messageKey, Engine::Callback<> closedCallback, Engine::Callback<> onOkPressed,
                   bool showCloseButton, const std::vector<std::string>& bodyArguments) override;
    // The No button is handed over before Yes, and the callbacks follow the same order.
    void ShowYesNoMsg(const std::string& messageKey, Engine::Callback<> closedCallback, Engine::Callback<> onNoPressed,
                      Engine::Callback<> onYesPressed, bool showCloseButton) override;
    // Shows an Ok and Cancel pair, so the key must be listed under the OkCancel type.
    void ShowCloseMsg(const std::string& messageKey, Engine::Callback<> closedCallback, Engine::Callback<> onOkPressed,
                      Engine::Callback<> onCancelPressed, bool showCloseButton) override;

private:
    void LocalizeButtons();
    std::string TryLocalize(const std::string& key, const std::string& fallback) const;
    void Show(Common::PopupsData::MsgBoxType type, const std::string& messageKey, bool showCloseButton,
              Engine::Callback<> closedCallback, std::vector<PopupButton> buttons,
              const std::vector<std::string>& bodyArguments = {});

    IPopupManager& _popupManager;
    GameCore::DataContexts::ResourceManagement::IResourcesDataContext& _resources;
    GameCore::LanguageSystem::ILanguageManager& _languageManager;
    // Filled in Initialize and read by Show, which must not run earlier.
    Engine::Ref<Common::PopupsData::PopupData> _popupData;
    Engine::Subscription _languageChanges;
    // Used until LocalizeButtons finds a translation, and kept for a label that has none.
    std::string _ok = "Ok", _yes = "Yes", _no = "No", _cancel = "Cancel";
};

}
