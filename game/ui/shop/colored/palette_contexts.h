// What the recolouring screen shows: a palette, a part of the item, and a point of the palette list.
#pragma once

#include <map>
#include <optional>

#include "game/ui/screen.h"

namespace GameLayer::UserInterface::Panels::Colored {

class IPaletteDataContext {
public:
    virtual ~IPaletteDataContext() = default;

    virtual const std::string& Key() const = 0;
    virtual const std::string& LocalizationKey() const = 0;
    virtual int Price() const = 0;
    // True while the player does not own the palette.
    virtual bool PriceActivation() const = 0;
    virtual void PriceSetActive(bool state) = 0;

    // All four are empty beyond the last colour. The colour is opaque; the code's alpha is its glow factor.
    virtual std::optional<Engine::Color> TryGetColor(int idx) const = 0;
    virtual std::optional<int> TryGetColorIdx(int idx) const = 0;
    virtual std::optional<std::string> TryGetColorCode(int idx) const = 0;
    virtual std::optional<float> TryGetGlow(int idx) const = 0;

    // A connection says that a part wears a colour of this palette; a part has at most one.
    virtual void Connect(int partIdx, int colorIdx) = 0;
    virtual void BreakConnections() = 0;
    virtual void BreakConnection(int partIdx, int colorIdx) = 0;
    virtual bool HasConnection(int partIdx, int colorIdx) const = 0;
    // Whether any part wears it.
    virtual bool UseColorIdx(int cellIdx) const = 0;
};

class PaletteDataContext final : public IPaletteDataContext {
public:
    PaletteDataContext(std::string key, std::string localizeKey, int price, std::vector<std::string> data)
        : _key(std::move(key)), _localizationKey(std::move(localizeKey)), _price(price), _colorCodes(std::move(data)) {}

    const std::string& Key() const override { return _key; }
    const std::string& LocalizationKey() const override { return _localizationKey; }
    int Price() const override { return _price; }
    bool PriceActivation() const override { return _priceActivation; }
    void PriceSetActive(bool state) override { _priceActivation = state; }

    std::optional<Engine::Color> TryGetColor(int idx) const override;
    std::optional<int> TryGetColorIdx(int idx) const override { return Has(idx) ? std::optional(idx) : std::nullopt; }
    std::optional<std::string> TryGetColorCode(int idx) const override;
    std::optional<float> TryGetGlow(int idx) const override;

    void Connect(int partIdx, int colorIdx) override { _partToColorIdx[partIdx] = colorIdx; }
    void BreakConnections() override { _partToColorIdx.clear(); }
    void BreakConnection(int partIdx, int colorIdx) override;
    bool HasConnection(int partIdx, int colorIdx) const override;
    bool UseColorIdx(int cellIdx) const override;

private:
    bool Has(int idx) const { return idx >= 0 && idx < std::ssize(_colorCodes); }
    Engine::Color Parsed(int idx) const;

    const std::string _key, _localizationKey;
    const int _price;
    const std::vector<std::string> _colorCodes;  // hexadecimal, without '#'
    std::map<int, int> _partToColorIdx;
    bool _priceActivation = false;
};

class ColoredPartContext {
public:
    ColoredPartContext(const char* nameValue) : _nameValue(nameValue) { UseColorCode(DefaultColorCode); }

    int ColorIdx() const { return _colorIdx; }
    // Only colours the label.
    void UseColorCode(const std::string& colorCode);
    void UseColor(const std::string& paletteKey, int colorIdx, const std::string& colorCode);
    // The part wears no palette's colour any more; its label stays.
    void Reset();
    bool UsePaletteKey(const std::string& paletteKey) const { return _paletteKey == paletteKey; }
    void SetActivationState(bool state) { ActivationProp.SetValue(state); }

    Rx::ReactiveProperty<std::string> NameProp;
    // It is the selected part.
    Rx::ReactiveProperty<bool> ActivationProp;

private:
    static constexpr size_t CodeLength = 6;
    static constexpr const char* DefaultColorCode = "FFFFFF";

    const std::string _nameValue;
    std::optional<std::string> _paletteKey;
    int _colorIdx = 0;
};

class ScrollPointDataContext final : public IDataContext {
public:
    void Bind(BindContext& context) override;

    void DoScale(Engine::Vector2 scale) { _scale.Execute(scale); }
    // The item wears the palette; the player owns it; neither.
    void Select() { _colorProperty.SetValue(SelectedColor); }
    void Unselect() { _colorProperty.SetValue(UnselectedColor); }
    void Deactivate() { _colorProperty.SetValue(UnselectedColor.WithAlpha(0.6f)); }

private:
    static constexpr Engine::Color SelectedColor{0.6698f, 0.2847f, 0.1421f, 1};
    static constexpr Engine::Color UnselectedColor{0.0921f, 0.3301f, 0.4339f, 1};

    Rx::ReactiveProperty<Engine::Color> _colorProperty;
    Rx::ReactiveCommand<Engine::Vector2> _scale;
};

}
