// The objects that a getter makes at every call: the owner keeps the newest
// and, of the earlier ones, only those that a binding still refers to.
#include <gtest/gtest.h>

#include "API/base/HandedOutObjects.h"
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
    BindingReferrer heldA, heldC;  // outlive the objects they are attached to
    Node owner{nullptr, "owner", journal};
    API::HandedOutObjects<Node> made;
};

}  // namespace

TEST_F(HandedOut, AnEarlierObjectLivesOnlyWhileABindingRefersToIt) {
    EXPECT_EQ(made.Current(), nullptr);
    Node* a = make("a");
    a->SetBackReference(&heldA);
    Node* b = make("b");  // a is held; b has no binding object
    EXPECT_EQ(made.Current(), b);
    EXPECT_FALSE(deleted("a"));
    EXPECT_EQ(ownerChildren(), std::vector<API::MetaData*>{b});  // only the newest is the owner's child

    Node* c = make("c");  // b: nobody can reach it any more
    EXPECT_TRUE(deleted("b"));
    EXPECT_FALSE(deleted("a"));
    EXPECT_EQ(a->LabelGet(), "a");
    c->SetBackReference(&heldC);

    heldA.referred = false;  // the binding let go of a
    EXPECT_FALSE(deleted("a"));
    Node* d = make("d");
    EXPECT_TRUE(deleted("a"));
    EXPECT_TRUE(heldA.objectDestroyed);
    EXPECT_FALSE(deleted("c"));
    EXPECT_EQ(ownerChildren(), std::vector<API::MetaData*>{d});

    made.Clear();  // everything goes, held or not
    EXPECT_TRUE(deleted("c") && deleted("d"));
    EXPECT_EQ(made.Current(), nullptr);
    EXPECT_TRUE(ownerChildren().empty());
}
