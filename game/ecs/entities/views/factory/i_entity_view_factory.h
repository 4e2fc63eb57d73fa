// Turns view keys into views. A key's template is loaded on request, and its clones are pooled from then on.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/base/enum_names.h"
#include "platform/base/event.h"
#include "platform/base/tracked.h"

namespace GameCore::Entities::Views {

class IView;

enum class FailedReason : int32_t { Ok, NotFoundRef, RefIsInvalid, LoadAsyncFailed };
ENUM_NAMES(FailedReason, Ok, NotFoundRef, RefIsInvalid, LoadAsyncFailed)

using SuccessesCallback = Engine::Callback<const std::string&>;
using FailedCallback = Engine::Callback<const std::string&, FailedReason>;

struct ViewFactorySettings {
    static constexpr bool ViewKeyIgnoreCase = true;

    // The order of every table that is indexed by view key: std::map<std::string, T, ViewKeyComparer>.
    struct ViewKeyComparer {
        using is_transparent = void;

        static constexpr char Folded(char letter) {
            return ViewKeyIgnoreCase && letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
        }
        bool operator()(std::string_view a, std::string_view b) const {
            return std::ranges::lexicographical_compare(a, b, {}, Folded, Folded);
        }
    };
};

class IEntityViewFactory {
public:
    virtual ~IEntityViewFactory() = default;

    virtual bool ViewIsLoaded(const std::string& key) const = 0;
    virtual bool TryRentView(const std::string& key, Engine::Ref<IView>& view) = 0;
    // An error unless the key is loaded.
    virtual Engine::Ref<IView> RentView(const std::string& key) = 0;
    virtual bool IsRented(const Engine::Ref<IView>& view) const = 0;
    virtual void Release(const Engine::Ref<IView>& view) = 0;
    // Takes back every view that was rented under exactly this spelling; false when there was none.
    virtual bool TryRelease(const std::string& key) = 0;
    // Drops the pool and the template. None of the key's views may be out.
    virtual void Clear(const std::string& key) = 0;
    // Not for a key that is loaded. Requests share one load, and the latest is answered first.
    virtual void LoadViewAsync(const std::string& key, SuccessesCallback successes, FailedCallback failed) = 0;
};

}
