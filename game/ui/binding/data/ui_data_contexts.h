// Ready-made items for bound lists and dictionaries.
#pragma once

#include "game/ui/binding/bind_context.h"

namespace GameCore::UserInterfaceFramework::Datas {

// An entry of a dictionary that the player can dismiss.
class ChangeHealthDataContext final : public Engine::Tracked, public DataBinding::IDataContext {
public:
    using Dictionary = Rx::ReactiveDictionary<std::string, std::shared_ptr<ChangeHealthDataContext>>;

    ChangeHealthDataContext(Dictionary& dictionary, std::string key, std::string header, std::string content)
        : _dictionary(&dictionary), _key(std::move(key)), _header(std::move(header)), _content(std::move(content)) {}

    void Bind(DataBinding::BindContext& context) override {
        context.TextData("Header", _header);
        context.TextData("Content", _content);
        context.Signal("Close", this, [this] { _dictionary->Remove(_key); });
    }

private:
    Engine::Ref<Dictionary> _dictionary;
    std::string _key;
    Rx::ReactiveProperty<std::string> _header, _content;
};

// A named value with a maximum, which the view may change or ask to have removed.
class PresenterDataContext final : public Engine::Tracked, public DataBinding::IDataContext {
public:
    PresenterDataContext(std::string name, float value, float maxValue,
                         Engine::Callback<PresenterDataContext&> onRemoveCallback)
        : _onRemoveCallback(std::move(onRemoveCallback)), _value(value), _maxValue(maxValue), _name(std::move(name)) {}

    void Bind(DataBinding::BindContext& context) override {
        context.Bind("MaxValue", _maxValue, DataBinding::RelationType::OneWay);
        context.Bind("Value", _value, DataBinding::RelationType::TwoWay);
        context.TextData("Name", _name);
        context.TextData("Value", _value);
        context.TextData("MaxValue", _maxValue);
        context.Signal("Remove", this, [this] { _onRemoveCallback(*this); });
    }

private:
    Engine::Callback<PresenterDataContext&> _onRemoveCallback;
    Rx::ReactiveProperty<float> _value, _maxValue;
    Rx::ReactiveProperty<std::string> _name;
};

// Where a mission's entry is on the screen.
struct MissionInfoData {
    Engine::Vector2 Position{};
};

}
