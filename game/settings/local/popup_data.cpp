/*
 * Finds a message by kind of box, then by key; a miss at either step gives null and false.
 */
#include "game/settings/local/popup_data.h"

#include "platform/assets/registry.h"

namespace Common::PopupsData {

REGISTER_TYPE(PopupData)

bool PopupData::TryGetInfo(MsgBoxType msgType, const std::string& key, const PopupInfo*& info) const {
    const auto* messages = Find(msgType);
    info = messages ? messages->Find(key) : nullptr;
    return info != nullptr;
}

}
