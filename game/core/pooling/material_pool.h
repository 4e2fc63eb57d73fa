// Pools copies of one material. A copy keeps the values of its last use.
#pragma once

#include "game/core/pooling/component_pool.h"
#include "platform/render/material.h"

namespace Utility::Pooling {

class MaterialPool final : public VessinObjectPoolBase<Engine::Material> {
public:
    explicit MaterialPool(Engine::Ref<Engine::Material> sharedMaterial)
        : VessinObjectPoolBase(std::move(sharedMaterial)) {}

private:
    Engine::Ref<Engine::Material> CreateInstance() override { return _original->Copy(); }
    void OnBeforeRent(const Engine::Ref<Engine::Material>&) override {}
    void OnAfterReturn(const Engine::Ref<Engine::Material>&) override {}
};

}
