// The real server, killed amid purchases and short of disk, and started again: what it answered stays answered.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/base/files.h"
#include "platform/online/backend/test_receipt.h"
#include "server/backend/store/database.h"
#include "tests/faults/backend_speaker.h"
#include "tests/faults/child_process.h"
#include "tests/support/temporary_folder.h"

namespace {

using Json::Value;
using Online::BackendError;
using Testing::BackendSpeaker;
using Testing::ChildProcess;

// What a receipt of the product "money_pouch" is worth.
constexpr int PouchMoney = 500;

struct Good {
    std::string Category, Key;
    int Price = 0;
};

// Everything that the catalog sells for money, cheapest first.
std::vector<Good> PricedGoods() {
    const std::string folder = Engine::ContentFolder() + "/backend/";
    const Value catalogs = Value::Parse(Engine::ReadFile(folder + "catalogs.json").value());
    const Value items = Value::Parse(Engine::ReadFile(folder + "items.json").value());
    std::vector<Good> goods;
    for (const Value& product : catalogs.At("MainProductCatalog").Items()) {
        const int price =
            product["VirtualCurrencyPrices"]["GC"].IsNull() ? 0 : product["VirtualCurrencyPrices"]["GC"].AsInt();
        const std::string& key = product.At("ItemId").AsString();
        if (price <= 0) continue;
        std::string category = key.starts_with("palette_") ? "Palettes" : "";
        for (const auto& [name, members] : items.Members()) {
            if (members.Contains(key)) category = name;
        }
        if (!category.empty()) goods.push_back({category, key, price});
    }
    std::ranges::stable_sort(goods, {}, &Good::Price);
    return goods;
}

Value Receipt(const std::string& order) {
    const std::string text =
        Value::Object({{"orderId", order}, {"productId", "money_pouch"}, {"purchaseState", 0}}).ToString();
    return Value::Object({{"Receipt", text}, {"Signature", Online::TestReceiptSignature(text)}});
}

Value Purchase(const Good& good) {
    const Value trade = Value::Object({{"CategoryKey", good.Category},
                                       {"ProductKey", good.Key},
                                       {"CurrencyKey", "GC"},
                                       {"Price", good.Price},
                                       {"Lvl", good.Category == "Palettes" ? 0 : 1},
                                       {"UpgradeState", false}});
    return Value::Object({{good.Category == "Palettes" ? "Palettes" : "Transactions", Value::Array({trade})}});
}

const char* PurchaseFunction(const Good& good) { return good.Category == "Palettes" ? "BuyPalet" : "MakeProdTrans"; }

BackendError ErrorOf(const Value& answer) {
    return static_cast<BackendError>(answer.Contains("Error") ? answer["Error"].AsInt() : 0);
}

// The real server on a free loopback port, with its data in `folder`.
struct RunningServer {
    RunningServer(const std::string& folder, ChildProcess::Options options = {})
        : Process(ChildProcess::Program({"strandvoll_server", "--port", "0", "--data", folder, "--test-purchases"},
                                        options)) {
        const std::string line = Process.ReadLine();
        const auto colon = line.rfind(':');
        if (!line.starts_with("Listening on ") || colon == line.npos)
            throw Engine::Error("The server did not start: '" + line + "'");
        Address = "http://127.0.0.1" + line.substr(colon);
    }

    ChildProcess Process;
    std::string Address;
};

// One account's purchases, as far as the server has answered them.
struct Ledger {
    std::string Device;
    std::vector<std::string> Receipts;         // Accepted.
    std::optional<std::string> UnsureReceipt;  // Sent, and never answered.
    std::vector<std::string> RefusedReceipts;
    std::vector<std::string> Refusals;  // The answers.
    std::vector<const Good*> Bought;    // Accepted.
    int Money = 0;                      // As the answers have it.

    enum class Outcome { Unanswered, Accepted, Refused };

    // Buys the cheapest good not yet owned when there is money for it, and otherwise sends a receipt.
    Outcome Next(BackendSpeaker& speaker, const std::vector<Good>& goods) {
        const auto good = std::ranges::find_if(
            goods, [&](const Good& each) { return std::ranges::find(Bought, &each) == Bought.end(); });
        if (good != goods.end() && good->Price <= Money) {
            const auto answer = speaker.Call(PurchaseFunction(*good), Purchase(*good));
            if (!answer) return Outcome::Unanswered;
            if (answer->Contains("Error") || (*answer)["Code"].AsInt() != 0) return Refuse(*answer);
            Bought.push_back(&*good);
            Money -= good->Price;
            return Outcome::Accepted;
        }
        const std::string order = Device + "-" + std::to_string(Receipts.size() + RefusedReceipts.size());
        UnsureReceipt = order;
        const auto answer = speaker.Ask("ValidateReceipt", Receipt(order));
        if (!answer) return Outcome::Unanswered;
        UnsureReceipt.reset();
        if (answer->Contains("Error")) {
            RefusedReceipts.push_back(order);
            return Refuse(*answer);
        }
        Receipts.push_back(order);
        Money += PouchMoney;
        return Outcome::Accepted;
    }

    Outcome Refuse(const Value& answer) {
        Refusals.push_back(answer.ToString());
        return Outcome::Refused;
    }

    // Every answered purchase is there, and the money is what the receipts that counted brought less what the goods
    // that are owned cost.
    void Check(BackendSpeaker& speaker, const std::vector<Good>& goods) const {
        SCOPED_TRACE(Device);
        ASSERT_TRUE(speaker.LogIn(Device, false));
        const int money = speaker.Ask("GetBalances").value()["Result"]["Balances"]["GC"].AsInt();
        const Value items = Value::Parse(
            speaker.Call("GetItmsInfo", Value::Object({{"PlayerRequest", "{\"" + speaker.Id + "\":null}"}}))
                .value()["Data"]
                .AsString())[speaker.Id];
        const Value palettes = speaker.Call("GetUserRData", Value::Object({{"DataKey", "Palettes"}})).value();
        const std::string paletteText = palettes["Code"].AsInt() == 0 ? palettes["Data"].AsString() : "";
        const auto owns = [&](const Good& good) {
            if (good.Category == "Palettes") return paletteText.find('"' + good.Key + '"') != paletteText.npos;
            return items[good.Category].Contains(good.Key);
        };

        int receipts = static_cast<int>(Receipts.size());
        for (const std::string& order : Receipts)
            EXPECT_EQ(ErrorOf(speaker.Ask("ValidateReceipt", Receipt(order)).value()),
                      BackendError::ReceiptAlreadyUsed);
        if (UnsureReceipt && ErrorOf(speaker.Ask("ValidateReceipt", Receipt(*UnsureReceipt)).value()) ==
                                 BackendError::ReceiptAlreadyUsed)
            ++receipts;
        for (const std::string& order : RefusedReceipts)
            EXPECT_EQ(ErrorOf(speaker.Ask("ValidateReceipt", Receipt(order)).value()), BackendError{}) << order;
        for (const Good* good : Bought) EXPECT_TRUE(owns(*good)) << good->Key;
        int spent = 0;
        for (const Good& good : goods) spent += owns(good) ? good.Price : 0;
        EXPECT_EQ(money, receipts * PouchMoney - spent);
    }
};

void ExpectSoundDatabase(const std::string& folder) {
    Server::Database database(std::filesystem::path(folder) / "backend.sqlite");
    const auto rows = database.Query("PRAGMA integrity_check");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Text(0), "ok");
}

TEST(Served, AServerKilledAHundredTimesAmidPurchasesKeepsWhatItAnsweredAndTheSumsHold) {
    constexpr int Kills = 100;
    const std::vector<Good> goods = PricedGoods();
    ASSERT_GT(goods.size(), 5u);
    Testing::TemporaryFolder data;
    std::mt19937 random(23);
    std::vector<Ledger> ledgers;
    int answered = 0;

    for (int round = 0; round < Kills; ++round) {
        RunningServer server(data.Path);
        BackendSpeaker speaker(server.Address);
        // A kill lands in the middle of a request more often than not: each takes a few milliseconds.
        const auto delay = std::chrono::microseconds(std::uniform_int_distribution(0, 150000)(random));
        std::jthread killer([&, id = server.Process.Id()] {
            std::this_thread::sleep_for(delay);
            kill(id, SIGKILL);
        });

        Ledger ledger{.Device = "device-" + std::to_string(round)};
        if (!speaker.LogIn(ledger.Device, true)) continue;
        while (ledger.Next(speaker, goods) != Ledger::Outcome::Unanswered) ++answered;
        EXPECT_THAT(ledger.Refusals, testing::IsEmpty());
        ledgers.push_back(std::move(ledger));
        killer.join();
        server.Process.Kill();
    }

    RunningServer server(data.Path);
    BackendSpeaker speaker(server.Address);
    for (const Ledger& ledger : ledgers) ledger.Check(speaker, goods);
    server.Process.Kill();
    ExpectSoundDatabase(data.Path);
    EXPECT_GT(answered, Kills);
}

TEST(Served, AServerShortOfDiskRefusesPurchasesAndItsDatabaseStaysSound) {
    const std::vector<Good> goods = PricedGoods();
    Testing::TemporaryFolder data;
    {
        RunningServer server(data.Path);
        BackendSpeaker speaker(server.Address);
        ASSERT_TRUE(speaker.LogIn("device-before", true));
        kill(server.Process.Id(), SIGTERM);
        server.Process.Wait();
    }

    // A little more room than its files take now: a few requests fit, and then the disk is full.
    std::uintmax_t largest = 0;
    for (const std::string& file : Engine::ListFiles(data.Path))
        largest = std::max(largest, std::filesystem::file_size(std::filesystem::path(data.Path) / file));
    Ledger ledger{.Device = "device-short"};
    {
        RunningServer server(data.Path, {.MaxFileBytes = largest + 16 * 1024});
        BackendSpeaker speaker(server.Address);
        ASSERT_TRUE(speaker.LogIn(ledger.Device, true));
        // A refusal is an answer: its request changed nothing.
        for (int request = 0; request < 2000 && ledger.Refusals.size() < 20; ++request)
            ASSERT_NE(ledger.Next(speaker, goods), Ledger::Outcome::Unanswered);
        server.Process.Kill();
    }
    ASSERT_EQ(ledger.Refusals.size(), 20u);
    EXPECT_GT(ledger.Receipts.size(), 0u);
    for (const std::string& refusal : ledger.Refusals)
        EXPECT_EQ(ErrorOf(Value::Parse(refusal)), BackendError::ServerFault) << refusal;

    RunningServer server(data.Path);
    BackendSpeaker speaker(server.Address);
    ledger.Check(speaker, goods);
    server.Process.Kill();
    ExpectSoundDatabase(data.Path);
}

}  // namespace
