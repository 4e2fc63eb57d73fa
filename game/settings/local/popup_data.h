// The header and body of every message box, by kind of box and message key.
#pragma once

#include <cstdint>
#include <string>

#include "game/settings/data/resources_data_base.h"
#include "platform/base/enum_names.h"

namespace Common::PopupsData {

enum class MsgBoxType : int32_t { Ok, YesNo, OkCancel };
ENUM_NAMES(MsgBoxType, Ok, YesNo, OkCancel)

// A fixed text is shown where its key is empty or has no translation.
class PopupInfo {
public:
    STORED_FIELDS(_headerText, _headerLocalizeKey, _bodyText, _bodyLocalizeKey)

    const std::string& HeaderText() const { return _headerText; }
    const std::string& HeaderLocalizeKey() const { return _headerLocalizeKey; }
    const std::string& BodyText() const { return _bodyText; }
    const std::string& BodyLocalizeKey() const { return _bodyLocalizeKey; }

private:
    std::string _headerText = "Header";
    std::string _headerLocalizeKey;
    std::string _bodyText = "Body";
    std::string _bodyLocalizeKey;
};

class PopupData final
    : public GameCore::ResourcesSystem::ResourcesDataBase<MsgBoxType, Engine::OrderedMap<std::string, PopupInfo>> {
public:
    bool TryGetInfo(MsgBoxType msgType, const std::string& key, const PopupInfo*& info) const;
};

}
