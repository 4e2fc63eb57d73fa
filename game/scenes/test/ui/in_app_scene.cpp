// One button that buys the test product, for trying the store apart from the game.
#include "game/app/scene_loading/scene_controller.h"
#include "game/backend/services/in_app/in_app_manager.h"
#include "game/ui/screen.h"
#include "platform/assets/registry.h"

namespace Scenes::InAppTest {

using namespace GameLayer::UserInterface;
using namespace GameCore::InAppSystem;

// Turns the view's buy signal into a purchase call. It keeps only a reference to the manager, so
// the manager must outlive it.
class InAppPresenter final : public PresenterBase {
public:
    explicit InAppPresenter(IInAppManager& inAppManager) : _inAppManager(inAppManager) {}

    std::string ViewKey() const override { return "in_app_view"; }

private:
    void OnInit() override {
        Context().Signal("BuySimpleProduct", this, [this] { _inAppManager.MakePurchase("simpleProduct"); });
    }

    IInAppManager& _inAppManager;
};

class InAppSceneController final : public GameCore::SceneControllers::SceneControllerBase {
public:
    explicit InAppSceneController(IUiManager& uiManager) : _uiManager(uiManager) {}

private:
    void OnLoaded() override {
        // The order matters: the route must be added before RouteTo can find it. Its key has to
        // equal the text that InAppPresenter returns from ViewKey.
        _uiScene = _uiManager.CreateUiScene("InAppUiScene");
        _uiScene->AddRoute<InAppPresenter>("in_app_view");
        _uiScene->RouteTo("in_app_view", true);
    }

    void OnUnload() override {
        // The scene pointer stays empty until OnLoaded has run, so an unload before that has
        // nothing to end.
        if (_uiScene) _uiScene->ForceEnd();
    }

    IUiManager& _uiManager;
    UiScenePtr _uiScene;
};

class InAppSceneInstaller final : public Engine::Component, public Di::Installer {
public:
    void InstallBindings(Di::Container& container) override {
        GameCore::SceneControllers::SceneControllerExtensions::BindSceneController<InAppSceneController>(container);
        // One concrete type is bound under both interfaces. The presenter asks for it as
        // IInAppManager and knows nothing of the store listener side.
        container.Bind<InAppManager>().As<IInAppManager, Online::IStoreListener>().AtOnce();
    }
};
REGISTER_TYPE(InAppSceneInstaller)

}
