// The logic of an item in use. Its entity runs it every frame, and goes once it is used up.
#pragma once

namespace GameCore::Items::ItemLogic {

class IItemLogic {
public:
    virtual ~IItemLogic() = default;
    virtual bool IsUsed() const = 0;
    virtual void Execute(float deltaTime) = 0;
};

class IItemLogicAmountValue {
public:
    virtual ~IItemLogicAmountValue() = default;
    virtual bool HasAmount() const = 0;
    virtual void SetAmount(float amount) = 0;
};

namespace BaseLogic {

class HealingItemLogicBase : public IItemLogic, public IItemLogicAmountValue {
public:
    // Anything but a positive amount is refused with a warning.
    void SetAmount(float amount) override;

protected:
    virtual void SetIsUsed(bool isUsed) = 0;
    virtual void SetHasAmount(bool hasAmount) = 0;

    float HealingAmount = 0;
};

}
}
