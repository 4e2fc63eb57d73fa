#pragma once

#include <string>
#include <vector>

#include "platform/canvas/controls/button.h"

namespace Engine {

class Label;

// One choice among texts. `label` shows it; a click opens the list, in that label's style, above everything else.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    Event<int> ValueChanged;

    const std::vector<std::string>& Options() const { return _options; }
    void SetOptions(std::vector<std::string> options);

    // An index that was set before its option came is clamped only as it is read.
    int Value() const;
    void SetValue(int index);
    void SetValueSilently(int index);

    bool IsOpen() const { return static_cast<bool>(_popup); }
    void Open();
    void Close();

    void OnPointerClick(const PointerEvent& event) override;

    STORED_FIELDS_WITH(Selectable, _options, _value, _label, _rowHeight, _mostRows, _listColor, _chosenColor)

protected:
    void OnEnable() override { SetValueSilently(_value); }
    void OnDisable() override;

private:
    RectTransform& AddList(RectTransform& popup);
    void AddRow(RectTransform& rows, int index);

    std::vector<std::string> _options;
    int _value = 0;
    Ref<Label> _label;
    float _rowHeight = 80;
    int _mostRows = 6;
    Color _listColor{0.11f, 0.13f, 0.17f};
    Color _chosenColor{1, 1, 1, 0.14f};

    Ref<Node> _popup;
};

}
