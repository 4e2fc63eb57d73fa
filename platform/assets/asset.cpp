/*
 * Owns adopted assets in one map by instance id, from Adopt until TearDown, which a reset also
 * brings about, newest id first.
 */
#include "platform/assets/asset.h"

#include <map>

#include "platform/base/log.h"
#include "platform/base/loop.h"
#include "platform/scene/node.h"

namespace Engine {
namespace {

std::map<int, std::unique_ptr<Asset>>& LiveAssets() {
    static auto& assets = *new std::map<int, std::unique_ptr<Asset>>;
    return assets;
}

const ResetHook resetAssets(
    [] {
        while (!LiveAssets().empty()) DestroyNow(LiveAssets().rbegin()->second.get());
    },
    ResetHook::Assets);

}

Asset& Asset::Adopt(std::unique_ptr<Asset> asset) {
    const int id = asset->InstanceId();
    return *(LiveAssets()[id] = std::move(asset));
}

void Asset::TearDown() {
    auto entry = LiveAssets().extract(InstanceId());
    if (!entry) return;
    Guarded([this] { OnDestroy(); });
    EndLife();
    // The map's pointer is held until the frame ends, because this method still runs inside the
    // object it would free.
    Loop::ReleaseAtFrameEnd(std::move(entry.mapped()));
}

void Template::OnDestroy() { DestroyNow(_root); }

}
