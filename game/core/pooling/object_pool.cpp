/*
 * Holds the part of a pool that does not depend on the pooled type. Clear and the trimmer both
 * come in through Shrink, which fixes a target size and then has the derived pool drop idle
 * instances one by one through ClearNewest. The trimmer exists only between an enabling option and
 * a disabling one, disposal or destruction. In between, PostponeTrim passes it the news of each
 * stored instance.
 */
#include "game/core/pooling/object_pool.h"

#include "game/core/pooling/pool_trimmer.h"
#include "platform/base/log.h"
#include "platform/base/maths.h"

namespace Utility::Pooling {
namespace {

// A pool stores handles, and a reader of the log wants the type behind them: "Transform", not "Ref<Engine::Transform>".
std::string PooledTypeName(const std::type_info& handle) {
    const std::string name = Engine::TypeName(handle);
    if (!name.starts_with("Ref<") && !name.starts_with("shared_ptr<")) return name;
    const size_t begin = name.find('<') + 1;
    // Stops at the next bracket of either kind, so a nested template loses its arguments:
    // "Ref<Game::Box<int>>" gives "Game::Box", and the next line leaves "Box".
    const std::string pooled = name.substr(begin, name.find_first_of("<>", begin) - begin);
    // Without a colon find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // name.
    return pooled.substr(pooled.find_last_of(':') + 1);
}

}

// The derived part is already gone here, so ClearNewest cannot be called; idle instances are
// cleared through OnDispose instead.
PoolCore::~PoolCore() { StopTrimmer(); }

void PoolCore::Shrink(float instanceCountRatio, int minSize, bool callOnBeforeRent) {
    // Fixed before the loop, because KeepSize depends on the shrinking Count(). With 10 idle and a
    // ratio of 0.5 it stays 5; computed anew each round, it would sink towards minSize.
    const int keep = KeepSize(instanceCountRatio, minSize);
    while (Count() > keep) ClearNewest(callOnBeforeRent);
}

bool PoolCore::CanShrink(float instanceCountRatio, int minSize) const {
    return Count() > KeepSize(instanceCountRatio, minSize);
}

int PoolCore::KeepSize(float instanceCountRatio, int minSize) const {
    return std::max(Engine::ToInteger(Engine::Clamp01(instanceCountRatio) * static_cast<float>(Count())), minSize);
}

void PoolCore::SetAutoTrimOption(const AutoTrimming::AutoTrimOption& option) {
    _autoTrim = option;
    if (!option.Enabled) return StopTrimmer();

    if (!_trimmer) _trimmer = std::make_shared<AutoTrimming::PoolTrimmer>(*this);
    _trimmer->SetTrimRatio(option.TrimRatio());
    _trimmer->SetMinSize(option.MinSize());
    _trimmer->SetTrimDelay(option.TrimDelay());
    _trimmer->SetCallOnBeforeRent(option.CallOnBeforeRent);
}

void PoolCore::OnDispose() {
    Clear(false);
    StopTrimmer();
}

void PoolCore::PostponeTrim() {
    if (_trimmer) _trimmer->OnReturn();
}

void PoolCore::StopTrimmer() {
    // The member is emptied first, so a nested call finds no trimmer, while the local pointer
    // keeps this one alive until Dispose returns.
    if (const auto trimmer = std::exchange(_trimmer, nullptr)) trimmer->Dispose();
}

// Trying again would only create another invalid one, for ever.
void PoolCore::ReportInvalidRent(bool justCreated) {
    if (justCreated) throw Engine::InvalidOperationError("Pool created an invalid object");
    Engine::Log::Error("Pool contains invalid object");
}

void PoolCore::ReportInvalidReturn(const std::type_info& type) {
    Engine::Log::Message("Returned object to pool is invalid, " + PooledTypeName(type));
}

}
