#pragma once

// A type lists its stored fields once, in its public section. The list serves loading, cloning and checking:
//
//     STORED_FIELDS(_speed, _target)
//     STORED_FIELDS_WITH(WeaponBase, _range)     the base class's fields, then these
//
// A class that adds no field needs no list. To store a field under another name, write the function by hand:
//
//     template <class Fields> void VisitFields(Fields& fields) { fields.Add("speed", _speed); }
//
// Nothing is compiled until REGISTER_TYPE (platform/assets/registry.h) asks for it in a .cpp file, so the types of the
// fields need only be complete there.
#define STORED_FIELDS(...)                              \
    template <class Fields>                             \
    void VisitFields(Fields& storedFields) {            \
        storedFields.AddAll(#__VA_ARGS__, __VA_ARGS__); \
    }

#define STORED_FIELDS_WITH(Base, ...)                   \
    template <class Fields>                             \
    void VisitFields(Fields& storedFields) {            \
        Base::VisitFields(storedFields);                \
        storedFields.AddAll(#__VA_ARGS__, __VA_ARGS__); \
    }
