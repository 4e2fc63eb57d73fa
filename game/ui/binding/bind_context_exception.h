// Misuse of a bind context or of one of its cells.
#pragma once

#include <string>

#include "platform/base/errors.h"

namespace GameCore::UserInterfaceFramework::DataBinding {

class BindContextException : public Engine::Error {
public:
    explicit BindContextException(const std::string& message = "Bind context failed") : Engine::Error(message) {}
};

namespace Binds {

class FailedSyncCollectionException : public BindContextException {
public:
    using BindContextException::BindContextException;
};

}  // namespace Binds
}  // namespace GameCore::UserInterfaceFramework::DataBinding
