// Maps a bound value between a bound minimum and maximum onto a range of fills, and can let it grow by itself.
#pragma once

#include "game/ui/binding/binders/view_binder_base.h"

namespace GameCore::UserInterfaceFramework::Binder {

class FillItemBinder : public ViewBinderBase {
public:
    STORED_FIELDS(_valueBindKey, _maxValueBindKey, _minValueBindKey, _deltaValueBindKey, _valueOutputKey, _minFillValue,
                  _maxFillValue)

    float MapInputToValue(float inputValue) const;

protected:
    void OnBind(BindContext& bindContext) override;
    void OnUnbind() override;

    // What the user makes of the value.
    virtual Rx::Observable<float> GetObservableValue() { return {}; }
    // The fill is not clamped.
    virtual void OnRefreshValue(float value) = 0;

    float Delta() const { return _delta; }
    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    float Value() const { return _value; }

private:
    void OnLateUpdate() override;
    void MinValueChanged(float data);
    void MaxValueChanged(float data);
    void Change(float& field, float data);
    void RefreshValue();

    std::string _valueBindKey, _maxValueBindKey, _minValueBindKey;
    // Growth a second; the grown value is not sent back.
    std::string _deltaValueBindKey;
    // Publishes the value as text data.
    std::string _valueOutputKey;
    float _minFillValue = 0, _maxFillValue = 1;

    Rx::ReactiveProperty<float> _valueTextOutput;
    // Set only when a bound minimum or maximum arrives, so an unbinding leaves it as it was.
    bool _rangeIsValid = true;
    float _delta = 0, _minValue = 0, _maxValue = 1, _value = 0;
};

}
