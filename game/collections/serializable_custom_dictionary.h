// A dictionary that is stored as two parallel arrays, of keys and of values.
#pragma once

#include <optional>
#include <vector>

#include "game/collections/custom_dictionary.h"

namespace Utility::Collections {

template <class TKey, class TValue, class TComparer = EqualityComparer<TKey>>
class SerializableCustomDictionary : public CustomDictionary<TKey, TValue, TComparer> {
public:
    using SerializableKeyValuePair = KeyValuePair<TKey, TValue>;
    using CustomDictionary<TKey, TValue, TComparer>::CustomDictionary;

    void OnBeforeSerialize() {
        _serializedValues = this->Values().ToArray();
        _serializedKeys = this->Keys().ToArray();
    }

    // Replaces the contents with the arrays' pairs. Surplus values are ignored; a key without a value is a failure.
    void OnAfterDeserialize() {
        if (!_serializedKeys || !_serializedValues) return;
        this->Clear();
        for (size_t i = 0; i < _serializedKeys->size(); ++i) {
            if (i >= _serializedValues->size()) Failures::IndexOutOfRange();
            this->Add((*_serializedKeys)[i], (*_serializedValues)[i]);
        }
        _serializedKeys.reset();
        _serializedValues.reset();
    }

    // The stored form; present only between the two calls above.
    std::optional<std::vector<TKey>> _serializedKeys;
    std::optional<std::vector<TValue>> _serializedValues;
};

}
