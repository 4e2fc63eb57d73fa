#include "platform/online/rooms/wire/room_types.h"

#include <algorithm>

namespace Online {

void EventTable::Set(uint8_t key, EventValue value) {
    const auto found = std::ranges::find(_entries, key, &Entry::Key);
    if (found == _entries.end()) {
        // Built in its place: one built aside and copied in is read back in wider pieces than it was written in,
        // and the read waits for the writes.
        _entries.emplace_back(key, value);
    } else {
        found->Value = value;
    }
}

const EventValue* EventTable::Find(uint8_t key) const {
    const auto found = std::ranges::find(_entries, key, &Entry::Key);
    return found == _entries.end() ? nullptr : &found->Value;
}

}
