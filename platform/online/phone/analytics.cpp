#include "platform/online/phone/analytics.h"

#include <filesystem>

#include "platform/base/clock.h"
#include "platform/base/digest.h"
#include "platform/base/files.h"

namespace Online {
namespace {

constexpr std::uintmax_t MaxAnalyticsLogBytes = 1 << 20;

}

void Analytics::SetCustomUserId(const std::string& userId) {
    _user = Engine::ToHex(Engine::Sha256(Engine::AsBytes("analytics:" + userId))).substr(0, 8);
}

// A log that cannot be written is no reason to trouble the player.
void Analytics::Initialize() {
    if (_log.is_open()) return;
    const std::filesystem::path file = std::filesystem::path(Engine::Profile::Folder()) / "analytics.log";
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (const std::uintmax_t size = std::filesystem::file_size(file, error); !error && size > MaxAnalyticsLogBytes)
        std::filesystem::rename(file, file.string() + ".old", error);
    _log.open(file, std::ios::app);
}

void Analytics::DesignEvent(const std::string& name, std::optional<float> value) {
    Json::Value event = Json::Value::Object({{"Kind", "Design"}, {"Name", name}});
    if (value) event["Value"] = *value;
    Record(std::move(event));
}

void Analytics::AdEvent(AdAction action, const std::string& adType, const std::string& network,
                        const std::string& placement) {
    Record(Json::Value::Object({{"Kind", "Ad"},
                                {"Action", Engine::EnumName(action)},
                                {"AdType", adType},
                                {"Network", network},
                                {"Placement", placement}}));
}

void Analytics::ResourceSinkEvent(const std::string& currency, float amount, const std::string& itemType,
                                  const std::string& itemId) {
    Record(Json::Value::Object(
        {{"Kind", "Sink"}, {"Currency", currency}, {"Amount", amount}, {"ItemType", itemType}, {"ItemId", itemId}}));
}

void Analytics::BusinessEvent(const Purchase& purchase) {
    Record(Json::Value::Object({{"Kind", "Business"},
                                {"Currency", purchase.Currency},
                                {"Amount", purchase.Cents},
                                {"ItemType", purchase.ItemType},
                                {"ItemId", purchase.ItemId},
                                {"CartType", purchase.CartType},
                                {"Signed", !purchase.Receipt.empty() && !purchase.Signature.empty()}}));
}

void Analytics::Record(Json::Value event) {
    event["User"] = _user;
    event["Time"] = Engine::Time::UtcMilliseconds();
    _log << event.ToString() << '\n';
    Recorded(event);
}

}  // namespace Online
