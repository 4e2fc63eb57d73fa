/*
 * Connects C++ types to content through templates, so that the loaders need not know the concrete
 * types. The macros register a type with one function that creates it and one that lists its
 * fields; FieldList keeps each field's address with a FieldCodec, a pair of plain functions that
 * forward to Stored<T>. Stored<T> reads and clones a value of the field's type, and containers
 * hand their elements on to the Stored of the element type. Loading runs from a TypeInfo through
 * the FieldList to the codecs; cloning takes the same path with a CloneMap, which must be complete
 * before the first field is cloned.
 */
#pragma once

#include <any>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/assets/data.h"
#include "platform/assets/wired_event.h"
#include "platform/base/enum_names.h"
#include "platform/base/maths.h"
#include "platform/scene/node.h"

// Makes types known to content. Include it from .cpp files only, and inside the type's namespace write
//
//     REGISTER_TYPE(ShieldBar)                      a component or an asset, named "ShieldBar" in content
//     REGISTER_SUBTYPE(WeaponEvent, BulletEvent)    a record that a std::shared_ptr<WeaponEvent> field can hold
//     REGISTER_ACTION(AudioSource, Play)            a method of at most one argument that a WiredEvent can call
#define REGISTER_TYPE(...) ENGINE_REGISTER(::Engine::RegisterType<__VA_ARGS__>(#__VA_ARGS__))
// Base takes the place of Object in the lookup, so the subtype is found only for a shared_ptr to
// exactly that Base.
#define REGISTER_SUBTYPE(Base, Type) ENGINE_REGISTER(::Engine::RegisterType<Type, Base>(#Type))
#define REGISTER_ACTION(Type, Method) ENGINE_REGISTER(::Engine::RegisterAction<Type>(#Type, #Method, &Type::Method))

// The registration is the initialiser of a file-local constant, so it runs during static
// initialisation without being called. The counter keeps several registrations in one file apart.
#define ENGINE_REGISTER(...) [[maybe_unused]] static const bool ENGINE_NUMBERED(registered, __COUNTER__) = __VA_ARGS__;
// One more macro in between, because ## would paste the word __COUNTER__ itself before it is
// expanded to a number.
#define ENGINE_NUMBERED(name, number) ENGINE_JOINED(name, number)
#define ENGINE_JOINED(name, number) name##number

namespace Engine {

// Where a value is being loaded: on which node, if any, and the labels of that tree's components.
struct LoadContext {
    // Null outside a tree; text references are then read as content paths.
    Node* node = nullptr;
    // Borrowed, not owned. While it is null, a name with a label matches no component.
    const std::unordered_map<const Component*, std::string>* labels = nullptr;
};

// From the objects of a tree to those of its copy.
using CloneMap = std::unordered_map<const Tracked*, Tracked*>;

// How a field of type T is loaded and cloned. Known out of the box: bool, numbers, std::string, enumerations, vectors,
// Quaternion, Color, Rect, Bounds, Data, Ref, WiredEvent, std::vector, std::array, std::optional, maps,
// std::shared_ptr, records with STORED_FIELDS, and copyable types with `void Load(const Data&)` (or, to hold references
// as well, STORED_FIELDS and `void Load(const Data&, const LoadContext&)`). Specialise it for anything else.
template <class T>
struct Stored;

// Erases the field's type, so that fields of different types fit in one list. The pointers must
// lead to the very type the codec was made for, as the casts back are static.
struct FieldCodec {
    void (*load)(void* field, const Data& data, const LoadContext& context);
    void (*clone)(void* field, const void* original, const CloneMap& map);
};

// The stored fields of one object, as its STORED_FIELDS hands them over.
class FieldList {
public:
    template <class T>
    static FieldList Of(T& object) {
        // The list holds addresses inside the object, so it is valid only while the object lives
        // and stays in place.
        FieldList list;
        // A type without stored fields gives an empty list, so any key but the ignored one is an
        // error in its content.
        if constexpr (requires { object.VisitFields(list); }) object.VisitFields(list);
        return list;
    }

    template <class T>
    void Add(std::string_view name, T& field) {
        _fields.push_back({name, &field, &Codec<T>});
    }

    // The comma fold runs left to right, so the names are taken in the order of the fields.
    template <class... T>
    void AddAll(std::string_view names, T&... fields) {
        (Add(TakeListedName(names), fields), ...);
    }

    // Absent fields keep their values. A key that is no field, and is not `ignoredKey`, is an error.
    void Load(const Data& data, const LoadContext& context, const std::type_info& type,
              std::string_view ignoredKey = {}) const;
    void CloneFrom(const FieldList& original, const CloneMap& map) const;

private:
    struct Field {
        std::string_view name;
        void* address;
        const FieldCodec* codec;
    };

    template <class T>
    static constexpr FieldCodec Codec{[](void* field, const Data& data, const LoadContext& context) {
                                          Stored<T>::Load(*static_cast<T*>(field), data, context);
                                      },
                                      [](void* field, const void* original, const CloneMap& map) {
                                          Stored<T>::Clone(*static_cast<T*>(field), *static_cast<const T*>(original),
                                                           map);
                                      }};

    std::vector<Field> _fields;
};

// A registered type. Its functions take and give pointers to `base`: Object for components and assets.
struct TypeInfo {
    std::string_view name;
    const std::type_info* type;
    const std::type_info* base;
    // The caller owns the new object, and must cast the pointer to the base type and no other:
    // with several bases, another type may lie at another address.
    void* (*create)();
    FieldList (*fields)(void* object);
};

struct ActionInfo {
    std::string_view typeName;
    std::string_view name;
    bool (*accepts)(Object& target);
    std::any (*loadValue)(const Data& data, const LoadContext& context);  // Null for a method without an argument.
    // The value must hold exactly the method's argument type, without const or reference: std::any
    // converts nothing, so an int for a float throws std::bad_any_cast. A method without an
    // argument ignores it.
    std::function<void(Object& target, const std::any& value)> invoke;
};

namespace Registry {
bool Add(const TypeInfo& info);
bool Add(ActionInfo info);
// These throw when there is none.
const TypeInfo& Find(const Data& name, const std::type_info& base = typeid(Object));
const TypeInfo& Find(const std::type_info& type, const std::type_info& base = typeid(Object));
// The type that a map names in `type`, or else `fallback`.
const TypeInfo& TypeOf(const Data& data, const std::type_info& fallback, const std::type_info& base);
}

template <class T, class Base = Object>
bool RegisterType(std::string_view name) {
    // The cast to Base comes before the one to void*, so that the way back through Base is exact;
    // dynamic_cast then gets from Base to T.
    return Registry::Add(
        TypeInfo{name, &typeid(T), &typeid(Base), []() -> void* { return static_cast<Base*>(new T); },
                 [](void* object) { return FieldList::Of(dynamic_cast<T&>(*static_cast<Base*>(object))); }});
}

// T is given and Class deduced, so a method that T inherits can be registered for T although its
// pointer has the base's type.
template <class T, class Result, class Class, class... Argument>
bool RegisterAction(std::string_view typeName, std::string_view name, Result (Class::*method)(Argument...)) {
    static_assert(sizeof...(Argument) <= 1);
    ActionInfo info{
        typeName, name, [](Object& target) { return dynamic_cast<T*>(&target) != nullptr; }, nullptr,
        [method](Object& target, [[maybe_unused]] const std::any& value) {
            (dynamic_cast<T&>(target).*method)(std::any_cast<const std::remove_cvref_t<Argument>&>(value)...);
        }};
    // Without an argument loadValue stays null, which is how the loading of a call knows to refuse
    // a value.
    if constexpr (sizeof...(Argument) == 1) {
        info.loadValue = [](const Data& data, const LoadContext& context) {
            // common_type of a single type strips const and reference, so a const std::string&
            // argument is loaded and stored as a std::string, the type that invoke asks the
            // std::any for.
            std::common_type_t<Argument...> value{};
            Stored<decltype(value)>::Load(value, data, context);
            return std::any(value);
        };
    }
    return Registry::Add(std::move(info));
}

// Loads a value of any stored type, for a Load written by hand.
template <class T>
T Read(const Data& data, const LoadContext& context = {}) {
    // Starts from a value-initialised T, so fields that the content leaves out have T's defaults.
    T value{};
    Stored<T>::Load(value, data, context);
    return value;
}

// Stored<T> ends in these for types that no other branch covers. They take non-const references,
// so nothing converts: a type without an overload does not compile.
void ReadValue(bool& value, const Data& data);
void ReadValue(float& value, const Data& data);
void ReadValue(double& value, const Data& data);
void ReadValue(std::string& value, const Data& data);
void ReadValue(Vector2& value, const Data& data);
void ReadValue(Vector2Int& value, const Data& data);
void ReadValue(Vector3& value, const Data& data);
void ReadValue(Vector4& value, const Data& data);
void ReadValue(Quaternion& value, const Data& data);
void ReadValue(Color& value, const Data& data);
void ReadValue(Color32& value, const Data& data);
void ReadValue(Rect& value, const Data& data);
void ReadValue(Bounds& value, const Data& data);
void ReadValue(Data& value, const Data& data);
int64_t ReadEnum(const EnumTable* names, const Data& data);
Tracked* ReadReference(const Data& data, const LoadContext& context, const std::type_info& type, bool isAsset,
                       bool (*fits)(Tracked&));
Tracked* Remapped(Tracked* original, const CloneMap& map);

template <class T>
struct Stored {
    static constexpr bool IsRecord = requires(T & value, FieldList& list) { value.VisitFields(list); };

    static void Load(T& value, const Data& data, const LoadContext& context) {
        // The order decides: a type's own Load comes before its stored fields, and an enumeration
        // with names before one without.
        if constexpr (requires { value.Load(data, context); }) {
            value.Load(data, context);
        } else if constexpr (requires { value.Load(data); }) {
            value.Load(data);
        } else if constexpr (IsRecord) {
            FieldList::Of(value).Load(data, context, typeid(T));
            if constexpr (requires { value.OnLoaded(); }) value.OnLoaded();
        } else if constexpr (NamedEnumeration<T>) {
            value = static_cast<T>(ReadEnum(&EnumTableOf(value), data));
        } else if constexpr (std::is_enum_v<T>) {
            value = static_cast<T>(ReadEnum(nullptr, data));
        } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            // Refuses what a cast would wrap: 300 for an 8-bit unsigned field would become 44.
            if (!std::in_range<T>(data.Integer())) data.Fail("the number " + data.Text() + " is out of range");
            value = static_cast<T>(data.Integer());
        } else {
            ReadValue(value, data);
        }
    }

    static void Clone(T& value, const T& original, const CloneMap& map) {
        if constexpr (IsRecord) {
            FieldList::Of(value).CloneFrom(FieldList::Of(const_cast<T&>(original)), map);
            if constexpr (requires { value.OnLoaded(); }) value.OnLoaded();
        } else {
            // A plain copy: a reference inside a type without stored fields goes on pointing where
            // the original's does.
            value = original;
        }
    }
};

template <class T>
struct Stored<Ref<T>> {
    static void Load(Ref<T>& value, const Data& data, const LoadContext& context) {
        const auto fits = [](Tracked& object) { return dynamic_cast<T*>(&object) != nullptr; };
        value = dynamic_cast<T*>(ReadReference(data, context, typeid(T), std::is_base_of_v<Asset, T>, fits));
    }
    static void Clone(Ref<T>& value, const Ref<T>& original, const CloneMap& map) {
        // A null reference, or one to an object outside the copied tree, comes back unchanged.
        value = dynamic_cast<T*>(Remapped(dynamic_cast<Tracked*>(original.Get()), map));
    }
};

template <class T>
T Cloned(const T& original, const CloneMap& map) {
    T value{};
    Stored<T>::Clone(value, original, map);
    return value;
}

template <class T>
struct Stored<std::vector<T>> {
    static void Load(std::vector<T>& values, const Data& data, const LoadContext& context) {
        values.clear();
        for (const Data& item : data.Items()) values.push_back(Read<T>(item, context));
    }
    static void Clone(std::vector<T>& values, const std::vector<T>& originals, const CloneMap& map) {
        values.clear();
        for (const T& original : originals) values.push_back(Cloned(original, map));
    }
};

template <class T, size_t Count>
struct Stored<std::array<T, Count>> {
    static void Load(std::array<T, Count>& values, const Data& data, const LoadContext& context) {
        if (data.Items().size() != Count) data.Fail("expected " + std::to_string(Count) + " values");
        for (size_t index = 0; index < Count; ++index) Stored<T>::Load(values[index], data.Items()[index], context);
    }
    static void Clone(std::array<T, Count>& values, const std::array<T, Count>& originals, const CloneMap& map) {
        for (size_t index = 0; index < Count; ++index) Stored<T>::Clone(values[index], originals[index], map);
    }
};

template <class T>
struct Stored<std::optional<T>> {
    static void Load(std::optional<T>& value, const Data& data, const LoadContext& context) {
        // A key written with nothing clears the value, unlike an absent key, which leaves the
        // field alone.
        value = data.IsNull() ? std::nullopt : std::optional(Read<T>(data, context));
    }
    static void Clone(std::optional<T>& value, const std::optional<T>& original, const CloneMap& map) {
        value = original ? std::optional(Cloned(*original, map)) : std::nullopt;
    }
};

template <class Map>
requires requires { typename Map::mapped_type; }
struct Stored<Map> {
    static void Load(Map& values, const Data& data, const LoadContext& context) {
        values.clear();
        for (const Data& member : data.Members()) {
            // Keys go through Read as well, so they can be numbers or enumerations. Number keys
            // that read alike, such as 1 and 0x1, share an entry, and the later one wins.
            values[Read<typename Map::key_type>(member.KeyData(), context)] =
                Read<typename Map::mapped_type>(member, context);
        }
    }
    static void Clone(Map& values, const Map& originals, const CloneMap& map) {
        values.clear();
        // Keys are cloned too, so references into the tree that serve as keys point into the copy.
        for (const auto& [key, original] : originals) values[Cloned(key, map)] = Cloned(original, map);
    }
};

// A record with identity. When T is polymorphic, `type` in the content names one of its registered subtypes.
template <class T>
struct Stored<std::shared_ptr<T>> {
    static void Load(std::shared_ptr<T>& value, const Data& data, const LoadContext& context) {
        value.reset();
        if (data.IsNull()) return;
        if constexpr (std::is_polymorphic_v<T>) {
            // A plain T is made directly unless the content names a type; a T that is not plain
            // needs a registered one.
            if (data.Find("type") || !IsPlain) {
                const TypeInfo& info = Registry::TypeOf(data, typeid(T), typeid(T));
                value.reset(static_cast<T*>(info.create()));
                info.fields(value.get()).Load(data, context, *info.type, "type");
                return Loaded(*value);
            }
        }
        if constexpr (IsPlain) Stored<T>::Load(*(value = std::make_shared<T>()), data, context);
    }

    static void Clone(std::shared_ptr<T>& value, const std::shared_ptr<T>& original, const CloneMap& map) {
        value.reset();
        if (!original) return;
        if constexpr (IsPlain) {
            // Compares the dynamic type, as a subtype copied as a plain T would lose its own
            // fields.
            if (typeid(*original) == typeid(T))
                return Stored<T>::Clone(*(value = std::make_shared<T>()), *original, map);
        }
        const TypeInfo& info = Registry::Find(typeid(*original), typeid(T));
        value.reset(static_cast<T*>(info.create()));
        info.fields(value.get()).CloneFrom(info.fields(original.get()), map);
        Loaded(*value);
    }

private:
    // Whether T can be made here without the registry. A polymorphic T counts only if it has
    // stored fields, so a bare base class has to come as a registered type.
    static constexpr bool IsPlain =
        std::is_default_constructible_v<T> &&
        (!std::is_polymorphic_v<T> || requires(T & value, FieldList& list) { value.VisitFields(list); });

    // The test is on T, so a subtype's own OnLoaded runs only where T declares it virtual.
    static void Loaded(T& value) {
        if constexpr (requires { value.OnLoaded(); }) value.OnLoaded();
    }
};

template <>
struct Stored<WiredCall> {
    static void Load(WiredCall& call, const Data& data, const LoadContext& context);
    static void Clone(WiredCall& call, const WiredCall& original, const CloneMap& map);
};

template <class... Args>
struct Stored<WiredEvent<Args...>> {
    static void Load(WiredEvent<Args...>& event, const Data& data, const LoadContext& context) {
        // The event is written as a list of calls; nothing in its place gives an event without
        // calls.
        event.Calls = Read<std::vector<WiredCall>>(data, context);
    }
    static void Clone(WiredEvent<Args...>& event, const WiredEvent<Args...>& original, const CloneMap& map) {
        event.Calls = Cloned(original.Calls, map);
    }
};

}
