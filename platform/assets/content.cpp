/*
 * Turns a content path into a shared asset. LoadAsset brings the path to one form, answers from
 * the loaded assets if it can, then tries the schemes, and otherwise has Describe expand the file
 * or collection entry. A description with a "type" goes to BuildAsset, one without to
 * BuildTemplate, and both finish through Publish. The maps behind this sit in one ContentState, of
 * which a reset clears the added texts, the collections and the loaded assets. The asynchronous
 * calls post the same work to the loop.
 */
#include "platform/assets/content.h"

#include <map>
#include <set>

#include "platform/assets/expansion.h"
#include "platform/assets/instantiate.h"
#include "platform/assets/tree_builder.h"
#include "platform/base/files.h"
#include "platform/base/loop.h"
#include "platform/base/text.h"

namespace Engine {
namespace {

using FileMap = std::map<std::string, Data, std::less<>>;

constexpr std::string_view Extension = ".yaml";

// What is read from disk holds for the life of the program; the rest goes with a reset.
struct ContentState {
    FileMap parsed;
    FileMap added;
    FileMap collections;
    std::map<std::string, Ref<Asset>, std::less<>> loaded;
    std::map<std::string, std::function<Ref<Asset>(const std::string&)>, std::less<>> schemes;
    Tracked loads;
};

ContentState& TheContent() {
    static ContentState state;
    return state;
}

const ResetHook resetContent(
    [] {
        TheContent().added.clear();
        TheContent().collections.clear();
        TheContent().loaded.clear();
    },
    ResetHook::Assets);

// Only listed files are ever opened, so no path can lead out of the folder.
const std::set<std::string, std::less<>>& FilesOnDisk() {
    // The folder is listed once, at first use, so a file created later is not found; AddText is
    // the way to add content while running.
    static const auto paths = [] {
        std::set<std::string, std::less<>> found;
        for (const std::string& file : ListFiles(ContentFolder())) {
            if (file.ends_with(Extension)) found.insert(file.substr(0, file.size() - Extension.size()));
        }
        return found;
    }();
    return paths;
}

bool IsFile(std::string_view path) { return TheContent().added.contains(path) || FilesOnDisk().contains(path); }

// Strips outer slashes, then replaces a first part that the index lists under "folders". If it
// maps ui to views/ui, "/ui/box/" is cut to "ui/box" and becomes "views/ui/box".
std::string Canonical(std::string_view path) {
    while (path.starts_with('/')) path.remove_prefix(1);
    while (path.ends_with('/')) path.remove_suffix(1);
    // An existing file wins over a folder name of the index, and needs no look at the index.
    if (IsFile(path)) return std::string(path);

    // Without a slash, find gives npos; the minimum turns it into the length, so the whole path is
    // looked up and nothing is appended.
    const size_t slash = std::min(path.find('/'), path.size());
    const Data* folder = Content::ReadData("index").Get("folders").Find(path.substr(0, slash));
    return folder ? folder->Text() + std::string(path.substr(slash)) : std::string(path);
}

// The expanded form of a file of several assets; null for any other path.
const Data* Collection(const std::string& path) {
    if (!IsFile(path) || !Content::ReadData(path).Find("each")) return nullptr;
    FileMap& collections = TheContent().collections;
    // The right side is evaluated first, so an expansion that throws leaves no empty entry to be
    // taken for a finished one.
    if (!collections.contains(path)) collections[path] = ExpandFile(path);
    return &collections[path];
}

// Splits at the last slash: "items/sword" is the entry sword under "each" of the file items. The
// second pointer is null when the collection lacks the entry, and both are when there is no
// collection.
std::pair<const Data*, const Data*> CollectionEntry(const std::string& path) {
    const size_t slash = path.rfind('/');
    const Data* collection = slash == path.npos ? nullptr : Collection(path.substr(0, slash));
    return {collection, collection ? collection->Get("each").Find(path.substr(slash + 1)) : nullptr};
}

std::optional<Data> Describe(const std::string& path) {
    // A file of several assets is no asset itself; only its entries can be described.
    if (IsFile(path)) return Collection(path) ? std::nullopt : std::optional(ExpandFile(path));

    const auto [collection, entry] = CollectionEntry(path);
    if (!entry) return std::nullopt;
    // The fields beside "each" are common to its entries. They are copied, since Take would
    // otherwise empty the kept collection, and the entry is merged last so that its values win: a
    // common price of 5 under an entry's price of 7 gives 7.
    Data description = *collection;
    description.Take("each");
    description.Merge(ExpandAsset(*entry));
    return description;
}

// The asset is known under its path before its fields load, so files may refer to each other in a circle.
template <class LoadFields>
Ref<Asset> Publish(const std::string& path, Ref<Asset> asset, LoadFields loadFields) {
    // Without a slash, npos + 1 wraps to 0 and the whole path becomes the name.
    asset->SetName(path.substr(path.rfind('/') + 1));
    TheContent().loaded[path] = asset;
    try {
        loadFields();
    } catch (...) {
        // The path stays in the map, but its reference no longer leads to a living asset, so the
        // next LoadAsset builds again instead of handing out one that is half loaded.
        DestroyNow(asset);
        throw;
    }
    return asset;
}

Ref<Asset> BuildTemplate(const std::string& path, const Data& description) {
    const Ref<Node> root = Node::CreateDetached("");
    return Publish(path, Asset::Create<Template>(root), [&] {
        TreeBuilder builder;
        builder.Build(*root, description);
        builder.LoadFields();
    });
}

Ref<Asset> BuildAsset(const std::string& path, const Data& description) {
    const TypeInfo& info = Registry::Find(description.Get("type"));
    std::unique_ptr<Object> object(static_cast<Object*>(info.create()));
    // The type is checked while object still owns the instance, so that a type that is no asset is
    // freed when Fail throws.
    if (!dynamic_cast<Asset*>(object.get()))
        description.Get("type").Fail("'" + std::string(info.name) + "' is not an asset");

    Asset& asset = Asset::Adopt(std::unique_ptr<Asset>(static_cast<Asset*>(object.release())));
    return Publish(path, asset, [&] {
        info.fields(static_cast<Object*>(&asset)).Load(description, {}, *info.type, "type");
        // This runs inside the try of Publish, so an exception from it destroys the asset just as
        // a bad field does.
        asset.OnLoaded();
    });
}

// The part before the first colon names the scheme: "icon:sword" looks up icon. Null means that
// the path has no colon or the scheme is not registered.
auto FindScheme(std::string_view path) {
    const auto& schemes = TheContent().schemes;
    const auto scheme = Contains(path, ":") ? schemes.find(path.substr(0, path.find(':'))) : schemes.end();
    return scheme == schemes.end() ? nullptr : &scheme->second;
}

Ref<Asset> Require(const std::string& path) {
    const Ref<Asset> asset = Content::LoadAsset(path);
    if (!asset) throw ContentError("There is no content '" + path + "'.");
    return asset;
}

// Returns a pending operation at once; the posted closure keeps a copy of it and of the work, and
// completes it when the loop gets there.
template <class T>
Operation<T> NextFrameWith(std::function<T()> work) {
    const auto operation = Operation<T>::Pending();
    Loop::Post(TheContent().loads, [operation, work] { operation.CompleteWith(work); });
    return operation;
}

}

const Data& Content::ReadData(std::string_view givenPath) {
    ContentState& content = TheContent();
    // Canonical itself reads the index, so "index" must bypass it: with no index file the two
    // would call each other without end, where now a ContentError is thrown.
    const std::string path = givenPath == "index" ? "index" : Canonical(givenPath);
    // Added text comes before parsed files, so it hides even a file that has already been read.
    if (const auto file = content.added.find(path); file != content.added.end()) return file->second;
    if (const auto file = content.parsed.find(path); file != content.parsed.end()) return file->second;

    const std::string file = path + std::string(Extension);
    const auto text = FilesOnDisk().contains(path) ? ReadFile(ContentFolder() + "/" + file) : std::nullopt;
    if (!text) throw ContentError("There is no file content/" + file + ".");
    return content.parsed.emplace(path, Data::Parse(*text, "content/" + file)).first->second;
}

Ref<Asset> Content::LoadAsset(std::string_view givenPath) {
    const std::string path = Canonical(givenPath);
    auto& loaded = TheContent().loaded;
    // An entry whose asset has since been destroyed counts as not loaded, and is replaced below.
    if (const auto entry = loaded.find(path); entry != loaded.end() && entry->second) return entry->second;
    if (const auto* make = FindScheme(path)) return loaded[path] = (*make)(path.substr(path.find(':') + 1));

    const std::optional<Data> description = Describe(path);
    if (!description) return {};
    return description->Find("type") ? BuildAsset(path, *description) : BuildTemplate(path, *description);
}

bool Content::Exists(std::string_view givenPath) {
    const std::string path = Canonical(givenPath);
    // For a scheme the name before the colon is enough; whether it can make the asset shows only
    // on loading.
    return IsFile(path) || FindScheme(path) || CollectionEntry(path).second;
}

std::vector<std::string> Content::List(std::string_view givenFolder) {
    const std::string folder = Canonical(givenFolder);
    const auto inside = [&](const std::string& path) {
        // The slash keeps "items" from also taking in "items_old/a".
        return folder.empty() || path == folder || path.starts_with(folder + "/");
    };
    // The set sorts the paths and lists a file once when added text hides it.
    std::set<std::string> files;
    std::ranges::copy_if(FilesOnDisk(), std::inserter(files, files.end()), inside);
    for (const auto& [path, data] : TheContent().added) {
        if (inside(path)) files.insert(path);
    }

    std::vector<std::string> paths;
    for (const std::string& file : files) {
        const Data* collection = Collection(file);
        if (!collection)
            paths.push_back(file);
        else
            for (const Data& entry : collection->Get("each").Members()) paths.push_back(file + "/" + entry.Key());
    }
    return paths;
}

Operation<Ref<Asset>> Content::LoadAsync(std::string path) {
    return NextFrameWith<Ref<Asset>>([path] { return Require(path); });
}

Operation<std::vector<Ref<Asset>>> Content::LoadLabelAsync(std::string label, Callback<Ref<Asset>> onEach) {
    return NextFrameWith<std::vector<Ref<Asset>>>([label, onEach] {
        std::vector<Ref<Asset>> assets;
        for (const Data& entry : ReadData("index").Get("labels").Get(label).Items()) {
            // An item may name a folder, a single file or a collection. Require throws at the
            // first missing path, by which time onEach may have been called for earlier assets.
            for (const std::string& path : List(entry.Text())) onEach(assets.emplace_back(Require(path)));
        }
        return assets;
    });
}

Content::Scheme::Scheme(std::string name, std::function<Ref<Asset>(const std::string&)> make) {
    TheContent().schemes[std::move(name)] = std::move(make);
}

void Content::AddText(std::string path, std::string_view yaml) {
    // What was made from the old text is dropped, or LoadAsset and Collection would go on
    // answering with it. The path is used as given, so it must already have the form that
    // Canonical yields.
    TheContent().loaded.erase(path);
    TheContent().collections.erase(path);
    TheContent().added[path] = Data::Parse(yaml, "content/" + path + std::string(Extension));
}

Operation<Ref<Asset>> AssetReference::LoadAsync() {
    if (!_load.IsValid()) _load = Content::LoadAsync(_key);
    return _load;
}

Operation<Ref<Node>> AssetReference::InstantiateAsync(Vector3 position, Quaternion rotation, Ref<Node> parent) const {
    // The key is copied into the closure, which then does not hold this: the reference may be gone
    // when the loop runs it.
    const auto instantiate = [=, key = _key] {
        return Instantiate(*Content::As<Node>(Require(key)), position, rotation, parent);
    };
    if (Loaded<Node>()) return Operation<Ref<Node>>::Completed(instantiate());
    return NextFrameWith<Ref<Node>>(instantiate);
}

void AssetReference::Load(const Data& data) {
    *this = AssetReference(data.Text());
    // An empty reference is allowed; a wrong key is reported here, with its file and line, rather
    // than at the first load.
    if (IsSet() && !Content::Exists(_key)) data.Fail("there is no content '" + _key + "'");
}

}
