// Lets a reactive property be a stored field, written in content as its plain value. Include it beside REGISTER_TYPE.
#pragma once

#include "platform/assets/registry.h"
#include "platform/rx/property.h"

template <class T>
struct Engine::Stored<Rx::ReactiveProperty<T>> {
    static void Load(Rx::ReactiveProperty<T>& property, const Data& data, const LoadContext& context) {
        property.SetValue(Read<T>(data, context));
    }

    static void Clone(Rx::ReactiveProperty<T>& property, const Rx::ReactiveProperty<T>& original, const CloneMap& map) {
        if (original.HasValue()) property.SetValue(Cloned(original.Value(), map));
    }
};
