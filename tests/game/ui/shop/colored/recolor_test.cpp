/*
 * Drives the avatar recolouring screen through palette swaps while the backend's palette list is
 * altered. SendPalettes prepares the answer, SignInAgain makes the phone load it, and OpenRecolor
 * shows the screen for the equipped avatar. The tests then compare cell colours and palette names
 * before and after a swap or a new sign-in. Altered palettes have to be sent before the sign-in
 * that is meant to bring them.
 */
#include "game/data/items/i_items_data_context.h"
#include "game/data/rewards/color_palette_data_context.h"
#include "game/data/store/inventory_operation_contexts.h"
#include "game/data/store/product_catalog_contexts.h"
#include "game/ui/menu/messages/msg_box_manager.h"
#include "game/ui/shop/colored/colored_presenters.h"
#include "game/ui/shop/money/money_presenters.h"
#include "platform/base/files.h"
#include "platform/canvas/graphics/image.h"
#include "tests/game/ui/shop/rewards/reward_screens_rig.h"

namespace {

using namespace GameLayer::UserInterface;
using namespace GameCore::DataContexts;

// The avatar's recolouring over the real backdrop, with the palettes that the backend is made to send.
class Recolor : public Testing::RewardScreensRig {
protected:
    Recolor() {
        using namespace GameCore;
        SendPalettes([](Json::Value&) {});
        Share<Store::IAvatarProductCatalogContext, Store::IAvatarInventoryOperationDataContext,
              Items::IColoredDataContext, Store::IPaletteProductCatalogContext, Items::IColorPaletteDataContext>();
        Container->BindInstance(_phone.Popups).As<UserInterfaceFramework::MessageBoxes::IPopupManager>();
        Container->Bind<Panels::Messages::MsgBoxManager>().As<IMsgBoxManager, Di::IInitializable, Di::IDisposable>();
        BindBackdrop();
    }

    // The palettes of the content, changed by `change`; they arrive with the next sign-in.
    void SendPalettes(const std::function<void(Json::Value&)>& change) {
        // The file is read afresh and Forged is replaced whole, so changes from an earlier call do
        // not add up.
        Json::Value palettes =
            Json::Value::Parse(*Engine::ReadFile(Engine::ContentFolder() + "/backend/palettes.json"));
        change(palettes);
        _host.Forged = {{R"(GetCmmnData","RecordEvent":true,"Parameter":{"DataKey":"Palettes)",
                         Testing::BackendHost::FunctionAnswer(0, palettes.ToString())}};
    }

    void SignInAgain() {
        _phone.LogOut();
        Load(_phone);
    }

    void OpenRecolor() {
        // The equipped avatar is selected before the screen opens. The assertion ends just this
        // helper, so a test would carry on after it fails.
        auto& avatars = _phone.Get<Store::IAvatarInventoryOperationDataContext>();
        std::string equipped;
        ASSERT_TRUE(avatars.TryGetEquippedItem(equipped));
        avatars.SelectItem(equipped);
        _recolor = Open<Panels::Colored::ColoredAvatarPresenter>([](INode& screen) {
            screen.AddRoute<Testing::Elsewhere>(Panels::PremiumStoreKey);
            screen.ToSub<Panels::Money::InteractionMoneyPresenter>(Panels::InteractionMoneyKey)
                .AddRoute<Testing::Elsewhere>(Panels::PremiumStoreKey);
        });
        Wait(2);
    }

    // The cell has to be on screen, as the node found is used without a check.
    static Engine::Color CellColor(int cell) {
        return Shown("Color" + std::to_string(cell) + "/Filler")->GetComponent<Engine::Image>()->GetColor();
    }

    RoutePtr _recolor;

private:
    // Binds the phone's own contexts, one per type in the list, so the screen works on the same
    // objects that the tests reach through _phone.
    template <class... T>
    void Share() {
        (Container->BindInstance(_phone.Get<T>()), ...);
    }
};

TEST_F(Recolor, APaletteOfFewerColoursLeavesTheSpareCellsAsTheyWere) {
    SendPalettes([](Json::Value& palettes) { palettes["palette_ember"].Items().resize(3); });
    SignInAgain();
    OpenRecolor();
    ExpectEveryKeyBound();
    const auto glowOf = [](int cell) {
        return Shown("Color" + std::to_string(cell) + "/Glow")->GetComponent<Engine::CanvasGroup>()->Alpha();
    };
    // Cells count from 1: with three colours left, cell 3 takes the last and cell 5 is spare. Both
    // are read before the swap, and cell 5 must not be clear, or finding it unchanged would say
    // nothing about a painted cell.
    const Engine::Color before = CellColor(5);
    const float glowBefore = glowOf(5);
    const Engine::Color thirdBefore = CellColor(3);
    EXPECT_NE(before, Engine::Color::Clear());
    Tap("Swap/Down");
    Picture("palette_of_three");
    EXPECT_EQ(TextOf("Palette/Name"), "Ember");
    EXPECT_NE(CellColor(3), thirdBefore);
    EXPECT_EQ(CellColor(5), before);
    EXPECT_EQ(glowOf(5), glowBefore);
}

TEST_F(Recolor, ThePaletteShownLastIsKeptWithinAShorterList) {
    OpenRecolor();
    Tap("Swap/Up");
    const std::string last = TextOf("Palette/Name");
    // The route is hidden and later shown again, not opened anew, so the position it reached with
    // Swap/Up meets a list that is four palettes shorter.
    _recolor->RouteHide();
    Wait(1);

    SendPalettes([](Json::Value& palettes) {
        for (const char* gone : {"palette_glacier", "palette_verdant", "palette_nebula", "palette_regal"})
            palettes.Remove(gone);
    });
    SignInAgain();
    _recolor->RouteShow();
    Wait(2);
    EXPECT_EQ(TextOf("Palette/Name"), "Ember");
    // Guards against the test passing merely because Ember had been the last palette from the
    // start.
    EXPECT_NE(TextOf("Palette/Name"), last);
}

}
