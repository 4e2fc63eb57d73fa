#include <gtest/gtest.h>

#include "platform/base/files.h"
#include "server/backend/store/store.h"

namespace Server {
namespace {

// A database of the first schema kept proofs as numbers, by room name: they are dropped, and the rest stays.
TEST(StoreSchema, ADatabaseOfTheFirstSchemaOpensWithProofsAsText) {
    const std::filesystem::path file = Engine::Profile::Folder() + "/first.sqlite";
    {
        Database old(file);
        old.RunScript(R"(
CREATE TABLE players (id TEXT PRIMARY KEY);
CREATE TABLE tickets (digest TEXT PRIMARY KEY, player TEXT NOT NULL REFERENCES players, expires INTEGER NOT NULL);
CREATE TABLE proofs (
    game TEXT, player TEXT REFERENCES players, hash INTEGER NOT NULL, paid INTEGER NOT NULL,
    PRIMARY KEY (game, player));
INSERT INTO players VALUES ('A1');
INSERT INTO proofs VALUES ('room', 'A1', 12345, 1);
PRAGMA user_version = 1;
)");
    }
    Store store(file);
    EXPECT_FALSE(store.FindProof("room", "A1"));
    const std::string digest(64, '7');
    store.SaveProof("room", "A1", {digest, false});
    EXPECT_EQ(store.FindProof("room", "A1")->Hash, digest);
    EXPECT_EQ(Database(file).Query("PRAGMA user_version").at(0).Integer(0), 2);
}

}  // namespace
}  // namespace Server
