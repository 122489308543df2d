// The objects that a getter makes at every call: the owner keeps the newest,
// every earlier one that no binding took (a native caller may hold it), and
// of those that a binding took only the ones it still refers to.
#include <gtest/gtest.h>

#include "flumen/api/HandedOutObjects.h"
#include "BindingReferrer.h"
#include "TestObjects.h"

using namespace ApiModelTest;
using Corvane::Testing::BindingReferrer;

namespace {

struct HandedOut : ::testing::Test {
    Node* make(const std::string& label) { return made.Replace(API::ChildObject<Node>(new Node(&owner, label, journal))); }
    bool deleted(const std::string& label) const {
        return std::find(journal->begin(), journal->end(), "delete " + label) != journal->end();
    }
    std::vector<API::MetaData*> ownerChildren() const { return owner.GetMetaDataChildren(); }

    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    BindingReferrer heldB, heldC;  // outlive the objects they are attached to
    Node owner{nullptr, "owner", journal};
    API::HandedOutObjects<Node> made;
};

}  // namespace

TEST_F(HandedOut, AnEarlierObjectStaysForANativeCallerAndWhileABindingRefersToIt) {
    EXPECT_EQ(made.Current(), nullptr);
    Node* a = make("a");  // a native caller's: nothing tells when it lets go
    Node* b = make("b");
    b->SetBackReference(&heldB);  // the binding took b and refers to it
    Node* c = make("c");
    c->SetBackReference(&heldC);
    heldC.referred = false;  // the binding took c and let go of it
    Node* d = make("d");
    EXPECT_EQ(made.Current(), d);
    EXPECT_TRUE(deleted("c") && heldC.objectDestroyed);
    EXPECT_FALSE(deleted("a") || deleted("b"));
    EXPECT_EQ(a->LabelGet(), "a");
    EXPECT_EQ(b->LabelGet(), "b");
    EXPECT_EQ(ownerChildren(), std::vector<API::MetaData*>{d});  // only the newest is the owner's child

    heldB.referred = false;
    EXPECT_FALSE(deleted("b"));  // until the next call
    Node* e = make("e");
    EXPECT_TRUE(deleted("b") && heldB.objectDestroyed);
    EXPECT_FALSE(deleted("a") || deleted("d"));
    EXPECT_EQ(a->LabelGet(), "a");
    EXPECT_EQ(d->LabelGet(), "d");
    EXPECT_EQ(ownerChildren(), std::vector<API::MetaData*>{e});

    made.Clear();  // everything goes
    EXPECT_TRUE(deleted("a") && deleted("d") && deleted("e"));
    EXPECT_EQ(made.Current(), nullptr);
    EXPECT_TRUE(ownerChildren().empty());
}
