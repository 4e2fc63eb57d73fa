/*
 * Keeps the tables of registered types and actions, and turns content into field values with them.
 * Registrations fill the tables during static initialisation; loading then looks a type up,
 * creates the object and lets FieldList::Load match each key to a field, whose codec does the
 * reading, often through a ReadValue, ReadEnum or ReadReference here. A reference leads to an
 * inline asset, a content file or a node near the one being loaded. Cloning walks the same field
 * lists with a map from originals to copies in place of the content.
 */
#include "platform/assets/registry.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <typeindex>

#include "platform/assets/content.h"
#include "platform/assets/expansion.h"
#include "platform/base/text.h"
#include "platform/scene/constraints.h"

namespace Engine {
namespace {

// The base is part of both keys, so one name can stand for different types under different bases.
// A deque keeps its elements in place as more are added, which matters because a WiredCall keeps a
// pointer to its action.
struct KnownTypes {
    std::map<std::pair<std::string_view, std::type_index>, TypeInfo> byName;
    std::map<std::pair<std::type_index, std::type_index>, TypeInfo> byType;
    std::deque<ActionInfo> actions;
};

KnownTypes& Known() {
    // Made on first use, because registrations in other .cpp files run during static
    // initialisation in no fixed order.
    static KnownTypes known;
    return known;
}

std::string_view WithoutUnderscore(std::string_view name) { return name.substr(name.starts_with('_') ? 1 : 0); }

template <int Count>
glm::vec<Count, float> ReadNumbers(const Data& data) {
    // One number fills all places: for three, 2 gives (2, 2, 2).
    if (data.IsScalar()) return glm::vec<Count, float>(data.Float());
    if (data.Items().size() != Count) data.Fail("expected " + std::to_string(Count) + " numbers");
    glm::vec<Count, float> numbers;
    for (int index = 0; index < Count; ++index) numbers[index] = data.Items()[index].Float();
    return numbers;
}

const Data* ThemeColor(std::string_view name) {
    constexpr std::string_view theme = "views/widgets/theme";
    return Content::Exists(theme) ? Content::ReadData(theme).Get("colors").Find(name) : nullptr;
}

Ref<Node> NearestNode(Node& from, std::string_view path) {
    if (path.empty() || path == ".") return from;
    if (path == ".." || path.starts_with("../")) {
        // '..' alone leaves an empty rest, which means the parent itself; above the top there is
        // no node.
        return from.Parent() ? NearestNode(*from.Parent(), path.substr(std::min<size_t>(3, path.size()))) : nullptr;
    }
    const size_t slash = path.find('/');
    // Widens the search one ancestor at a time, so the nearest match wins. Each scope is searched
    // below itself first, then tried as the first part of the path.
    for (Ref<Node> scope = from; scope; scope = scope->Parent()) {
        if (const Ref<Node> below = scope->Find(path)) return below;
        if (scope->Name() != path.substr(0, slash)) continue;
        if (const Ref<Node> found = slash == path.npos ? scope : scope->Find(path.substr(slash + 1))) return found;
    }
    return {};
}

bool HasLabel(const Component& component, const std::string& label, const LoadContext& context) {
    return label.empty() ||
           (context.labels && context.labels->contains(&component) && context.labels->at(&component) == label);
}

// The node that a name refers to, and the label after its '#'.
std::pair<Ref<Node>, std::string> ReadNodeName(const Data& data, const LoadContext& context) {
    const std::string& text = data.Text();
    // 'Door#left' gives Door and 'left'; '#left' gives the context node itself. Without '#', mark
    // is the text's length and the label comes out empty.
    const size_t mark = std::min(text.find('#'), text.size());
    const Ref<Node> node = context.node ? NearestNode(*context.node, text.substr(0, mark)) : nullptr;
    if (!node) data.Fail("there is no node '" + text + "'");
    return {node, text.substr(std::min(mark + 1, text.size()))};
}

template <class Fits>
Object* FindOnNode(Node& node, const std::string& label, const LoadContext& context, Fits fits) {
    // A label belongs to a component, so the node itself can be meant only without one.
    if (label.empty() && fits(node)) return &node;
    for (const auto& component : node.Components()) {
        if (fits(*component) && HasLabel(*component, label, context)) return component.get();
    }
    return nullptr;
}

Tracked* ReadInlineAsset(const Data& data, const std::type_info& type) {
    const Data description = ExpandAsset(data);
    const TypeInfo& info = Registry::TypeOf(description, type, typeid(Object));
    // Owned here until Adopt takes over, so a field that fails to load does not leak the object.
    std::unique_ptr<Object> object(static_cast<Object*>(info.create()));
    if (!dynamic_cast<Asset*>(object.get())) data.Fail("'" + std::string(info.name) + "' is not an asset");
    // The empty context has no node, so text references inside the asset are read as content
    // paths.
    info.fields(object.get()).Load(description, {}, *info.type, "type");
    Asset& asset = Asset::Adopt(std::unique_ptr<Asset>(static_cast<Asset*>(object.release())));
    asset.OnLoaded();
    return &asset;
}

Tracked* ReadFileReference(const Data& data, bool (*fits)(Tracked&)) {
    const Ref<Asset> asset = Content::LoadAsset(data.Text());
    if (!asset) data.Fail("there is no content '" + data.Text() + "'");
    const Ref<Template> tree = asset.As<Template>();
    // A template that is not itself of the wanted type stands for its root node, or for a
    // component on that node.
    return tree && !fits(*asset) ? FindOnNode(tree->Root(), "", {}, fits) : asset.Get();
}

}

bool Registry::Add(const TypeInfo& info) {
    TypeInfo named = info;
    // Drops the namespace, but not one inside template arguments: A::Box<B::Item> becomes
    // Box<B::Item>.
    const size_t separator = info.name.rfind("::", info.name.find('<'));
    if (separator != info.name.npos) named.name.remove_prefix(separator + 2);

    const auto [entry, added] = Known().byName.try_emplace({named.name, *info.base}, named);
    // The same type may be registered twice and keeps its first entry; two types under one name
    // would make content ambiguous. Static initialisation has no caller that could catch an
    // exception, hence the abort.
    if (!added && *entry->second.type != *info.type) {
        std::fprintf(stderr, "Two types are registered as %s.\n", std::string(named.name).c_str());
        std::abort();
    }
    Known().byType.try_emplace({*info.type, *info.base}, named);
    return true;
}

bool Registry::Add(ActionInfo info) {
    Known().actions.push_back(std::move(info));
    return true;
}

const TypeInfo& Registry::Find(const Data& name, const std::type_info& base) {
    const auto entry = Known().byName.find({name.Text(), base});
    if (entry == Known().byName.end()) name.Fail("unknown type '" + name.Text() + "'");
    return entry->second;
}

const TypeInfo& Registry::Find(const std::type_info& type, const std::type_info& base) {
    const auto entry = Known().byType.find({type, base});
    if (entry == Known().byType.end()) throw InvalidOperationError(TypeName(type) + " is not a registered type.");
    return entry->second;
}

const TypeInfo& Registry::TypeOf(const Data& data, const std::type_info& fallback, const std::type_info& base) {
    const auto entry = Known().byType.find({fallback, base});
    // The fallback serves only when the data names no type and the fallback is registered; with
    // neither, the missing 'type' is an error.
    return data.Find("type") || entry == Known().byType.end() ? Find(data.Get("type"), base) : entry->second;
}

void FieldList::Load(const Data& data, const LoadContext& context, const std::type_info& type,
                     std::string_view ignoredKey) const {
    for (const Data& member : data.Members()) {
        if (member.Key() == ignoredKey) continue;
        // A field _speed answers to both '_speed' and 'speed'.
        const auto field = std::ranges::find_if(_fields, [&](const Field& candidate) {
            return candidate.name == member.Key() || WithoutUnderscore(candidate.name) == member.Key();
        });
        if (field == _fields.end()) {
            std::vector<std::string> names;
            for (const Field& known : _fields) names.emplace_back(known.name);
            member.Fail(TypeName(type) + " has no field '" + member.Key() + "' (it has: " + Join(names, ", ") + ")");
        }
        field->codec->load(field->address, member, context);
    }
}

void FieldList::CloneFrom(const FieldList& original, const CloneMap& map) const {
    // Fields are paired by index, so both lists must come from the same type.
    for (size_t index = 0; index < _fields.size(); ++index) {
        _fields[index].codec->clone(_fields[index].address, original._fields[index].address, map);
    }
}

void ReadValue(bool& value, const Data& data) { value = data.Bool(); }
void ReadValue(float& value, const Data& data) { value = data.Float(); }
void ReadValue(double& value, const Data& data) { value = data.Number(); }
void ReadValue(std::string& value, const Data& data) { value = data.Text(); }
void ReadValue(Vector2& value, const Data& data) { value = ReadNumbers<2>(data); }
void ReadValue(Vector3& value, const Data& data) { value = ReadNumbers<3>(data); }
void ReadValue(Vector4& value, const Data& data) { value = ReadNumbers<4>(data); }
void ReadValue(Color32& value, const Data& data) { value = Color32::From(Read<Color>(data)); }
void ReadValue(Data& value, const Data& data) { value = data; }

void ReadValue(Vector2Int& value, const Data& data) {
    const auto [x, y] = Read<std::array<int, 2>>(data);
    value = {x, y};
}

void ReadValue(Quaternion& value, const Data& data) {
    // Four values are x, y, z and w; any other count is read as Euler angles, and fails there
    // unless it is three.
    if (data.Items().size() != 4) {
        value = Euler(ReadNumbers<3>(data));
        return;
    }
    const Vector4 parts = ReadNumbers<4>(data);
    value = FromXyzw(parts.x, parts.y, parts.z, parts.w);
}

void ReadValue(Color& value, const Data& data) {
    if (data.IsList()) {
        const Vector4 channels = data.Items().size() == 3 ? Vector4(ReadNumbers<3>(data), 1) : ReadNumbers<4>(data);
        value = {channels.x, channels.y, channels.z, channels.w};
        return;
    }
    const std::vector<std::string> parts = Split(data.Text(), '/');
    // A theme name wins over Color::Parse. The theme's entry is read the same way, so its own
    // alpha counts too: an accent of alpha 0.5 used as 'accent/0.5' ends at 0.25.
    const Data* named = parts[0].starts_with('#') ? nullptr : ThemeColor(parts[0]);
    const std::optional<Color> color = named ? Read<Color>(*named) : Color::Parse(parts[0]);
    if (!color) data.Fail("expected a colour (in quotes, if it starts with '#'), not '" + data.Text() + "'");
    value = *color;
    if (parts.size() > 1) value.a *= data.WithText(parts[1]).Float();
}

void ReadValue(Rect& value, const Data& data) {
    const Vector4 parts = ReadNumbers<4>(data);
    value = {parts.x, parts.y, parts.z, parts.w};
}

void ReadValue(Bounds& value, const Data& data) {
    // Content gives the full size and Bounds takes half of it: size 4 becomes 2.
    value = {ReadNumbers<3>(data.Get("center")), ReadNumbers<3>(data.Get("size")) * 0.5f};
}

int64_t ReadEnum(const EnumTable* names, const Data& data) {
    if (data.IsList()) {
        int64_t flags = 0;
        // Flags are joined: names worth 1 and 4 give 5.
        for (const Data& flag : data.Items()) flags |= ReadEnum(names, flag);
        return flags;
    }
    if (!names || ParseInteger<int64_t>(data.Text())) return data.Integer();
    if (const auto value = names->Find(data.Text(), true)) return *value;

    std::vector<std::string> known;
    for (const auto& entry : names->Entries()) known.emplace_back(entry.name);
    data.Fail("'" + data.Text() + "' is not one of " + Join(known, ", "));
}

Tracked* ReadReference(const Data& data, const LoadContext& context, const std::type_info& type, bool isAsset,
                       bool (*fits)(Tracked&)) {
    // An empty text is a null reference, not an error.
    if (!data.IsMap() && data.Text().empty()) return nullptr;

    Tracked* found = nullptr;
    if (data.IsMap()) {
        found = ReadInlineAsset(data, type);
    } else if (isAsset || !context.node || data.Text().starts_with('/')) {
        found = ReadFileReference(data, fits);
    } else {
        const auto [node, label] = ReadNodeName(data, context);
        found = FindOnNode(*node, label, context, fits);
    }
    // Tested for all three sources, because an inline asset or a file may hold an object of
    // another type. A map has no text, so the message names its key.
    if (!found || !fits(*found))
        data.Fail("'" + (data.IsMap() ? data.Key() : data.Text()) + "' is not, and has no, " + TypeName(type));
    return found;
}

Tracked* Remapped(Tracked* original, const CloneMap& map) {
    const auto copy = map.find(original);
    // What lies outside the cloned tree, such as an asset, has no entry and stays shared with the
    // original.
    return copy == map.end() ? original : copy->second;
}

void Stored<WiredCall>::Load(WiredCall& call, const Data& data, const LoadContext& context) {
    const auto [node, label] = ReadNodeName(data.Get("target"), context);
    const std::string& wanted = data.Get("call").Text();
    for (const ActionInfo& action : Known().actions) {
        // 'Play' goes to the first registered action of that name that something on the node
        // accepts; 'AudioSource.Play' narrows it to one type.
        if (wanted != action.name && wanted != std::string(action.typeName) + "." + std::string(action.name)) continue;
        call.target = FindOnNode(*node, label, context, action.accepts);
        call.action = &action;
        if (call.target) break;
    }
    if (!call.target) data.Fail("nothing on '" + node->Name() + "' has the action '" + wanted + "'");

    const Data* value = data.Find("value");
    if (value && !call.action->loadValue) value->Fail("'" + wanted + "' takes no value");
    if (value) call.value = call.action->loadValue(*value, context);
}

void Stored<WiredCall>::Clone(WiredCall& call, const WiredCall& original, const CloneMap& map) {
    // Copies the action and the value as they are; the target alone is looked up in the map.
    call = original;
    call.target = Cloned(original.target, map);
}

void WiredCall::Invoke(const std::any& eventArgument) const {
    // A value set in content wins over the event's argument. Without a target nothing happens.
    if (target) action->invoke(*target, value.has_value() ? value : eventArgument);
}

// SetEnabled, registered for Component, is accepted by every component, since the test is a
// dynamic_cast.
REGISTER_TYPE(ParentConstraint)
REGISTER_TYPE(LookAtConstraint)
REGISTER_ACTION(Node, SetActive)
REGISTER_ACTION(Component, SetEnabled)

}
