// A tagged receiver for the tests of the receive tag: it keeps its tag
// settings in memory and logs every tag operation the receive tag calls, so a
// test sees what would go to a server. Made and destroyed by the test.
#include "../TableOrder.h"
#include "runtime/Binding.h"

#include "flumen/api/ChildObject.h"
#include "flumen/api/TaggedRx.h"

#include <cstdint>
#include <list>
#include <string>

namespace {

// Each Set* call appends its name and arguments to calls_ and then stores the value. Each Get*
// call logs its name as well, so a test also sees reads. FilterSet logs as "SetFilter", and
// FilterGet logs nothing.
class TestTaggedRx : public API::TaggedRx {
public:
    // defaultFormat_ copies format_, which is the given type with format 0. This works only
    // because format_ is declared before defaultFormat_; swapping those fields would copy an unset
    // value.
    TestTaggedRx(API::AbstractObject& parent, API::FrameTagType type)
        : TaggedRx(parent, "TestTaggedRx", type),
          format_(static_cast<packet::TagType>(type), 0),
          defaultFormat_(format_) {}

    bool Initialize() override { return TaggedRx::Initialize(); }
    bool Finalize() override { return TaggedRx::Finalize(); }
    void FilterSet(const std::string& filter) override {
        log("SetFilter");
        filter_ = filter;
    }
    std::string FilterGet() const override { return filter_; }

    void SetTagFormat(const packet::TagFormat& format) override {
        log("SetTagFormat " + std::to_string(static_cast<int>(format.type)) + " " + std::to_string(format.format));
        format_ = format;
    }
    void SetTagMetrics(const packet::TagMetrics& metrics) override {
        log("SetTagMetrics " + std::to_string(metrics.length) + " " + std::to_string(metrics.alignment));
        metrics_ = metrics;
    }
    void SetTagPosition(std::uint32_t position) override {
        log("SetTagPosition " + std::to_string(position));
        position_ = position;
    }
    void SetDefaultTagFormat() override {
        log("SetDefaultTagFormat");
        // Restores the format from construction, even after SetTagFormat changed its type.
        format_ = defaultFormat_;
    }
    void SetDefaultTagMetrics() override {
        log("SetDefaultTagMetrics");
        // This is the same value as the initializer of metrics_, so the default is also the
        // starting state.
        metrics_ = {4, 1};
    }
    void SetDefaultTagPosition() override {
        log("SetDefaultTagPosition");
        position_ = 0;
    }
    packet::TagFormat GetTagFormat() const override {
        log("GetTagFormat");
        return format_;
    }
    packet::TagMetrics GetTagMetrics() const override {
        log("GetTagMetrics");
        return metrics_;
    }
    std::uint32_t GetTagPosition() const override {
        log("GetTagPosition");
        return position_;
    }

    // The operations called so far, oldest first, one per line.
    std::string CallsGet() const { return calls_; }
    void CallsClear() { calls_.clear(); }

private:
    // const so that the const getters can log, which is why calls_ is mutable.
    void log(const std::string& call) const { calls_ += call + "\n"; }

    std::string filter_;
    packet::TagFormat format_;
    const packet::TagFormat defaultFormat_;
    packet::TagMetrics metrics_{4, 1};
    std::uint32_t position_ = 0;
    mutable std::string calls_;
};

// A parent that exists only to hold test receivers. It has no parent itself and is made on the
// first call to instance().
class TestReceiverOwner : public API::AbstractObject {
public:
    TestReceiverOwner() : AbstractObject(nullptr, "TestReceivers") {}
    bool Initialize() override { return true; }
    bool Finalize() override { return true; }

    static TestReceiverOwner& instance() {
        static TestReceiverOwner owner;
        return owner;
    }
    // A list, so removing one receiver leaves the other entries where they are.
    std::list<API::ChildObject<TestTaggedRx>> receivers;
};

TestTaggedRx* Make(API::FrameTagType type) {
    auto& owner = TestReceiverOwner::instance();
    auto* receiver = new TestTaggedRx(owner, type);
    owner.receivers.emplace_back(receiver);
    return receiver;
}

// Matches by address and removes every entry holding this receiver. A receiver not in the list
// leaves the list unchanged.
void Destroy(TestTaggedRx& receiver) {
    TestReceiverOwner::instance().receivers.remove_if(
        [&receiver](const API::ChildObject<TestTaggedRx>& held) { return held.Get() == &receiver; });
}

using PythonBinding::Module;

// Registered with an order one above TestOnly. Destroy is bound as a method, so the Python object
// itself is the receiver it removes.
const PythonBinding::BindingFile taggedRx(PythonBinding::TableOrder::TestOnly + 1, [](Module& module) {
    module.cls<TestTaggedRx, API::TaggedRx>("TestTaggedRx")
        .staticMethod<"TestTaggedRx_Make", &Make>()
        .method<"TestTaggedRx_Destroy", &Destroy>()
        .method<"TestTaggedRx_CallsGet", &TestTaggedRx::CallsGet>()
        .method<"TestTaggedRx_CallsClear", &TestTaggedRx::CallsClear>();
});

}  // namespace
