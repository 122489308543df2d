// Users: one per pair of test interface and connection name the server
// reports, replaced by every UsersGet.
#include <gtest/gtest.h>

#include <map>

#include "flumen/api/InstanceCounter.h"
#include "flumen/api/User.h"
#include "ServerFixture.h"

using namespace ApiServersTest;

namespace {

using UserMap = std::map<RemoteId, std::vector<std::string>>;

// Pairs each user's interface name with its user name, in the order UsersGet returned them.
std::vector<std::pair<std::string, std::string>> Described(const std::vector<API::User*>& users) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const API::User* user : users) pairs.emplace_back(user->InterfaceGet()->NameGet(), user->NameGet());
    return pairs;
}

}  // namespace

using Users = ServerTest;

// Users follow key order: id 12 (trunk-1-2) comes before 21 (nontrunk-1). Names keep their
// reported order, the duplicate bob included. Id 77 matches no interface and 13 has no names;
// neither yields a user, and no error is logged.
TEST_F(Users, OnePerInterfaceAndNameInKeyOrder) {
    server.reply("Server.GetUsers", Pack(UserMap{{RemoteId(21), {"carol"}},
                                                 {RemoteId(12), {"bob", "alice", "bob"}},
                                                 {RemoteId(77), {"nobody"}},
                                                 {RemoteId(13), {}}}));
    API::FlumenServer* connection = Connect();
    const std::vector<API::User*> users = connection->UsersGet();
    EXPECT_EQ(Described(users), (std::vector<std::pair<std::string, std::string>>{
                                    {"trunk-1-2", "bob"}, {"trunk-1-2", "alice"}, {"trunk-1-2", "bob"},
                                    {"nontrunk-1", "carol"}}));
    EXPECT_TRUE(log.texts(Corvane::Logging::ERROR).empty());
    API::FlumenInterface* member = connection->InterfaceGetByName("trunk-1-2");
    // The three users of trunk-1-2 are its metadata children.
    EXPECT_EQ(member->GetMetaDataChildren().size(), 3u);
    EXPECT_EQ(users[0]->GetAttributeGetters().at("Name")(), "bob");
}

// A second UsersGet with an empty map destroys the first call's users and clears them from their
// interface.
TEST_F(Users, EachCallReplacesThePreviousUsers) {
    server.reply("Server.GetUsers", Pack(UserMap{{RemoteId(11), {"dave"}}}));
    API::FlumenServer* connection = Connect();
    const std::vector<API::User*> first = connection->UsersGet();
    ASSERT_EQ(first.size(), 1u);
    server.reply("Server.GetUsers", Pack(UserMap{}));
    EXPECT_TRUE(connection->UsersGet().empty());
    EXPECT_FALSE(API::IsLiveInstance(first[0]));
    EXPECT_TRUE(connection->InterfaceGetByName("trunk-1-1")->GetMetaDataChildren().empty());
}

TEST_F(Users, AFailedOrMalformedAnswerLeavesNoUsers) {
    server.reply("Server.GetUsers", Pack(UserMap{{RemoteId(11), {"dave"}}}));
    API::FlumenServer* connection = Connect();
    ASSERT_EQ(connection->UsersGet().size(), 1u);

    // Two ids but only one name list, so the ids and names cannot be paired.
    RecursiveAttribute::Children lopsided{Pack(std::vector<RemoteId>{RemoteId(11), RemoteId(12)}),
                                          Pack(std::vector<std::vector<std::string>>{{"x"}})};
    server.reply("Server.GetUsers", RecursiveAttribute(lopsided));
    // The malformed answer throws, and it also removes the users of the previous call, so none
    // remain on trunk-1-1.
    EXPECT_THROW(connection->UsersGet(), std::runtime_error);
    EXPECT_TRUE(connection->InterfaceGetByName("trunk-1-1")->GetMetaDataChildren().empty());
}
