// The description tree: registration of children and attributes, refresh
// walks, descriptions and lookups by type.
#include <gtest/gtest.h>

#include <stdexcept>
#include <typeinfo>

#include "flumen/api/AttributeTable.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/communication/ServerErrors.h"
#include "TestObjects.h"

using namespace ApiModelTest;

namespace {

// Each Node writes entries such as "refresh root" and "delete c" into this shared journal, which
// the tests then compare.
class ObjectTree : public ::testing::Test {
protected:
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

// A node with attributes of several value types.
class Attributed : public Node {
public:
    using Node::Node;
    // One getter per value type, so the tests can check how each type is turned into text.
    std::string TextGet() const { return text; }
    const std::string& NameRefGet() const { return text; }
    std::int64_t NumberGet() const { return number; }
    // In double arithmetic this is not exactly 0.3. The expected "0.3" shows that the description
    // prints with limited precision.
    double RatioGet() const { return 0.1 + 0.2; }
    const char* CharsGet() const { return "chars"; }
    std::vector<std::string> ListGet() const { return list; }
    std::vector<std::int32_t> NumbersGet() const { return {1, -2, 3}; }
    // This always throws, so its message should appear in place of a value.
    std::string FailingGet() const { throw std::runtime_error("no figure"); }

    std::string text = "value";
    // This value lies outside 32-bit range, so printing must keep the full 64-bit value:
    // -9000000000.
    std::int64_t number = -9000000000;
    std::vector<std::string> list{"a", "b"};
};

// Attributes of the class, shared by its objects: a base class's table, and
// a derived class's that adds one and replaces one.
class Described : public Node {
public:
    using Node::Node;
    // Every Described object returns the same static table, so the class's attributes are set up
    // once, not per object.
    const API::AttributeTable& ClassAttributes() const override { return Attributes(); }

protected:
    // The table is a function-local static built by the lambda on the first call. Later calls,
    // including those from MoreDescribed, reuse it.
    static const API::AttributeTable& Attributes() {
        static const API::AttributeTable table = [] {
            API::AttributeTableOf<Described> table;
            table.Add("label", &Described::LabelGet);
            table.Add("kind", [](const Described&) { return std::string("base"); });
            return table;
        }();
        return table;
    }
};

class MoreDescribed : public Described {
public:
    using Described::Described;
    const API::AttributeTable& ClassAttributes() const override {
        static const API::AttributeTable table = [] {
            // The derived table starts as a copy of the base table. Adding "kind" again replaces
            // the base entry, and "count" is new.
            API::AttributeTableOf<MoreDescribed> table(Attributes());
            table.Add("kind", [](const MoreDescribed&) { return std::string("derived"); });
            table.Add("count", [](const MoreDescribed& node) { return std::to_string(node.count); });
            return table;
        }();
        return table;
    }
    // count is read through the getter each time a description is built, so changing it after
    // construction shows up.
    int count = 0;
};

}  // namespace

// Ids come from one global counter across all classes: first, second and third are consecutive,
// and sObjectId then holds the next id to be given out.
TEST_F(ObjectTree, ObjectIdsCountUpAcrossClasses) {
    Node first(nullptr, "first", journal);
    OtherNode second(nullptr, "second", journal);
    Node third(&first, "third", journal);
    EXPECT_EQ(second.ObjectIdGet(), first.ObjectIdGet() + 1);
    EXPECT_EQ(third.ObjectIdGet(), first.ObjectIdGet() + 2);
    EXPECT_EQ(API::sObjectId, third.ObjectIdGet() + 1);
}

// Children keep registration order, and destroying one removes it from the list. Unregistering a
// non-child is a no-op. Registering an existing child again throws and leaves the list unchanged.
TEST_F(ObjectTree, ChildrenRegisterInOrderAndLeaveWhenDestroyed) {
    Node root(nullptr, "root", journal);
    auto a = std::make_unique<Node>(&root, "a", journal);
    Node b(&root, "b", journal);
    auto c = std::make_unique<Node>(&root, "c", journal);
    ASSERT_EQ(root.GetMetaDataChildren(), (std::vector<API::MetaData*>{a.get(), &b, c.get()}));
    EXPECT_EQ(b.ParentGet(), &root);
    EXPECT_EQ(root.ParentGet(), nullptr);

    a.reset();
    EXPECT_EQ(root.GetMetaDataChildren(), (std::vector<API::MetaData*>{&b, c.get()}));

    Node stranger(nullptr, "stranger", journal);
    root.UnregisterChild(&stranger);
    EXPECT_EQ(root.GetMetaDataChildren().size(), 2u);

    // The inner handler checks the message and rethrows, so EXPECT_THROW still sees the exception
    // type.
    EXPECT_THROW(
        try { root.RegisterChild(&b); } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "RegisterChild: object already registered.");
            throw;
        },
        std::runtime_error);
    EXPECT_EQ(root.GetMetaDataChildren().size(), 2u);
}

// The walk is pre-order depth first: a1 comes before b. When b fails, "refresh b" is still logged
// but c is never reached, so the journal entry is written before the failure is thrown.
TEST_F(ObjectTree, RefreshWalksDepthFirstAndStopsAtTheFirstError) {
    Node root(nullptr, "root", journal);
    Node a(&root, "a", journal);
    Node a1(&a, "a1", journal);
    Node b(&root, "b", journal);
    Node c(&root, "c", journal);
    root.Refresh();
    EXPECT_EQ(*journal, (Journal{"refresh root", "refresh a", "refresh a1", "refresh b", "refresh c"}));

    journal->clear();
    b.failRefresh = true;
    EXPECT_THROW(root.Refresh(), std::runtime_error);
    EXPECT_EQ(*journal, (Journal{"refresh root", "refresh a", "refresh a1", "refresh b"}));
}

// A bare MetaData child is not a Node. The walk's conversion of that child fails with
// std::bad_cast, which comes out of Refresh.
TEST_F(ObjectTree, RefreshOfAChildThatIsNoObjectIsABadCast) {
    Node root(nullptr, "root", journal);
    API::MetaData plain(&root, "Plain");
    EXPECT_THROW(root.Refresh(), std::bad_cast);
}

// Unregistering removes the child only from the parent's list; the child's parent pointer stays.
// DescriptionGet refreshes before printing, and it refreshes root alone.
TEST_F(ObjectTree, AChildThatLeftItsParentKeepsItsParentButIsNotWalked) {
    Node root(nullptr, "root", journal, "Root");
    Node sample(&root, "sample", journal, "Sample");
    root.UnregisterChild(&sample);
    EXPECT_EQ(sample.ParentGet(), &root);
    EXPECT_EQ(root.DescriptionGet(), "Root: {\n}\n");
    EXPECT_EQ(*journal, (Journal{"refresh root"}));
}

// Attributes print sorted by name ("a" before "b" despite registration order) and come before the
// children. Children keep registration order, and each level indents by two more spaces. An
// out-of-range format value gives the same text as the default format.
TEST_F(ObjectTree, DescriptionPrintsAttributesInNameOrderThenChildren) {
    Attributed root(nullptr, "root", journal, "Root");
    Node first(&root, "first", journal, "First");
    Attributed second(&root, "second", journal, "Second");
    Node grandchild(&second, "grandchild", journal, "Grandchild");
    root.RegisterAttribute("b", &Attributed::TextGet);
    root.RegisterAttribute("a", &Attributed::NumberGet);
    second.RegisterAttribute("list", &Attributed::ListGet);

    EXPECT_EQ(root.DescriptionGet(),
              "Root: {\n"
              "  a: -9000000000\n"
              "  b: value\n"
              "  First: {\n"
              "  }\n"
              "  Second: {\n"
              "    list: a, b\n"
              "    Grandchild: {\n"
              "    }\n"
              "  }\n"
              "}\n");
    EXPECT_EQ(root.DescriptionGet(static_cast<API::DescriptionFormat>(7)), root.DescriptionGet());
}

// Getters run when the description is built, not when registered, so "empty" and "reference" see
// the cleared text. An empty string or empty list prints "(empty)", and number lists are joined
// with ", ".
TEST_F(ObjectTree, AttributeTexts) {
    Attributed node(nullptr, "node", journal, "N");
    node.RegisterAttribute("chars", &Attributed::CharsGet);
    node.RegisterAttribute("empty", &Attributed::TextGet);
    node.RegisterAttribute("numbers", &Attributed::NumbersGet);
    node.RegisterAttribute("ratio", &Attributed::RatioGet);
    node.RegisterAttribute("reference", &Attributed::NameRefGet);
    node.text.clear();
    node.list.clear();
    node.RegisterAttribute("zlist", &Attributed::ListGet);
    EXPECT_EQ(node.DescriptionGet(),
              "N: {\n"
              "  chars: chars\n"
              "  empty: (empty)\n"
              "  numbers: 1, -2, 3\n"
              "  ratio: 0.3\n"
              "  reference: (empty)\n"
              "  zlist: (empty)\n"
              "}\n");
}

// Registering the same name replaces the old getter; the count stays 1 and TextGet wins.
// UnregisterAttribute returns how many it removed: 1, then 0.
TEST_F(ObjectTree, ReRegisteringReplacesAndUnregisteringRemoves) {
    Attributed node(nullptr, "node", journal, "N");
    node.RegisterAttribute("a", &Attributed::NumberGet);
    node.RegisterAttribute("a", &Attributed::TextGet);
    EXPECT_EQ(node.GetAttributeGetters().size(), 1u);
    EXPECT_EQ(node.DescriptionGet(), "N: {\n  a: value\n}\n");
    EXPECT_EQ(node.UnregisterAttribute("a"), 1u);
    EXPECT_EQ(node.UnregisterAttribute("a"), 0u);
    EXPECT_EQ(node.DescriptionGet(), "N: {\n}\n");
    // The same, with nothing read between the steps.
    node.RegisterAttribute("b", &Attributed::NumberGet);
    EXPECT_EQ(node.UnregisterAttribute("b"), 1u);
    node.RegisterAttribute("c", &Attributed::NumberGet);
    node.RegisterAttribute("c", &Attributed::TextGet);
    EXPECT_EQ(node.DescriptionGet(), "N: {\n  c: value\n}\n");
}

// Each failing getter prints "(Caught exception: " plus what() and the rest still print. "b" has
// an empty function, which fails with bad_function_call. "c"'s getter belongs to OtherNode, which
// the node is not, so it fails with std::bad_cast.
TEST_F(ObjectTree, FailingGettersLeaveANoteAndPrintingGoesOn) {
    Attributed node(nullptr, "node", journal, "N");
    node.RegisterAttribute("a", &Attributed::FailingGet);
    node.RegisterAttributeImpl("b", {});
    // Registered for a class the node is not: the getter's conversion fails.
    node.RegisterAttribute("c", &OtherNode::OtherGet);
    node.RegisterAttribute("d", &Attributed::TextGet);
    const std::string text = node.DescriptionGet();
    EXPECT_EQ(text,
              "N: {\n"
              "  a: (Caught exception: no figure)\n"
              "  b: (Caught exception: bad_function_call)\n"
              "  c: (Caught exception: std::bad_cast)\n"
              "  d: value\n"
              "}\n");
}

// Unlike getter failures, a refresh failure is not turned into text: DescriptionGet refreshes
// first and lets the error through.
TEST_F(ObjectTree, DescriptionFailsWithTheRefresh) {
    Node root(nullptr, "root", journal);
    Node child(&root, "child", journal);
    child.failRefresh = true;
    EXPECT_THROW(root.DescriptionGet(), std::runtime_error);
}

// The search goes down a path only until it finds a match. a1 lies below the match a and is
// skipped, while b1 is found because b does not match. The predicate filters the matches, and b1
// has no children, so its search is empty.
TEST_F(ObjectTree, ChildrenByTypeStopAtTheFirstMatchOnEachPath) {
    Node root(nullptr, "root", journal);
    OtherNode a(&root, "a", journal);
    OtherNode a1(&a, "a1", journal);  // below a match: not searched
    Node b(&root, "b", journal);
    OtherNode b1(&b, "b1", journal);
    OtherNode c(&root, "c", journal);
    EXPECT_EQ(root.GetChildrenByType<OtherNode>(), (std::vector<OtherNode*>{&a, &b1, &c}));
    EXPECT_EQ(root.GetChildrenByType<OtherNode>([](const OtherNode& n) { return n.LabelGet() != "b1"; }),
              (std::vector<OtherNode*>{&a, &c}));
    EXPECT_TRUE(b1.GetChildrenByType<Node>().empty());
}

// When the parent is destroyed first, the surviving child's parent pointer is reset to null.
TEST_F(ObjectTree, AParentThatDiesFirstLeavesNoDanglingLink) {
    auto root = std::make_unique<Node>(nullptr, "root", journal);
    Node child(root.get(), "child", journal);
    root.reset();
    EXPECT_EQ(child.ParentGet(), nullptr);
}

// Each getter throws a different kind of error, and the expected text shows how the description
// prints each kind.
TEST_F(ObjectTree, GetterErrorsArePrintedByKind) {
    // One attribute per kind of failure, named so that they print in table order.
    class Failing : public Node {
    public:
        using Node::Node;
        // A CounterUnavailable prints only "(unavailable)", without its argument.
        std::string Unavailable() const { throw API::PrivateExceptions::CounterUnavailable("RxFrames"); }
        std::string ApiError() const { throw API::PrivateExceptions::InvalidConfig("frame size 0"); }
        std::string ApiErrorWithoutInfo() const { throw API::ConfigError(); }
        std::string RemoteError() const {
            // The expected line "Bad filter: ip.src == 1" shows the description formed from this
            // exception's names and its detail text.
            throw Corvane::RPC::Exception({"DomainError", "ConfigError", "BadFilter"}, "ip.src == 1");
        }
        std::string ServerError() const { throw Corvane::Communication::InvalidConfig(-5); }
        // With an empty name list the expected line is "(Error: . Info: detail)".
        std::string NamelessRemoteError() const { throw Corvane::RPC::Exception({}, "detail"); }
        std::string Fine() const { return "fine"; }
    };
    Failing node(nullptr, "node", journal, "N");
    node.RegisterAttribute("1", &Failing::Unavailable);
    node.RegisterAttribute("2", &Failing::ApiError);
    node.RegisterAttribute("3", &Failing::ApiErrorWithoutInfo);
    node.RegisterAttribute("4", &Failing::RemoteError);
    node.RegisterAttribute("5", &Failing::ServerError);
    node.RegisterAttribute("6", &Failing::NamelessRemoteError);
    node.RegisterAttribute("7", &Failing::Fine);
    EXPECT_EQ(node.DescriptionGet(),
              "N: {\n"
              "  1: (unavailable)\n"
              "  2: (Error: Invalid config: frame size 0)\n"
              "  3: (Error: Config error)\n"
              "  4: (Error: Bad filter: ip.src == 1)\n"
              "  5: (Error: Invalid config: -5)\n"
              "  6: (Error: . Info: detail)\n"
              "  7: fine\n"
              "}\n");
}

// The class table's getters read the object being described: the two MoreDescribed objects differ
// in count and label. "kind" comes from the derived table, and GetAttributeGetters includes class
// attributes bound to this object.
TEST_F(ObjectTree, ClassAttributesReadEachObjectAndMergeWithTheBaseClass) {
    Described base(nullptr, "b", journal, "B");
    MoreDescribed first(nullptr, "first", journal, "D");
    MoreDescribed second(nullptr, "second", journal, "D");
    second.count = 2;
    EXPECT_EQ(base.DescriptionGet(), "B: {\n  kind: base\n  label: b\n}\n");
    EXPECT_EQ(first.DescriptionGet(), "D: {\n  count: 0\n  kind: derived\n  label: first\n}\n");
    EXPECT_EQ(second.DescriptionGet(), "D: {\n  count: 2\n  kind: derived\n  label: second\n}\n");
    EXPECT_EQ(second.GetAttributeGetters().at("label")(), "second");
}

// Own registrations override or add entries for this one object, and unregistering a class
// attribute hides it for this object only (1, then 0). The other object still prints the full
// class table.
TEST_F(ObjectTree, AnObjectsOwnRegistrationsChangeOnlyItsClassAttributes) {
    MoreDescribed changed(nullptr, "changed", journal, "D");
    MoreDescribed other(nullptr, "other", journal, "D");
    changed.RegisterAttributeImpl("kind", [] { return std::string("own"); });
    changed.RegisterAttributeImpl("extra", [] { return std::string("x"); });
    EXPECT_EQ(changed.UnregisterAttribute("count"), 1u);
    EXPECT_EQ(changed.UnregisterAttribute("count"), 0u);
    EXPECT_EQ(changed.UnregisterAttribute("missing"), 0u);
    EXPECT_EQ(changed.DescriptionGet(), "D: {\n  extra: x\n  kind: own\n  label: changed\n}\n");
    EXPECT_EQ(other.DescriptionGet(), "D: {\n  count: 0\n  kind: derived\n  label: other\n}\n");

    // Removing an own attribute that replaced a class one removes the attribute.
    EXPECT_EQ(changed.UnregisterAttribute("kind"), 1u);
    // Removing the own "kind" does not bring the class's "kind" back; the attribute is gone for
    // this object.
    EXPECT_EQ(changed.GetAttributeGetters().count("kind"), 0u);
    // The getter belongs to Attributed, which a MoreDescribed is not, so it prints as a caught
    // std::bad_cast.
    changed.RegisterAttribute("count", &Attributed::TextGet);  // registered for another class
    EXPECT_EQ(changed.DescriptionGet(),
              "D: {\n  count: (Caught exception: std::bad_cast)\n  extra: x\n  label: changed\n}\n");
}
