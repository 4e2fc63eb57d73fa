// Turns a table of component kinds (game/game_kinds.inc, input/input_kinds.inc) into code. A table's rows are, in index
// order:
//
//     DATA(Name, accessor, Namespace, Class, (Field, Type)...)   a struct, and read, has, Add, Replace and Remove
//     FLAG(Name, Namespace)                                      no fields; isName() and SetIsName(bool)
//     BARE(Name, Namespace, Class)                               hand-written struct, reached by its index alone
//     LISTENERS(Stem, accessor)                                  the listeners of an observed kind
//
// Namespaces are below Entities::Components. A table is a macro that takes a prefix and applies PREFIX_DATA,
// PREFIX_FLAG and so on to its rows; the prefixes are defined here.
#pragma once

#define KIND_NOTHING(...)
#define KIND_COMMA() ,

// Applies `F` to each of up to five fields, with `Between()` between them.
#define KIND_EACH(F, Between, ...) \
    KIND_PICK(__VA_ARGS__, KIND_EACH5, KIND_EACH4, KIND_EACH3, KIND_EACH2, KIND_EACH1, )(F, Between, __VA_ARGS__)
#define KIND_PICK(a, b, c, d, e, Chosen, ...) Chosen
#define KIND_EACH1(F, Between, a) F a
#define KIND_EACH2(F, Between, a, ...) F a Between() KIND_EACH1(F, Between, __VA_ARGS__)
#define KIND_EACH3(F, Between, a, ...) F a Between() KIND_EACH2(F, Between, __VA_ARGS__)
#define KIND_EACH4(F, Between, a, ...) F a Between() KIND_EACH3(F, Between, __VA_ARGS__)
#define KIND_EACH5(F, Between, a, ...) F a Between() KIND_EACH4(F, Between, __VA_ARGS__)

#define KIND_MEMBER(Field, ...) __VA_ARGS__ Field{};
#define KIND_PARAMETER(Field, ...) __VA_ARGS__ new##Field
#define KIND_ASSIGN(Field, ...) component.Field = std::move(new##Field);
#define KIND_PARAMETERS(...) KIND_EACH(KIND_PARAMETER, KIND_COMMA, __VA_ARGS__)
#define KIND_CLASS(Namespace, Class) ::Entities::Components::Namespace::Class
#define KIND_LISTENER_FIELDS(Stem) (Listeners, ListenerArray<I##Stem##Listener>), (ListenerCount, int)

// The index constants.
#define INDEX_DATA(Name, ...) Name,
#define INDEX_FLAG INDEX_DATA
#define INDEX_BARE INDEX_DATA
#define INDEX_LISTENERS(Stem, accessor) Stem##Listeners,

// The component structs.
#define STRUCT_DATA(Name, accessor, Namespace, Class, ...) \
    namespace Entities::Components::Namespace {            \
    struct Class final : Ecs::IComponent {                 \
        KIND_EACH(KIND_MEMBER, KIND_NOTHING, __VA_ARGS__)  \
    };                                                     \
    }
#define STRUCT_FLAG(Name, Namespace)                   \
    namespace Entities::Components::Namespace {        \
    struct Name##Component final : Ecs::IComponent {}; \
    }
#define STRUCT_BARE(Name, Namespace, Class)     \
    namespace Entities::Components::Namespace { \
    struct Class;                               \
    }
#define STRUCT_LISTENERS(Stem, accessor)                                 \
    struct Stem##ListenersComponent final : Ecs::IComponent {            \
        KIND_EACH(KIND_MEMBER, KIND_NOTHING, KIND_LISTENER_FIELDS(Stem)) \
    };

// The entries of `componentNames` and `componentTypes`.
#define NAME_DATA(Name, accessor, Namespace, Class, ...) #Class,
#define NAME_FLAG(Name, Namespace) #Name "Component",
#define NAME_BARE(Name, Namespace, Class) #Class,
#define NAME_LISTENERS(Stem, accessor) #Stem "ListenersComponent",

#define TYPE_DATA(Name, accessor, Namespace, Class, ...) &typeid(KIND_CLASS(Namespace, Class)),
#define TYPE_FLAG(Name, Namespace) &typeid(KIND_CLASS(Namespace, Name##Component)),
#define TYPE_BARE(Name, Namespace, Class) &typeid(KIND_CLASS(Namespace, Class)),
#define TYPE_LISTENERS(Stem, accessor) &typeid(Stem##ListenersComponent),

// Members of a matcher class, which has `Lookup` and `Of(index)`.
#define MATCHER_DATA(Name, ...) \
    static const Matcher& Name() { return Of(Lookup::Name); }
#define MATCHER_FLAG MATCHER_DATA
#define MATCHER_BARE MATCHER_DATA
#define MATCHER_LISTENERS(Stem, accessor) MATCHER_DATA(Stem##Listeners)

// Members of an entity class, which has `Lookup`.
#define KIND_ACCESSORS(Name, accessor, Component, ...)                                          \
    Component& accessor() const { return static_cast<Component&>(GetComponent(Lookup::Name)); } \
    bool has##Name() const { return HasComponent(Lookup::Name); }                               \
    void Add##Name(KIND_PARAMETERS(__VA_ARGS__));                                               \
    void Replace##Name(KIND_PARAMETERS(__VA_ARGS__));                                           \
    void Remove##Name() { RemoveComponent(Lookup::Name); }

#define ACCESSORS_DATA(Name, accessor, Namespace, Class, ...) \
    KIND_ACCESSORS(Name, accessor, KIND_CLASS(Namespace, Class), __VA_ARGS__)
#define ACCESSORS_FLAG(Name, Namespace)                          \
    bool is##Name() const { return HasComponent(Lookup::Name); } \
    void SetIs##Name(bool value);
#define ACCESSORS_BARE KIND_NOTHING
#define ACCESSORS_LISTENERS(Stem, accessor) \
    KIND_ACCESSORS(Stem##Listeners, accessor, Stem##ListenersComponent, KIND_LISTENER_FIELDS(Stem))

// The bodies of those members, for the class named by KIND_ENTITY. A pooled instance has every field overwritten.
#define KIND_SETTER(Verb, Name, Struct, ...)                     \
    void KIND_ENTITY::Verb##Name(KIND_PARAMETERS(__VA_ARGS__)) { \
        auto& component = CreateComponent<Struct>(Lookup::Name); \
        KIND_EACH(KIND_ASSIGN, KIND_NOTHING, __VA_ARGS__)        \
        Verb##Component(Lookup::Name, component);                \
    }
#define KIND_SETTERS(...) KIND_SETTER(Add, __VA_ARGS__) KIND_SETTER(Replace, __VA_ARGS__)

#define BODIES_DATA(Name, accessor, Namespace, Class, ...) KIND_SETTERS(Name, KIND_CLASS(Namespace, Class), __VA_ARGS__)
#define BODIES_FLAG(Name, Namespace)                          \
    void KIND_ENTITY::SetIs##Name(bool value) {               \
        static KIND_CLASS(Namespace, Name##Component) shared; \
        SetFlag(Lookup::Name, shared, value);                 \
    }
#define BODIES_BARE KIND_NOTHING
#define BODIES_LISTENERS(Stem, accessor) \
    KIND_SETTERS(Stem##Listeners, Stem##ListenersComponent, KIND_LISTENER_FIELDS(Stem))
