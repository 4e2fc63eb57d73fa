// The operations that presenters, data contexts and binders call on a bind context. Each comes in two forms:
//
//     context.Signal("Close", this, &Popup::OnCloseClicked);            // returns the subscription
//     context.Into(_disposable).Signal(_key, this, &Binder::OnClick);   // collects it; false for a blank key
//
// A bind lives until it is disposed or its context is finalised; the subscription may simply be dropped. Two parties
// meet only when key, kind of cell and value type all agree.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/ui/binding/binds/contract_bridge.h"
#include "game/ui/binding/binds/value_bind.h"
#include "platform/base/format.h"

namespace GameCore::UserInterfaceFramework::DataBinding {

class BindContext;
template <class TContract>
class DataContextConverter;

// What a text cell carries: any value that a label can format.
using Formattable = Engine::FormatArgument;

using Binds::RelationType;
using Binds::Collections::CollectionMargeOption;

// Names a cell by a text, whose letter case does not matter, or by the text's hash. Only for passing as an argument.
class BindKey {
public:
    BindKey(std::uint32_t id) : _id(id) {}
    BindKey(std::string_view text);
    BindKey(const char* text) : BindKey(std::string_view(text)) {}
    BindKey(const std::string& text) : BindKey(std::string_view(text)) {}

    std::uint32_t Id() const { return _id; }
    // Empty for a key given as a number.
    std::string_view Text() const { return _text; }
    bool IsBlank() const { return _blank; }

private:
    std::uint32_t _id;
    std::string_view _text;
    bool _blank = false;
};

// Not empty and not only white space.
bool IsValidKey(std::string_view key);

// A handler is a lambda or a method of its owner, and takes the value or nothing.
template <class Self>
class BindContextExtensions {
public:
    // Publishes the stream's values.
    template <class T>
    auto Bind(BindKey key, const Rx::Observable<T>& source) {
        return ValueBind<T>(key, source, {}, RelationType::OneWay);
    }

    // Receives the current value and every later one: `Bind<bool>(key, this, &Binder::OnChanged)`.
    template <class T, class O, class F>
    auto Bind(BindKey key, O* owner, F handler) {
        return Bind(key, Rx::Observer<T>(owner, std::move(handler)));
    }

    template <class T>
    auto Bind(BindKey key, Rx::Observer<T> observer) {
        return ValueBind<T>(key, {}, std::move(observer), RelationType::FromSource);
    }

    // Both ways: publishes the stream and receives what others publish.
    template <class T, class O, class F>
    auto Bind(BindKey key, const Rx::Observable<T>& source, O* owner, F handler) {
        return Bind(key, source, Rx::Observer<T>(owner, std::move(handler)));
    }

    template <class T>
    auto Bind(BindKey key, const Rx::Observable<T>& source, Rx::Observer<T> observer) {
        return ValueBind<T>(key, source, std::move(observer), RelationType::TwoWay);
    }

    // Finalising the context disposes a property bound this way, whatever the relation.
    template <class T>
    auto Bind(BindKey key, Rx::ReactiveProperty<T>& target, RelationType relation) {
        return Make(key, [&](auto& context) {
            return context.template CreateBind<T>(key, target, target.AsObserver(&context), relation);
        });
    }

    // Executes the key's command with each value of the stream.
    template <class T>
    auto Trigger(BindKey key, const Rx::Observable<T>& source) {
        return CommandBind<T>(key, source, {}, RelationType::OneWay);
    }

    template <class T>
    auto Trigger(BindKey key, Rx::ReactiveCommand<T>& command, RelationType relation) {
        return Make(key, [&](auto& context) {
            return context.template CreateCommandBind<T>(key, command, command.AsObserver(&context), relation);
        });
    }

    // Runs the handler on each execution of the key's command; name the type when it has a value: `Signal<int>(...)`.
    template <class T = Rx::Unit, class O, class F>
    auto Signal(BindKey key, O* owner, F handler) {
        return CommandBind<T>(key, {}, Rx::Observer<T>(owner, std::move(handler)), RelationType::FromSource);
    }

    // Publishes texts, numbers or time spans for a label's "{Key:format}".
    template <class T>
    auto TextData(BindKey key, const Rx::Observable<T>& source) {
        return Bind(key, source.Select([](const T& value) { return Formattable(value); }));
    }

    template <class TValue>
    auto BindCollection(BindKey key, Rx::ReactiveCollection<TValue>& target,
                        CollectionMargeOption marge = CollectionMargeOption::ReplaceCollection) {
        return Make(key, [&](auto& context) { return context.CreateCollectionBind(key, target, marge); });
    }

    template <class TKey, class TValue>
    auto BindDictionary(BindKey key, Rx::ReactiveDictionary<TKey, TValue>& target,
                        CollectionMargeOption marge = CollectionMargeOption::ReplaceCollection) {
        return Make(key, [&](auto& context) { return context.CreateDictionaryBind(key, target, marge); });
    }

    template <class TSource, class TTarget>
    auto CollectionContract(BindKey key, std::shared_ptr<Binds::IConvertContract<TSource, TTarget>> contract) {
        return Make(key, [&](auto& context) { return context.MakeCollectionContract(key, key, contract); });
    }

    template <class TKey, class TSource, class TTarget>
    auto DictionaryContract(BindKey key, std::shared_ptr<Binds::IConvertContract<TSource, TTarget>> contract) {
        return Make(key,
                    [&](auto& context) { return context.template MakeDictionaryContract<TKey>(key, key, contract); });
    }

    // Gives each `shared_ptr<TItem>` of the key's collection a sub-context; TItem is an IDataContext.
    template <class TItem>
    auto CollectionToSubContextContract(BindKey key) {
        return Make(key,
                    [&](auto& context) { return context.MakeCollectionContract(key, key, Converter<TItem>(context)); });
    }

    template <class TKey, class TItem>
    auto DictionaryToSubContextContract(BindKey key) {
        return Make(key, [&](auto& context) {
            return context.template MakeDictionaryContract<TKey>(key, key, Converter<TItem>(context));
        });
    }

private:
    template <class F>
    auto Make(BindKey key, F create) {
        return static_cast<Self&>(*this).Attach(key, create);
    }

    template <class T>
    auto ValueBind(BindKey key, const Rx::Observable<T>& source, Rx::Observer<T> observer, RelationType relation) {
        return Make(key, [&](auto& context) { return context.CreateBind(key, source, std::move(observer), relation); });
    }

    template <class T>
    auto CommandBind(BindKey key, const Rx::Observable<T>& source, Rx::Observer<T> observer, RelationType relation) {
        return Make(
            key, [&](auto& context) { return context.CreateCommandBind(key, source, std::move(observer), relation); });
    }

    template <class TItem>
    static std::shared_ptr<Binds::IConvertContract<std::shared_ptr<TItem>, std::shared_ptr<BindContext>>> Converter(
        BindContext& context) {
        return std::make_shared<DataContextConverter<TItem>>(context);
    }
};

}  // namespace GameCore::UserInterfaceFramework::DataBinding
