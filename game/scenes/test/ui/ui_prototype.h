// A screen that exercises presenters, models and every kind of bind, on a make-believe health value.
#pragma once

#include "game/ui/binding/data/ui_data_contexts.h"
#include "game/ui/screen.h"

namespace GameCore::UserInterface {

struct ContentBoxInfo {
    std::string Header;
    std::string Content;
};

}

namespace Scenes::UiPrototype::Manager {

class HealthDataContext {
public:
    // The amounts are public because TestPresenter also writes them into the text of its entries.
    static constexpr float HitAmount = 10;
    static constexpr float HealAmount = 25;

    // Health starts at the maximum, which must not be negative, since zero is the lower bound of
    // the clamp in SetHealth.
    explicit HealthDataContext(float maxHealth) : _health(maxHealth), _maxHealth(maxHealth) {}

    float Health() const { return _health; }
    float MaxHealth() const { return _maxHealth; }
    // The clamp stops at zero, so a hit of 10 on a health of 4 counts as dead with exactly 0 left.
    bool IsDead() const { return _health <= 0; }

    // Each stays between zero and the maximum, and raises HealthChange.
    void SetHealth(float value);
    void Hit() { SetHealth(_health - HitAmount); }
    void Heal() { SetHealth(_health + HealAmount); }

    // Listeners get the model itself and can read both the health and the maximum from it.
    Engine::Event<HealthDataContext&> HealthChange;

private:
    float _health, _maxHealth;
};

// Can be without a model, before UseModel and after OnClose. Hit and Heal then do nothing, while
// the list actions still work.
class TestPresenter final : public GameLayer::UserInterface::PresenterBase,
                            public GameLayer::UserInterface::IModelContract<std::shared_ptr<HealthDataContext>> {
public:
    std::string ViewKey() const override { return "test_view"; }
    void UseModel(const std::shared_ptr<HealthDataContext>& model) override;

private:
    using Row = GameCore::UserInterfaceFramework::Datas::PresenterDataContext;
    using Entry = GameCore::UserInterfaceFramework::Datas::ChangeHealthDataContext;

    void OnInit() override;
    void OnClose() override;
    void BindToggle();
    void DropModel();
    void ShowHealth(HealthDataContext& model);

    void Hit();
    void Heal();
    void AddMany(int count);
    void Replace();
    void Clear();

    std::shared_ptr<Row> MakeRow(std::string name);
    void SetEntry(const std::string& key, std::string header, std::string content);
    std::string HealthAnd(float amount) const;

    // Shared with whoever supplied it. It is set by UseModel and emptied by DropModel, which also
    // takes the handler off its event.
    std::shared_ptr<HealthDataContext> _model;
    // Copies of the model's values for the view. Rows and entries read them too, so they must be
    // up to date before a row is made.
    Rx::ReactiveProperty<float> _healthProperty, _healthMaxProperty;
    Rx::ReactiveProperty<bool> _boolReactiveProperty;
    Rx::ReactiveCollection<std::shared_ptr<Row>> _contextCollection;
    Entry::Dictionary _contextDictionary;
    // Holds the subscriptions from BindToggle until OnClose.
    Rx::CompositeDisposable _disposableContainer;
    // Key of the newest entry from AddMany. Clear leaves it, so it may name an entry that is gone.
    std::string _lastGuid;
    // Clear does not reset these, so keys made after it go on from the old count.
    int _hitCounter = 0, _keyCounter = 0;
};

// The look of a sign-in form. What is typed goes nowhere.
class UserSignInPresenter final : public GameLayer::UserInterface::PresenterBase {
public:
    std::string ViewKey() const override { return "user_sign_in"; }

private:
    void OnInit() override;

    Rx::ReactiveProperty<std::string> _nameProperty, _passwordProperty;
};

}
