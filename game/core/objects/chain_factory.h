// A chain of responsibility over factories: every factory bound to the chain's interface is asked in turn, and the
// first product wins.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/errors.h"
#include "platform/base/format.h"
#include "platform/di/container.h"

namespace Utility::Templates::ChainFactory {

// TParam is passed as written, so a configuration is named as `const Config&`.
template <class TParam, class TProduct>
class IFactoryChain {
public:
    virtual ~IFactoryChain() = default;

    // Lower is asked first.
    virtual int Ordering() const = 0;
    // Null when this factory makes nothing for the parameter.
    virtual std::shared_ptr<TProduct> Create(Di::Container& container, TParam param) = 0;
};

template <class TParam, class TChain, class TProduct>
class ChainFactory {
public:
    virtual ~ChainFactory() = default;

    std::shared_ptr<TProduct> Create(TParam arg) {
        for (TChain* factory : _allChain) {
            if (auto product = factory->Create(_container, arg)) return product;
        }
        throw Engine::ArgumentError(
            Engine::Format("Factory argument might be invalid, no one factory can't create product.\n{0}",
                           Describe(arg)),
            "arg");
    }

protected:
    explicit ChainFactory(Di::Container& container) : _allChain(container.ResolveAll<TChain>()), _container(container) {
        std::stable_sort(_allChain.begin(), _allChain.end(),
                         [](const TChain* a, const TChain* b) { return a->Ordering() < b->Ordering(); });
    }

private:
    static std::string Describe(const std::remove_reference_t<TParam>& arg) {
        if constexpr (requires { arg.ToString(); }) {
            return std::string(arg.ToString());
        } else if constexpr (std::is_convertible_v<TParam, std::string_view> || std::is_arithmetic_v<TParam>) {
            return Engine::Format("{0}", arg);
        } else {
            return std::string(Di::TypeOf<std::remove_reference_t<TParam>>->Name);
        }
    }

    std::vector<TChain*> _allChain;
    Di::Container& _container;
};

}
