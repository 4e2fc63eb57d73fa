/*
 * Drives a test screen around a bounded health value. A change in the model travels through its
 * event into reactive properties bound to the view, and a value set in the view goes back to the
 * model through the Health bind. Signals from the view change the model or fill a list and a
 * dictionary with sample entries. The manager opens the screen first and hands it the model
 * afterwards, so the handlers that need a model check for one. Closing ends the toggle and key
 * subscriptions and lets go of the model.
 */
#include "game/scenes/test/ui/ui_prototype.h"

#include "platform/assets/registry.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/input/input.h"
#include "platform/rx/sources.h"

namespace Scenes::UiPrototype::Manager {

using namespace GameLayer::UserInterface;
using Engine::Format;

// The event is raised even when the clamp leaves the value as it was, and after the new value is
// stored, so listeners read the new state. With a maximum of 500, healing from 490 ends at 500.
void HealthDataContext::SetHealth(float value) {
    _health = Engine::Clamp(value, 0, _maxHealth);
    HealthChange(*this);
}

// The old model is dropped first, or its changes would still reach this screen. The model must not
// be null. The direct call to ShowHealth fills the view without waiting for the first change.
void TestPresenter::UseModel(const std::shared_ptr<HealthDataContext>& model) {
    DropModel();
    _model = model;
    _model->HealthChange.Add(this, &TestPresenter::ShowHealth);
    ShowHealth(*_model);
}

void TestPresenter::OnInit() {
    Context().BindText("MaxHealth", _healthMaxProperty);
    // The model clamps what the view sends and answers through HealthChange, so the property ends
    // up with the value the model accepted.
    Context().Bind("Health", _healthProperty, this, [this](float health) {
        if (_model) _model->SetHealth(health);
    });
    Context().TextData("Health", _healthProperty);

    Context().Signal("Hit", this, &TestPresenter::Hit);
    Context().Signal("Heal", this, &TestPresenter::Heal);
    Context().Signal("Add100", this, [this] { AddMany(100); });
    Context().Signal("Add1000", this, [this] { AddMany(1000); });
    Context().Signal("Clear", this, &TestPresenter::Clear);
    Context().Signal("Replace", this, &TestPresenter::Replace);

    BindToggle();
    Context().BindItems("ContextList", _contextCollection);
    Context().BindItems("ContextDictionary", _contextDictionary);
}

void TestPresenter::BindToggle() {
    Context().Bind("TestToggle", _boolReactiveProperty, RelationType::TwoWay);
    // A second bind on the same key that only logs, next to the two-way one that carries the
    // value.
    Context().Bind<bool>("TestToggle", this, [](bool on) {
        Engine::Log::Message(Format("Toggle observer bind from presenter changed: {0}", on));
    });
    // This subscription and the next are made outside the Context, so they go into the container
    // that OnClose clears.
    _disposableContainer.Add(_boolReactiveProperty.Subscribe(
        this, [](bool on) { Engine::Log::Message(Format("Toggle reactive property changed: {0}", on)); }));
    _disposableContainer.Add(Rx::EveryUpdate().Subscribe(this, [this] {
        // Space flips the property and not the view, which tries the way from code to view.
        if (Engine::Input::Pressed(Engine::Key::Space)) _boolReactiveProperty.SetValue(!_boolReactiveProperty.Value());
    }));
}

void TestPresenter::OnClose() {
    _disposableContainer.Clear();
    DropModel();
}

void TestPresenter::DropModel() {
    // The member is emptied before the handler is removed, so a second call, or one without a
    // model, does nothing.
    if (const auto model = std::exchange(_model, nullptr)) model->HealthChange.Remove(this, &TestPresenter::ShowHealth);
}

// The health is read first: a slider that gets its maximum writes its old value back.
void TestPresenter::ShowHealth(HealthDataContext& model) {
    const float health = model.Health();
    _healthMaxProperty.SetValue(model.MaxHealth());
    _healthProperty.SetValue(health);
}

void TestPresenter::Hit() {
    if (!_model) return;
    // The model raises its event within this call, and ShowHealth updates the property. The entry
    // below therefore holds the health after the hit: the first hit on 500 is written with 490.
    _model->Hit();
    const std::string name = Format("Hit_{0}", _hitCounter++);
    _contextCollection.Add(MakeRow(name));
    SetEntry(Format("Key_{0}", _keyCounter++), name, HealthAnd(HealthDataContext::HitAmount));
}

void TestPresenter::Heal() {
    if (!_model) return;
    _model->Heal();
    _contextCollection.Add(MakeRow("Heal"));
    // The key counter is shared with Hit, so the two never overwrite each other's entries: a hit
    // and then a heal take Key_0 and Key_1.
    const std::string key = Format("Key_{0}", _keyCounter++);
    SetEntry(key, key, HealthAnd(HealthDataContext::HealAmount));
}

// Adds rows in bulk and leaves the health alone. Names restart at Hit_0 on each call, but fresh
// identifiers as keys keep earlier entries from being replaced. The last key is kept for Replace.
void TestPresenter::AddMany(int count) {
    for (int i = 0; i < count; ++i) {
        const std::string name = Format("Hit_{0}", i);
        _contextCollection.Add(MakeRow(name));
        _lastGuid = Engine::NewGuid();
        SetEntry(_lastGuid, name, HealthAnd(HealthDataContext::HitAmount));
    }
}

// Changes the last entry that AddMany made and the last row of the list, which may come from
// different actions. Both checks are needed because Clear may have emptied either one.
void TestPresenter::Replace() {
    if (_contextDictionary.ContainsKey(_lastGuid))
        SetEntry(_lastGuid, "Fixed", Engine::ToText(_healthProperty.Value()));
    if (_contextCollection.Count() > 0) _contextCollection.Set(_contextCollection.Count() - 1, MakeRow("Fixed"));
}

void TestPresenter::Clear() {
    _contextCollection.Clear();
    _contextDictionary.Clear();
}

std::shared_ptr<TestPresenter::Row> TestPresenter::MakeRow(std::string name) {
    // The row is looked up by address at the time of removal, because an index stored earlier
    // would be wrong once rows before it are gone. A row that is no longer in the list is ignored.
    const Engine::Callback<Row&> remove(this, [this](Row& row) {
        const auto found =
            std::ranges::find_if(_contextCollection, [&](const auto& each) { return each.get() == &row; });
        if (found != _contextCollection.end())
            _contextCollection.RemoveAt(static_cast<int>(found - _contextCollection.begin()));
    });
    return std::make_shared<Row>(std::move(name), _healthProperty.Value(), _healthMaxProperty.Value(), remove);
}

// Replace calls this with a key that is already present and counts on Set to put the new entry in
// the old one's place.
void TestPresenter::SetEntry(const std::string& key, std::string header, std::string content) {
    _contextDictionary.Set(key,
                           std::make_shared<Entry>(_contextDictionary, key, std::move(header), std::move(content)));
}

std::string TestPresenter::HealthAnd(float amount) const { return Format("{0}-{1}", _healthProperty.Value(), amount); }

void UserSignInPresenter::OnInit() {
    Context().Bind("Name", _nameProperty, RelationType::TwoWay);
    Context().Bind("Password", _passwordProperty, RelationType::TwoWay);
    // Both submit signals get an empty handler, so submitting changes nothing here.
    for (const char* key : {"NameSubmit", "PasswordSubmit"}) Context().Signal<std::string>(key, this, [] {});
}

class UiTestManager final : public Engine::Component, public Di::IInjectable {
public:
    // Injection has to come before OnStart, which uses the manager at once.
    void Inject(Di::Container& container) override { _uiManager = container.Resolve<IUiManager>(); }

private:
    void OnStart() override {
        _uiScene = _uiManager->CreateUiScene("TestUiScene");
        // The route is added before RouteTo asks for it, and the model goes to the presenter that
        // RouteTo brings up. The health starts full at 500.
        _uiScene->AddRoute<TestPresenter>("test_view");
        BindModelExtensions::TryUseModel(_uiScene->RouteTo("test_view", true)->Presenter(),
                                         std::make_shared<HealthDataContext>(500.0f));
    }

    Engine::Ref<IUiManager> _uiManager;
    UiScenePtr _uiScene;
};
REGISTER_TYPE(UiTestManager)

}
