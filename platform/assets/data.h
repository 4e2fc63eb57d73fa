#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/errors.h"

namespace Engine {

// Broken content. The message opens with the file and line.
ENGINE_ERROR_KIND(ContentError, InvalidDataError, "The content is broken.");

// A value read from a content file: nothing, a scalar, a list or an ordered map. It knows where it stood, and every
// reading that does not fit throws a ContentError that says so.
class Data {
public:
    enum class Kind { Null, Scalar, List, Map };

    // `file` is the name that errors give.
    static Data Parse(std::string_view yaml, const std::string& file);

    bool IsNull() const { return _kind == Kind::Null; }
    bool IsScalar() const { return _kind == Kind::Scalar; }
    bool IsList() const { return _kind == Kind::List; }
    bool IsMap() const { return _kind == Kind::Map; }

    // Nothing reads as "" and as an empty list or map.
    const std::string& Text() const;
    bool Bool() const;
    int64_t Integer() const;  // Decimal, or hexadecimal after "0x".
    double Number() const;
    float Float() const;
    const std::vector<Data>& Items() const;

    // The values of a map in file order; each knows its Key.
    const std::vector<Data>& Members() const;
    const std::string& Key() const { return _key; }
    // The key as a scalar that stands at the same place.
    Data KeyData() const { return WithText(_key); }
    const Data* Find(std::string_view key) const;
    const Data& Get(std::string_view key) const;

    const std::string& File() const;
    [[noreturn]] void Fail(std::string_view problem) const;

    // For putting templates together.
    Data WithText(std::string text) const;
    Data* Find(std::string_view key) { return const_cast<Data*>(static_cast<const Data&>(*this).Find(key)); }
    std::vector<Data>& Contents() { return _contents; }
    void Set(std::string key, Data value);
    void Append(Data value);
    // Takes a member out; nothing when it is absent.
    Data Take(std::string_view key);
    // Maps merge member by member; anything else is replaced.
    void Merge(const Data& overrides);

private:
    friend class DataBuilder;

    Kind _kind = Kind::Null;
    int _line = 0;
    std::shared_ptr<const std::string> _file;
    std::string _key;
    std::string _text;
    std::vector<Data> _contents;
};

}
