/*
 * Ends a bridge, with an error in the log, when its target was changed by another hand.
 */
#include "game/ui/binding/binds/contract_bridge.h"

#include "game/core/logging/debug_log.h"
#include "platform/base/format.h"

namespace GameCore::UserInterfaceFramework::DataBinding::Binds::Collections::Contracts {

void ContractBridgeBase::BrokeBridgeIfChanged() {
    // After the bridge's own change its broadcast is the last begun and ended, and the depth is 0.
    // A change from another slot is heard while the depth is -1.
    if (_bindB->IsLastInitiator() && _bindB->IsLastInteractor() && _bindB->ActiveDepth() == 0) return;
    const std::string simpleName(_targetType.substr(_targetType.rfind(':') + 1));
    Logging::DebugLog::Error(Logging::LogCtg::UiBindContext, Engine::Format(_brokenMessage, _targetKey, simpleName));
    Dispose();
}

void ContractBridgeBase::OnDispose() {
    _bindA->Dispose();
    _bindB->Dispose();
    _dependentResource.Dispose();
}

}  // namespace GameCore::UserInterfaceFramework::DataBinding::Binds::Collections::Contracts
