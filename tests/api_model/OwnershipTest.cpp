// Owning handles: initialisation on taking a child, finalisation and deletion
// on letting go, list order, and what happens when the hooks fail.
#include <gtest/gtest.h>

#include "flumen/api/ChildObject.h"
#include "flumen/api/ChildObjects.h"
#include "TestObjects.h"

using namespace ApiModelTest;

namespace {

// Each test gets a fresh journal, shared by every Node it makes, so the journal records the init,
// finalize and delete steps of all nodes in one order.
class Ownership : public ::testing::Test {
protected:
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    // The node has no parent and writes to the fixture's journal; the raw pointer is handed to a
    // handle or list, and the tests expect that owner to finalize and delete it.
    Node* make(const std::string& label) { return new Node(nullptr, label, journal); }
};

}  // namespace

// Copying and moving the handle must not initialise again; finalize and delete happen once, after
// the last copy is gone.
TEST_F(Ownership, AHandleInitialisesAndItsLastCopyFinalisesAndDeletes) {
    {
        API::ChildObject<Node> handle(make("a"));
        EXPECT_EQ(handle->LabelGet(), "a");
        EXPECT_EQ((*handle).LabelGet(), "a");
        API::ChildObject<Node> copy = handle;
        API::ChildObject<Node> moved = std::move(handle);
        // A moved-from handle is empty, and Get on it throws.
        EXPECT_THROW(handle.Get(), std::runtime_error);
        EXPECT_EQ(*journal, (Journal{"init a"}));
    }
    EXPECT_EQ(*journal, (Journal{"init a", "finalize a", "delete a"}));
}

// The message names the handle's type with a trailing '*', followed by "value not set.".
TEST_F(Ownership, AnEmptyHandleNamesItsType) {
    API::ChildObject<Node> handle(make("a"));
    API::ChildObject<Node> taker = std::move(handle);
    try {
        handle.Get();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "API::ChildObject<ApiModelTest::Node>*: value not set.");
    }
}

// A failing initialise still finalises and deletes the child, and Add rethrows without adding it,
// so the list keeps its single entry.
TEST_F(Ownership, AChildWhoseInitializeFailsIsFinalisedDeletedAndNotAdded) {
    API::ChildObjects<Node> list;
    list.Add(make("a"));
    Node* failing = make("b");
    failing->failInitialize = true;
    EXPECT_THROW(list.Add(failing), std::runtime_error);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(*journal, (Journal{"init a", "init b", "finalize b", "delete b"}));

    journal->clear();
    Node* alone = make("c");
    alone->failInitialize = true;
    // Constructing a handle alone takes the same path: it initialises, then on failure finalises,
    // deletes and throws.
    EXPECT_THROW(API::ChildObject<Node>{alone}, std::runtime_error);
    EXPECT_EQ(*journal, (Journal{"init c", "finalize c", "delete c"}));
}

// The other entries keep their order, and only the removed child is finalised and deleted.
TEST_F(Ownership, RemoveKeepsOrderAndFinalisesExactlyTheOne) {
    API::ChildObjects<Node> list;
    Node* a = list.Add(make("a"));
    Node* b = list.Add(make("b"));
    Node* c = list.Add(make("c"));
    // The journal is cleared so that only the entries from Remove are checked.
    journal->clear();

    list.Remove(*b);
    EXPECT_EQ(list.Get(), (std::vector<Node*>{a, c}));
    EXPECT_EQ(*journal, (Journal{"finalize b", "delete b"}));

    journal->clear();
    // The stranger lives on the stack and is not in the list, so Remove must neither finalise nor
    // delete it and must leave the list as it was.
    Node stranger(nullptr, "stranger", journal);
    list.Remove(stranger);
    EXPECT_EQ(list.Get(), (std::vector<Node*>{a, c}));
    EXPECT_TRUE(journal->empty());
}

// A destroyed list releases its entries in reverse order of adding: c, then b, then a.
TEST_F(Ownership, DestructionReleasesFromTheLastToTheFirst) {
    {
        API::ChildObjects<Node> list;
        list.Add(make("a"));
        list.Add(make("b"));
        list.Add(make("c"));
        journal->clear();
    }
    EXPECT_EQ(*journal, (Journal{"finalize c", "delete c", "finalize b", "delete b", "finalize a", "delete a"}));
}

// "saw 2" proves the child is already out of the list when its Finalize runs, for Remove and for
// Clear alike: three entries minus the one being released leaves two.
TEST_F(Ownership, AFinalizeThatReadsItsOwnersListSeesItConsistent) {
    struct Watcher : Node {
        Watcher(API::ChildObjects<Node>& list, std::shared_ptr<Journal> j)
            : Node(nullptr, "w", j), list(list), journal(std::move(j)) {}
        bool Finalize() override {
            journal->push_back("saw " + std::to_string(list.Get().size()));
            return Node::Finalize();
        }
        // The watcher reads the list that owns it; the list frees it before the list itself goes
        // away.
        API::ChildObjects<Node>& list;
        std::shared_ptr<Journal> journal;
    };
    API::ChildObjects<Node> list;
    list.Add(make("a"));
    auto* watcher = list.Add(new Watcher(list, journal));
    list.Add(make("c"));
    journal->clear();
    list.Remove(*watcher);
    EXPECT_EQ(*journal, (Journal{"saw 2", "finalize w", "delete w"}));

    list.Add(new Watcher(list, journal));
    journal->clear();
    list.Clear();
    EXPECT_TRUE(list.empty());
    // Clear works from the back: the watcher was added last, after a and c, so it goes first and
    // sees the two that remain.
    EXPECT_EQ(*journal, (Journal{"saw 2", "finalize w", "delete w", "finalize c", "delete c", "finalize a", "delete a"}));
}

// The parent clears its children inside its own Finalize, so each child is finalised and deleted,
// last first, before the parent's own finalize entry is written.
TEST_F(Ownership, ANodeTreeIsTakenApartChildrenFirst) {
    // A parent that owns its children the way API classes do.
    class Parent : public Node {
    public:
        using Node::Node;
        bool Finalize() override {
            children.Clear();
            return Node::Finalize();
        }
        API::ChildObjects<Node> children;
    };
    {
        API::ChildObject<Parent> root(new Parent(nullptr, "root", journal));
        Node* a = root->children.Add(new Node(root.Get(), "a", journal));
        root->children.Add(new Node(root.Get(), "b", journal));
        EXPECT_EQ(a->ParentGet(), root.Get());
        journal->clear();
    }
    EXPECT_EQ(*journal, (Journal{"finalize b", "delete b", "finalize a", "delete a", "finalize root", "delete root"}));
}

// A throwing Finalize is caught and logged: a std exception as a WARNING quoting what(), anything
// else as an ERROR "unknown exception". The child is deleted anyway, with exactly one log record.
TEST_F(Ownership, AFailingFinalizeIsLoggedAndTheChildStillDeleted) {
    struct Case {
        const char* name;
        bool standard;
        Corvane::Logging::LogLevel level;
        std::string text;
    };
    const Case cases[] = {
        {"standard error", true, Corvane::Logging::WARNING,
         "API::ChildObject<ApiModelTest::Node>*: Caught std::logic_error(finalize failed: x) during finalize"},
        {"other error", false, Corvane::Logging::ERROR,
         "API::ChildObject<ApiModelTest::Node>*: Caught unknown exception during finalize."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal->clear();
        LogCapture log(Corvane::Logging::WARNING);
        {
            API::ChildObject<Node> handle(make("x"));
            // Each case sets exactly one of the two failure flags.
            handle->failFinalize = c.standard;
            handle->failFinalizeOddly = !c.standard;
        }
        EXPECT_EQ(*journal, (Journal{"init x", "finalize x", "delete x"}));
        EXPECT_EQ(log.texts(c.level), std::vector<std::string>{c.text});
        EXPECT_EQ(log.records().size(), 1u);
    }
}

// The "Finalizing" line appears only when trace records are captured; a capture at INFO gets
// nothing.
TEST_F(Ownership, FinalizingIsTracedOnlyAtTrace) {
    {
        LogCapture log(Corvane::Logging::TRACE);
        { API::ChildObject<Node> handle(make("x")); }
        EXPECT_EQ(log.texts(Corvane::Logging::TRACE),
                  std::vector<std::string>{"Finalizing API::ChildObject<ApiModelTest::Node>*"});
    }
    {
        LogCapture log(Corvane::Logging::INFO);
        { API::ChildObject<Node> handle(make("y")); }
        EXPECT_TRUE(log.records().empty());
    }
}
