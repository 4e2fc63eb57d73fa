/*
 * Destroy only queues a Ref; the queue is torn down in the Destroy phase and by the reset hook.
 */
#include "platform/scene/object.h"

#include <vector>

#include "platform/base/loop.h"
#include "platform/base/routine.h"

namespace Engine {
namespace {

int lastInstanceId = 0;
std::vector<Ref<Object>> doomed;

void DestroyDoomed() {
    while (!doomed.empty()) {
        // Taking the whole list first lets a teardown queue more objects without disturbing this
        // iteration; the outer loop then handles those.
        for (const Ref<Object>& object : std::exchange(doomed, {})) DestroyNow(object);
    }
}

const Loop::System destroySystem(Phase::Destroy, DestroyDoomed);
const ResetHook resetDoomed(DestroyDoomed);

}

Object::Object() : _instanceId(++lastInstanceId) {}

void Destroy(const Ref<Object>& object) {
    if (object) doomed.push_back(object);
}

void DestroyNow(const Ref<Object>& object) {
    if (object) object->TearDown();
}

}
