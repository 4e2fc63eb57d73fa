/*
 * Keeps one process-wide record of what draws and sounds, and answers from it. The setters change
 * it through Setting, which raises Changed only where the answer of Drawn or Heard differs
 * afterwards.
 */
#include "platform/base/audience.h"

#include "platform/base/loop.h"

namespace Engine {
namespace {

struct Attending {
    Audience::Sight Sight = nullptr;
    bool SoundDevice = false;
    bool ActsAsHeard = false;
    Event<> Changed;
};

Attending& Attendance() {
    // Built on first use, so other static initialisers may already call it.
    static Attending attending;
    return attending;
}

// A device that the engine's reset closes says so itself.
const ResetHook forgetActing([] {
    // Sight and SoundDevice outlast this, and bypassing Setting means no change is raised.
    Attendance().ActsAsHeard = false;
    Attendance().Changed.Clear();
});

// Raises the change, if there is one, once the state is set.
template <class Change>
void Setting(Change change) {
    // Compares answers, not fields: a sound device opened after ActAsHeard leaves Heard true, so
    // nothing is raised.
    const bool drawn = Audience::Drawn(), heard = Audience::Heard();
    change(Attendance());
    if (drawn != Audience::Drawn() || heard != Audience::Heard()) Attendance().Changed.Invoke();
}

}

bool Audience::Drawn() { return Attendance().Sight != nullptr; }

bool Audience::Heard() { return Attendance().ActsAsHeard || Attendance().SoundDevice; }

bool Audience::MayBeSeen(const Bounds& box, int layer, float margin) {
    const Sight sight = Attendance().Sight;
    return sight && sight(box, layer, margin);
}

void Audience::ActAsHeard() {
    Setting([](Attending& attending) { attending.ActsAsHeard = true; });
}

Event<>& Audience::Changed() { return Attendance().Changed; }

void Audience::SetSight(Sight sight) {
    Setting([sight](Attending& attending) { attending.Sight = sight; });
}

void Audience::SetSoundDevice(bool open) {
    Setting([open](Attending& attending) { attending.SoundDevice = open; });
}

}
