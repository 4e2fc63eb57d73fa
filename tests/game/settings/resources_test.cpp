/*
 * Checks that tables, catalogs, popups and images are found in the game's own content, and that
 * the loading, image, battery, save and step services keep their rules on timing and failure. The
 * image and battery managers are ticked from Engine::Loop, so nothing moves until a test steps the
 * loop, and the expected values follow from the simulated seconds. The device type, the charge and
 * the added content are set through global calls, before the code that reads them runs.
 */
#include <gtest/gtest.h>

#include "game/gameplay/combat/items/infos/item_catalogs.h"
#include "game/settings/data/item_id.h"
#include "game/settings/data/resource_manager.h"
#include "game/settings/data/resources_data_context.h"
#include "game/settings/local/battery_device_manager.h"
#include "game/settings/local/binary_save_manager.h"
#include "game/settings/local/images/image_manager.h"
#include "game/settings/local/popup_data.h"
#include "game/settings/local/time/step_engine_base.h"
#include "platform/base/format.h"
#include "platform/base/loop.h"
#include "platform/canvas/text/font.h"
#include "platform/localisation/localisation.h"
#include "platform/render/sprite.h"
#include "platform/scene/scene.h"

namespace GameCore {
namespace {

using DataContexts::ResourceManagement::ResourcesDataContext;

struct Unsaveable {
    Json::Value ToJson() const { throw Engine::NotSupportedError(); }
};

struct TracedSteps : TimeService::StepEngineBase {
    using StepEngineBase::StepEngineBase;

    void OnStepTimeChanged(TimeService::StepDelta step) override {
        // The status picks its letter by number: 0 is B, 1 is P and 2 is E. Reordering that enum
        // would change the letters in the expected trace.
        Trace += Engine::Format("{0}{1}:{2:F4} ", "BPE"[static_cast<int>(step.Status)], step.Step, step.Delta);
    }

    std::string Trace;
};

}

TEST(ItemId, AZeroPartIsAWildcard) {
    using DatabaseSystem::PlayerConfiguration::ItemId;
    const ItemId item(1, 3);
    // The number in brackets packs both parts, the second one times 256: 3 * 256 + 1 = 769.
    EXPECT_EQ(item.ToString(), "1:3(769)");
    // A zero first part matches whatever follows it: 0:4 takes in 1:3 although 4 is not 3. A zero
    // second part still demands an equal first part, so 1:0 matches and 2:0 does not.
    for (const ItemId wildcard : {ItemId::Wildcard, ItemId(1, 0), ItemId(0, 4), item})
        EXPECT_TRUE(item.IsIncluded(wildcard));
    for (const ItemId other : {ItemId(2, 0), ItemId(1, 4)}) EXPECT_FALSE(item.IsIncluded(other));
}

TEST(Tables, AreFoundByTheirClassOrABase) {
    const ResourcesDataContext tables;
    EXPECT_EQ(Engine::Log::ErrorCount(), 0);
    EXPECT_EQ(tables.GetDataSet<Engine::Asset>().size(), Engine::Content::List("tables").size());
    EXPECT_THROW(tables.GetData<Engine::Asset>(), Engine::ArgumentError);
    EXPECT_THROW(tables.GetData<Engine::Sprite>(), Engine::KeyNotFoundError);

    using namespace InventorySystem;
    EXPECT_EQ(tables.GetDataSet<WeaponCatalog>().size(), 2);
    EXPECT_NO_THROW(tables.GetData<PrimaryWeaponCatalog>());
    EXPECT_EQ(tables.GetDataSet<Engine::Tracked>().size(), Engine::Content::List("tables").size());
}

TEST(Tables, AreNotFoundByAnInterface) {
    using namespace InventorySystem;
    const ResourcesDataContext tables;
    EXPECT_TRUE(tables.GetDataSet<ResourcesSystem::IResourceData>().empty());
    EXPECT_TRUE(tables.GetDataSet<IItemCatalog<Data::WeaponInfo>>().empty());
    const IItemCatalog<Data::IItemInfo>* catalog = nullptr;
    EXPECT_FALSE(tables.TryGetData(catalog));
    // Written out instead of EXPECT_THROW because the message is compared too; ADD_FAILURE catches
    // a lookup that returns.
    try {
        tables.GetData<IItemCatalog<Data::AvatarInfo>>();
        ADD_FAILURE() << "an interface found a table";
    } catch (const Engine::KeyNotFoundError& error) {
        EXPECT_STREQ(error.what(), "Not found data type");
    }
}

TEST(ItemCatalogs, AnEntryIsFoundAsACatalogOfItsOwnItemsOrOfAnyItem) {
    using namespace InventorySystem;
    const auto catalogs = Engine::Content::Load<ItemCatalogs>("items/catalogs");
    const IItemCatalog<Data::AvatarInfo>* avatars = nullptr;
    const IItemCatalog<Data::IItemInfo>* any = nullptr;
    const IItemCatalog<Data::ShipInfo>* ships = nullptr;
    EXPECT_TRUE(catalogs->TryGetCatalog(3, avatars) && catalogs->TryGetCatalog(3, any));
    // The two interfaces hand out different static types, so addresses are compared to show that
    // both lead to the same object and not to a copy.
    EXPECT_EQ(static_cast<const void*>(&avatars->GetItem(1)), static_cast<const void*>(&any->GetItem(1)));
    EXPECT_FALSE(catalogs->TryGetCatalog(3, ships) || ships);
    // The earlier lookup left this pointer set, so the miss on 9 has to clear it as well as return
    // false.
    EXPECT_FALSE(catalogs->TryGetCatalog<Data::IItemInfo>(9, any) || any);
}

TEST(Tables, EveryPopupHasItsTextsInEveryLanguage) {
    using namespace Common::PopupsData;
    const PopupData& popups = ResourcesDataContext().GetData<PopupData>();
    const PopupInfo* info = nullptr;
    EXPECT_TRUE(popups.TryGetInfo(MsgBoxType::YesNo, "leave_game", info));
    EXPECT_FALSE(popups.TryGetInfo(MsgBoxType::OkCancel, "leave_game", info));

    for (const std::string& language : Localisation::Languages()) {
        const auto terms = Localisation::Terms(language);
        for (const auto& [type, messages] : popups) {
            for (const auto& [key, popup] : messages) {
                // The binary search relies on Terms returning its keys in sorted order.
                EXPECT_TRUE(std::ranges::binary_search(terms, popup.HeaderLocalizeKey())) << key;
                EXPECT_TRUE(std::ranges::binary_search(terms, popup.BodyLocalizeKey())) << key;
            }
        }
    }
}

TEST(ResourceManager, RemembersAsynchronousLoadsEvenOfNothing) {
    ResourcesSystem::ResourceManager resources;
    std::vector<bool> found;
    const Engine::Callback<Engine::Ref<Engine::Sprite>> note(resources,
                                                             [&](auto sprite) { found.push_back(!!sprite); });
    // A first load returns a valid handle and delivers during the next loop step. Once the asset
    // is remembered, the callback runs inside LoadAsync and the handle is invalid.
    EXPECT_TRUE(resources.LoadAsync("images/battery/full", note).IsValid());
    resources.LoadAsync("images/none", note);
    EXPECT_TRUE(found.empty());
    Engine::Loop::Step();

    EXPECT_FALSE(resources.LoadAsync("images/battery/full", note).IsValid());
    EXPECT_EQ(found, (std::vector{true, false, true}));
    // The missing image delivered null, yet that result counts as loaded until it is unloaded.
    EXPECT_TRUE(resources.IsAssetLoaded("images/none"));
    resources.UnloadAsset("images/none");
    EXPECT_FALSE(resources.IsAssetLoaded("images/none"));
}

TEST(Images, EveryConfiguredImageHasAPicture) {
    const auto& config = Configuration::ConfigManager().GetConfig<ImageSystem::ImageConfiguration>();
    for (const auto& [name, info] : config.ImagesData->Images()) {
        // Path and name are joined without a separator, so a configured path has to bring its own
        // slash, as in images/ + low.
        EXPECT_TRUE(
            Engine::Fonts::FindIcon(Engine::Content::Load<Engine::Sprite>(info._path + info._imageName)->Icon()))
            << name;
    }
}

TEST(Images, AreShownThenFadeAndGoBackToTheirPool) {
    Engine::Content::AddText("configs/images",
                             R"({type: ImageConfiguration, ImagesData: {prefabPath: images/world_image,
        poolLifeTime: 10, maxDefaultPoolCount: 4, images: {mark: {path: images/, atlasName: battery, imageName: low,
        lifeTime: 2, alpha: 0.5, disappearanceTime: 1}}}})");
    const Configuration::ConfigManager configs;
    ResourcesSystem::ResourceManager resources;
    ImageSystem::ImageManager images(configs.GetLazyConfig<ImageSystem::ImageConfiguration>(), resources);
    Engine::Loop::On(Engine::Phase::Update, images, [&] { images.Tick(); });
    EXPECT_THROW(images.ShowImageFrom("other", {}, {}, {}), Engine::InvalidOperationError);

    images.ShowImageFrom("mark", {1, 2, 3}, {}, {1, 1, 1});
    const auto shown = Engine::FindComponent<Engine::SpriteRenderer>();
    EXPECT_EQ(shown->GetSprite()->Name(), "low");
    // The image lives 2 seconds and then fades for 1. At 1.9 it still has its full 0.5 alpha, at
    // 2.5 it is in mid-fade, and at 3.1 it is past 2 + 1 and switched off.
    Engine::Loop::RunFor(1.9f);
    EXPECT_EQ(shown->GetColor().a, 0.5f);
    Engine::Loop::RunFor(0.6f);
    EXPECT_LT(shown->GetColor().a, 0.4f);
    Engine::Loop::RunFor(0.6f);
    EXPECT_FALSE(shown->GetNode().ActiveSelf());

    // The same renderer comes back from the pool, and its faded alpha must have been set to 0.5
    // again.
    images.ShowImageFrom("mark", {}, {}, {1, 1, 1});
    EXPECT_TRUE(shown->GetNode().ActiveSelf());
    EXPECT_EQ(shown->GetColor().a, 0.5f);
}

TEST(Battery, IsReadOnceAMinuteAndReportedWhenItsLevelChanges) {
    using enum BatteryControlSystem::BatteryLevelState;
    Engine::Device::SetType(Engine::DeviceType::Handheld);
    BatteryControlSystem::BatteryDeviceManager battery;
    const Engine::Tracked owner;
    std::vector<BatteryControlSystem::BatteryLevelState> levels;
    battery._batteryLevelStateChanged.Add(owner, [&](auto level) { levels.push_back(level); });
    Engine::Loop::On(Engine::Phase::Update, owner, [&] { battery.Tick(); });

    for (const float charge : {0.95f, 0.9f, 0.7f, 0.5f, 0.1f, -1.0f, 1.5f}) {
        Engine::Device::SetBatteryLevel(charge);
        // 241 frames of 0.25 seconds make 60.25, just over the minute between two readings. Seven
        // charges give six reports because a reading that leaves the level as it was adds nothing.
        Engine::Loop::StepFrames(241, 0.25f);
    }
    EXPECT_EQ(levels, (std::vector{Full, High, Medium, Low, Empty, Unknown}));
}

TEST(BinarySaves, KeepTheLastGoodObjectOfTheirOwnType) {
    const SaveSystem::BinarySaveManager saves;
    std::vector<int> loaded;
    EXPECT_FALSE(saves.LoadData("slot", loaded));
    saves.SaveData("slot", std::vector{1});
    saves.SaveData("slot", std::vector{2, 3});
    // This save throws while the object is turned into JSON, and the load below must still get 2,
    // 3.
    EXPECT_THROW(saves.SaveData("slot", Unsaveable()), Engine::NotSupportedError);

    EXPECT_TRUE(saves.LoadData("slot", loaded));
    EXPECT_EQ(loaded, (std::vector{2, 3}));
    std::vector<float> otherType;
    EXPECT_FALSE(saves.LoadData("slot", otherType));
    EXPECT_THROW(saves.SaveData("../slot", 1), Engine::ArgumentError);
}

TEST(StepEngine, ReportsEveryBoundaryThatACallCrosses) {
    TracedSteps steps(30, 4);
    // A step lasts 1/30 = 0.0333. The second 0.02 fills the 0.0133 left of step 0 and starts step
    // 1 with 0.0067. The 0.07 then ends step 1 with 0.0266, crosses the whole of step 2 and leaves
    // 0.0101 for step 3.
    for (const float delta : {0.02f, 0.02f, 0.07f}) steps.DoTime(delta);
    EXPECT_EQ(steps.Trace, "P0:0.0200 E0:0.0133 B1:0.0067 E1:0.0266 B2:0.0000 E2:0.0333 B3:0.0101 ");

    steps.SetTime(1);
    EXPECT_EQ(steps.CurrentStep(), 30u);
    EXPECT_FLOAT_EQ(steps.Time(), 1);
    EXPECT_THROW(steps.SetTime(1e10), Engine::OverflowError);
    EXPECT_THROW(TracedSteps(30, 1), Engine::ArgumentError);
}

}
