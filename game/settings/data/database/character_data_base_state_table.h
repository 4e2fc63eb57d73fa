// The named float parameters of one character state.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace GameCore::DatabaseSystem {

// The key is set once by the constructor, while parameters can be added or replaced at any time.
class CharacterDataBaseStateTable {
public:
    explicit CharacterDataBaseStateTable(uint32_t key) : _key(key) {}

    uint32_t Key() const { return _key; }
    void SetParameter(const std::string& key, float value) { _tableDictionary[key] = value; }

    // A missing name returns false and overwrites value with 0. A stored 0 gives the same value
    // but returns true, so only the result tells them apart.
    bool TryGetParameter(const std::string& key, float& value) const {
        const auto found = _tableDictionary.find(key);
        value = found == _tableDictionary.end() ? 0 : found->second;
        return found != _tableDictionary.end();
    }

private:
    uint32_t _key;
    std::map<std::string, float> _tableDictionary;
};

}
