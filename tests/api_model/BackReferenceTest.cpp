// Weak links and the back-reference slot through which a language binding
// learns that an API object died.
#include <gtest/gtest.h>

#include "flumen/api/Proxy.h"
#include "TestObjects.h"
#include "flumen/api/WithBackReference.h"

using namespace ApiModelTest;

namespace {

// The proxies in the tests below read value back through get(), so the 7 shows that a proxy
// reaches this very object.
struct Target : proxy::Proxiable<Target> {
    int value = 7;
};

// What a binding would keep per API object: it hears of the object's death.
class Recorder : public API::WithBackReference::AbstractBackReference {
public:
    // The address is recorded before the throw, so the throwing test can still count one notice
    // even though ObjectDestroyed never returns normally.
    void ObjectDestroyed(API::WithBackReference& object) override {
        destroyed.push_back(&object);
        if (throwOnNotice) throw std::runtime_error("binding failure");
    }
    // These addresses are only compared, never dereferenced, because every entry names an object
    // that has already been destroyed.
    std::vector<const API::WithBackReference*> destroyed;
    bool throwOnNotice = false;
};

}  // namespace

// Each of the three proxies (one made by reset, one by copy-assignment, one by the constructor)
// counts separately, hence the 3. The target dies before first and second, and the test expects
// both of them to read null afterwards.
TEST(Proxy, FollowsItsTargetAndIsClearedWhenTheTargetDies) {
    proxy::Proxy<Target> first, second;
    {
        Target target;
        first.reset(&target);
        second = first;
        proxy::Proxy<Target> third(&target);
        EXPECT_EQ(first.get()->value, 7);
        EXPECT_EQ(second.get(), &target);
        EXPECT_EQ(target.proxyCount(), 3u);
    }
    // first and second outlive target, so these checks show that the target's death cleared them
    // without either proxy calling reset.
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(first.get(), nullptr);
}

// Retargeting moves the registration: after reset a counts 0 and b counts 1. When the proxy goes
// out of scope, b counts 0 again.
TEST(Proxy, ARetargetedOrDeadProxyLeavesNoTraceInItsTarget) {
    Target a, b;
    {
        proxy::Proxy<Target> proxy(&a);
        proxy.reset(&b);
        EXPECT_EQ(a.proxyCount(), 0u);
        EXPECT_EQ(b.proxyCount(), 1u);
    }
    EXPECT_EQ(b.proxyCount(), 0u);
    // The copy starts with 0 proxies even though it is copied from a proxiable target, so proxy
    // registrations are not copied with the object.
    Target copy = a;  // a copy is a new target
    EXPECT_EQ(copy.proxyCount(), 0u);
}

// An empty slot has no reference to hand out, so the getter throws std::logic_error with this
// message instead of returning one.
TEST(BackReference, IsEmptyOnANewObject) {
    auto journal = std::make_shared<Journal>();
    Node node(nullptr, "n", journal);
    EXPECT_FALSE(node.HasBackReference());
    try {
        node.GetAbstractBackReference();
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Proxy Subject is null.");
    }
}

// A proxy count of 1 shows that the node holds a proxy to the recorder. On the node's death the
// recorder is told exactly once, with the node's address, and the count falls back to 0.
TEST(BackReference, TellsTheBindingWhenTheObjectDiesAndDetaches) {
    auto journal = std::make_shared<Journal>();
    Recorder recorder;
    const API::WithBackReference* address = nullptr;
    {
        Node node(nullptr, "n", journal);
        node.SetBackReference(&recorder);
        // The address is kept so it can be compared with the notice after node no longer exists.
        address = &node;
        EXPECT_TRUE(node.HasBackReference());
        EXPECT_EQ(&node.GetAbstractBackReference(), &recorder);
        EXPECT_EQ(recorder.proxyCount(), 1u);
    }
    EXPECT_EQ(recorder.destroyed, std::vector<const API::WithBackReference*>{address});
    EXPECT_EQ(recorder.proxyCount(), 0u);
}

// When the recorder dies first, the node's proxy to it is cleared, so the slot reads empty.
// Setting nullptr later drops the link to other, as its proxy count of 0 shows.
TEST(BackReference, ABindingObjectThatDiesFirstEmptiesTheSlot) {
    auto journal = std::make_shared<Journal>();
    Node node(nullptr, "n", journal);
    {
        Recorder recorder;
        node.SetBackReference(&recorder);
    }
    EXPECT_FALSE(node.HasBackReference());
    Recorder other;
    node.SetBackReference(&other);
    node.SetBackReference(nullptr);
    EXPECT_FALSE(node.HasBackReference());
    EXPECT_EQ(other.proxyCount(), 0u);
}

// The notice throws from inside the node's destructor. The test expects the exception to be
// swallowed there, the notice counted once, and the proxy still removed.
TEST(BackReference, AThrowingBindingDoesNotEscapeTheDestructor) {
    auto journal = std::make_shared<Journal>();
    Recorder recorder;
    recorder.throwOnNotice = true;
    {
        Node node(nullptr, "n", journal);
        node.SetBackReference(&recorder);
    }
    EXPECT_EQ(recorder.destroyed.size(), 1u);
    EXPECT_EQ(recorder.proxyCount(), 0u);
}

// If liveness were removed only after the notice, the probe would see true here; the expected
// false pins the order.
TEST(BackReference, TheObjectIsNoLongerLiveWhenTheBindingHearsOfIt) {
    // The binding may check liveness from its notice: the object must already be gone.
    class LivenessProbe : public API::WithBackReference::AbstractBackReference {
    public:
        void ObjectDestroyed(API::WithBackReference&) override {
            liveAtNotice = API::IsLiveInstance(counted);
        }
        const API::CountedInstance* counted = nullptr;
        bool liveAtNotice = true;
    };
    auto journal = std::make_shared<Journal>();
    LivenessProbe probe;
    {
        Node node(nullptr, "n", journal);
        probe.counted = &node;
        EXPECT_TRUE(API::IsLiveInstance(&node));
        node.SetBackReference(&probe);
    }
    EXPECT_FALSE(probe.liveAtNotice);
}

TEST(BackReference, ABindingObjectMayDeleteItselfWhenTold) {
    // The way a binding keeps one link object per API object: made on first
    // use, deleted when the API object dies.
    class SelfDeleting : public API::WithBackReference::AbstractBackReference {
    public:
        explicit SelfDeleting(int& deaths) : deaths_(deaths) {}
        ~SelfDeleting() override { ++deaths_; }
        // Deleting itself from inside the notice is allowed. The count of 1 shows that the link
        // object was destroyed exactly once and not again by the node.
        void ObjectDestroyed(API::WithBackReference&) override { delete this; }

    private:
        int& deaths_;
    };
    auto journal = std::make_shared<Journal>();
    int deaths = 0;
    {
        Node node(nullptr, "n", journal);
        node.SetBackReference(new SelfDeleting(deaths));
    }
    EXPECT_EQ(deaths, 1);
}
