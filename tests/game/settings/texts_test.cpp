// Every text that the game asks for is there in every language, so that no screen shows an empty label. The code and
// the content are read as they stand; a key that the code completes at run time is checked with every ending it may
// be given.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "game/gameplay/combat/items/infos/item_catalogs.h"
#include "game/settings/data/resources_data_context.h"
#include "game/ui/shop/common/item_categories.h"
#include "platform/assets/data.h"
#include "platform/base/files.h"
#include "platform/localisation/localisation.h"
#include "server/backend/functions/functions.h"

namespace GameCore {
namespace {

namespace fs = std::filesystem;
using namespace GameCore::InventorySystem;
using namespace GameLayer::UserInterface::Panels;

// Where a key was asked for, by key.
using Askers = std::map<std::string, std::set<std::string>>;

fs::path Checkout() { return fs::path(Engine::ContentFolder()).parent_path(); }

std::string Read(const fs::path& file) {
    std::ifstream stream(file);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

std::vector<fs::path> FilesBelow(const fs::path& folder, std::initializer_list<std::string_view> extensions) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && std::ranges::count(extensions, entry.path().extension().string()))
            files.push_back(entry.path());
    }
    std::ranges::sort(files);
    return files;
}

// "MENU/PLAY", "ITEM_NAMES/anvil_gun"; or, ending in '/' or '_', the start of one that is completed at run time.
bool IsKey(const std::string& text) {
    static const std::regex form("[A-Z][A-Z0-9_]*(/[A-Za-z0-9_ ]*)+");
    return std::regex_match(text, form);
}

bool IsStartOfKey(const std::string& key) { return key.ends_with('/') || key.ends_with('_'); }

// The string literals of the game's code that have the form of a key.
Askers KeysOfTheCode() {
    static const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
    Askers keys;
    for (const fs::path& file : FilesBelow(Checkout() / "game", {".h", ".cpp"})) {
        std::istringstream lines(Read(file));
        for (std::string line; std::getline(lines, line);) {
            if (line.find('/') == std::string::npos) continue;
            for (std::sregex_iterator found(line.begin(), line.end(), literal), end; found != end; ++found) {
                if (const std::string text = (*found)[1]; IsKey(text))
                    keys[text].insert(fs::relative(file, Checkout()).string());
            }
        }
    }
    return keys;
}

void CollectKeys(const Engine::Data& data, const std::string& file, Askers& keys) {
    for (const std::string* text : {&data.Key(), data.IsScalar() ? &data.Text() : nullptr}) {
        if (text && IsKey(*text) && !IsStartOfKey(*text)) keys[*text].insert(file);
    }
    if (data.IsList() || data.IsMap()) {
        for (const Engine::Data& inner : data.IsList() ? data.Items() : data.Members()) CollectKeys(inner, file, keys);
    }
}

// Every value and name in the content, but for the texts themselves, that has the form of a key.
Askers KeysOfTheContent() {
    const fs::path content = Engine::ContentFolder();
    Askers keys;
    for (const fs::path& file : FilesBelow(content, {".yaml", ".json"})) {
        const std::string name = fs::relative(file, content).string();
        if (!name.starts_with("texts/")) CollectKeys(Engine::Data::Parse(Read(file), "content/" + name), name, keys);
    }
    return keys;
}

// The keys that the code completes at run time, by the start that it writes out, with every ending that it may add.
std::map<std::string, std::vector<std::string>> EndingsOfKeys() {
    const DataContexts::ResourceManagement::ResourcesDataContext tables;
    std::vector<std::string> items;
    const auto addItems = [&](const auto& catalog) {
        for (const auto& [index, info] : catalog) items.push_back(info.LocalizationKey());
    };
    addItems(tables.GetData<AvatarCatalog>());
    addItems(tables.GetData<PrimaryWeaponCatalog>());
    addItems(tables.GetData<SecondaryWeaponCatalog>());
    addItems(tables.GetData<ShipCatalog>());

    std::vector<std::string> storeCategories;
    for (const CategoryScreens* screens : {&AvatarCategory::Screens, &PrimaryWeaponCategory::Screens,
                                           &SecondaryWeaponCategory::Screens, &ShipCategory::Screens})
        storeCategories.emplace_back(screens->PartCategoryPath);

    return {{"ITEM_NAMES/", items},
            {"ITEM_DESCRIPTIONS/", items},
            {"MENU/STORE_CATEGORY_", storeCategories},
            // The notices of the backend's pushes.
            {"MENU/", {Server::Functions::FollowerMessageKey}}};
}

// "language: key (where it was asked for)" for each key that a language lacks.
std::vector<std::string> Missing(const Askers& keys) {
    std::vector<std::string> missing;
    for (const std::string& language : Localisation::Languages()) {
        const std::vector<std::string> terms = Localisation::Terms(language);
        for (const auto& [key, askers] : keys) {
            if (!std::ranges::binary_search(terms, key))
                missing.push_back(language + ": " + key + " (" + *askers.begin() + ")");
        }
    }
    return missing;
}

TEST(Texts, EveryKeyThatTheCodeAsksForHasATextInEveryLanguage) {
    const auto endings = EndingsOfKeys();
    Askers whole, unknownStarts;
    for (const auto& [key, askers] : KeysOfTheCode()) {
        if (!IsStartOfKey(key))
            whole[key] = askers;
        else if (!endings.contains(key))
            unknownStarts[key] = askers;
    }
    EXPECT_GT(whole.size(), 50u) << "the code was not found";
    EXPECT_THAT(Missing(whole), testing::ElementsAre());
    for (const auto& [start, askers] : unknownStarts)
        ADD_FAILURE() << askers.begin()->c_str() << " completes the key " << start << ": say here with what";
}

TEST(Texts, EveryKeyThatTheCodeCompletesHasATextForEachEnding) {
    Askers built;
    for (const auto& [start, endings] : EndingsOfKeys()) {
        EXPECT_FALSE(endings.empty()) << start;
        for (const std::string& ending : endings) built[start + ending].insert("the endings of " + start);
    }
    EXPECT_THAT(Missing(built), testing::ElementsAre());
}

TEST(Texts, EveryKeyThatTheContentNamesHasATextInEveryLanguage) {
    const Askers keys = KeysOfTheContent();
    EXPECT_GT(keys.size(), 100u) << "the content was not found";
    EXPECT_THAT(Missing(keys), testing::ElementsAre());
}

}  // namespace
}  // namespace GameCore
