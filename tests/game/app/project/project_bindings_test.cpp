/*
 * Checks that the project's container hands out one and the same object whether a service is asked
 * for by its own type or by a base. Starting a scripted player builds the real bindings, and each
 * call then resolves both types and compares addresses. A base bound to a second object would
 * split the service's state between its users.
 */
#include <gtest/gtest.h>

#include "game/app/project/game_installer.h"
#include "game/data/store/product_catalog_contexts.h"
#include "game/settings/data/version/project_version_database.h"
#include "game/settings/data/version/project_version_provider.h"
#include "game/ui/menu/blinds/blinds.h"
#include "tests/support/game/player/scripted_player.h"

namespace {

using Testing::ScriptedPlayer;

// Fails to compile if TBase is not a base of TService, so the pairs below are checked at build
// time as well.
template <class TService, class TBase>
void ExpectReachedThrough() {
    // The service is cast to the base before comparing, because with several bases the part that
    // belongs to one of them can start at another address than the whole object.
    EXPECT_EQ(static_cast<TBase*>(&ScriptedPlayer::Get<TService>()), &ScriptedPlayer::Get<TBase>())
        << typeid(TBase).name();
}

TEST(ProjectBindings, BasesReachTheOneInstanceOfTheirService) {
    ScriptedPlayer player;
    // The project's first loads are let finish, so that none is left pending when the game goes.
    player.Wait(1);
    using namespace GameLayer::UserInterface::Panels;
    using namespace GameCore::DataContexts::Store;
    using namespace GameCore::DatabaseSystem;
    using namespace GameCore::UserInterfaceFramework::WaitLoader;
    // The base is a template over the presenter and the interface, so both must be spelt exactly
    // as the service derives from it.
    ExpectReachedThrough<Loaders::UiLoaderManager,
                         Loaders::UiBlindManagerBase<Loaders::LoaderPresenter, IUiLoaderManager>>();
    ExpectReachedThrough<Loaders::UiDoorManager,
                         Loaders::UiBlindManagerBase<Loaders::LoadingPresenter, IUiDoorManager>>();
    ExpectReachedThrough<
        BlurBackground::BlurBackSimpleController,
        BlurBackground::BlurBackControllerBase<BlurBackground::BlurBackSimplePresenter, IBlurBackSimpleController>>();
    ExpectReachedThrough<
        BlurBackground::BlurBackLongController,
        BlurBackground::BlurBackControllerBase<BlurBackground::BlurBackLongPresenter, IBlurBackLongController>>();
    ExpectReachedThrough<
        BlurBackground::BlurBackPopupController,
        BlurBackground::BlurBackControllerBase<BlurBackground::BlurBackPopupPresenter, IBlurBackPopupController>>();
    ExpectReachedThrough<ProjectVersionProvider, GameCore::SaveSystem::ISerializableSettings>();
    ExpectReachedThrough<ProjectInfoDatabaseManager,
                         CommonDatabaseManagerBase<ProjectVersionDatabase, IProjectDataBaseProvider>>();
    // The catalogue names its own base through CatalogBase, which spares repeating the template's
    // arguments here.
    ExpectReachedThrough<GameLayer::DataContexts::AvatarProductCatalogContext,
                         GameLayer::DataContexts::AvatarProductCatalogContext::CatalogBase>();
    ExpectReachedThrough<GameLayer::DataContexts::PremiumProductCatalogContext,
                         GameLayer::DataContexts::PremiumProductCatalogContext::CatalogBase>();
}

}
