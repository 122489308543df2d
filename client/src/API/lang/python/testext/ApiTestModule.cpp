// `_flumen_apitest`: the API entries of the value types, the error classes
// and the object base, built with the same binding files as `_flumen`, plus
// what tests need to reach them and that the module offers no way to make: a
// small tree of API objects, rates, and errors thrown by name. Every
// deletion of an error copy or a rate that Python owned is counted.
#include "../TableOrder.h"
#include "runtime/Binding.h"

#include "flumen/api/AbstractRefreshableResult.h"
#include "flumen/api/DataRate.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/InvalidEnumException.h"
#include "flumen/api/LinkStatus.h"

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ApiTest {

// Throws the error class `name` (public or private, or "Exception" for the
// bare base) made from `info`, or without information when it is empty.
// Other names: "InvalidEnum", "Standard", "Anonymous".
[[noreturn]] void ThrowError(const std::string& name, const std::string& info);

// An API object that owns its children and counts its refreshes; its next
// refresh can be made to fail with an error named as in ThrowError.
class TestObject : public API::AbstractObject {
public:
    TestObject(API::AbstractObject* parent, const std::string& name) : AbstractObject(parent, name) {
        RegisterAttribute("Text", &TestObject::TextGet);
    }

    bool Initialize() override { return true; }
    bool Finalize() override { return true; }
    void RefreshImpl() override {
        ++refreshes_;
        if (failure_.empty()) return;
        std::string failure;
        failure.swap(failure_);
        ThrowError(failure, "refresh");
    }

    // The process-wide root of the test tree.
    static TestObject* RootGet() {
        static TestObject root(nullptr, "TestRoot");
        return &root;
    }

    TestObject* ChildAdd(const std::string& name) { return add(std::make_unique<TestObject>(this, name)); }
    API::AbstractRefreshableResult* ResultAdd(const std::string& name);
    // The child as its base class, so Python sees it as an AbstractObject.
    API::AbstractObject* ChildGet(std::size_t index) {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    // Destroys the child and everything below it.
    void ChildRemove(API::AbstractObject& child) {
        std::erase_if(children_, [&child](const auto& held) { return held.get() == &child; });
    }
    void ChildrenClear() { children_.clear(); }
    std::size_t ChildCount() const { return children_.size(); }

    std::int64_t RefreshCountGet() const { return refreshes_; }
    void RefreshFailureSet(const std::string& errorName) { failure_ = errorName; }
    // Bytes that are not all UTF-8.
    std::string TextGet() const { return "caf\xc3\xa9 \xff"; }

private:
    template <class T>
    T* add(std::unique_ptr<T> child) {
        T* raw = child.get();
        children_.push_back(std::move(child));
        return raw;
    }

    std::vector<std::unique_ptr<API::AbstractObject>> children_;
    std::int64_t refreshes_ = 0;
    std::string failure_;
};

class TestResult : public API::AbstractRefreshableResult {
public:
    using AbstractRefreshableResult::AbstractRefreshableResult;
    bool Initialize() override { return true; }
    bool Finalize() override { return true; }
};

API::AbstractRefreshableResult* TestObject::ResultAdd(const std::string& name) {
    return add(std::make_unique<TestResult>(this, name));
}

template <class E>
[[noreturn]] void throwAs(const std::string& info) {
    if (info.empty()) throw E();
    throw E(info);
}

using Thrower = void (*)(const std::string&);

const std::map<std::string, Thrower>& throwers() {
#define FLUMEN_PUBLIC_THROWER(Class, Base) {#Class, &throwAs<API::Class>},
#define FLUMEN_PRIVATE_THROWER(Class, Base) {#Class, &throwAs<API::PrivateExceptions::Class>},
    static const std::map<std::string, Thrower> all{
        FLUMEN_API_EXCEPTIONS(FLUMEN_PUBLIC_THROWER, FLUMEN_PRIVATE_THROWER){"Exception", &throwAs<API::Exception>}};
#undef FLUMEN_PRIVATE_THROWER
#undef FLUMEN_PUBLIC_THROWER
    return all;
}

void ThrowError(const std::string& name, const std::string& info) {
    auto found = throwers().find(name);
    if (found != throwers().end()) found->second(info);
    if (name == "InvalidEnum") throw API::InvalidEnumerator(static_cast<API::LinkStatus>(7));
    if (name == "Standard") throw std::out_of_range(info);
    if (name == "Anonymous") throw 42;
    throw std::invalid_argument("no error named " + name);
}

// A rate of `bytes` over `nanoseconds`, returned by value as the result getters do.
API::DataRate DataRateMake(std::int64_t bytes, std::int64_t nanoseconds) {
    return API::DataRate(API::DataSize(bytes), API::Duration(nanoseconds));
}

std::map<std::string, int>& deletions() {
    static std::map<std::string, int> counts;
    return counts;
}

// Counts the objects of T that Python frees or deletes, by the type's text.
template <class T>
void countDeletions() {
    PythonBinding::TypeRecord& record = PythonBinding::typeRecordOf<T>();
    record.deleter = [](void* address) {
        ++deletions()[PythonBinding::typeRecordOf<T>().cppName];
        delete static_cast<T*>(address);
    };
}

int DeletionsOf(const std::string& type) {
    auto found = deletions().find(type);
    return found == deletions().end() ? 0 : found->second;
}

}  // namespace ApiTest

namespace {

using namespace ApiTest;
using PythonBinding::Module;

const PythonBinding::BindingFile helpers(0, [](Module& module) { module.instanceMethodNew(); });

// After the binding files under test, so that their classes are declared.
const PythonBinding::BindingFile testTree(PythonBinding::TableOrder::TestOnly, [](Module& module) {
    module.cls<TestObject, API::AbstractObject>("TestObject")
        .staticMethod<"TestObject_RootGet", &TestObject::RootGet>()
        .method<"TestObject_ChildAdd", &TestObject::ChildAdd>()
        .method<"TestObject_ResultAdd", &TestObject::ResultAdd>()
        .method<"TestObject_ChildGet", &TestObject::ChildGet>()
        .method<"TestObject_ChildRemove", &TestObject::ChildRemove>()
        .method<"TestObject_ChildrenClear", &TestObject::ChildrenClear>()
        .method<"TestObject_ChildCount", &TestObject::ChildCount>()
        .method<"TestObject_RefreshCountGet", &TestObject::RefreshCountGet>()
        .method<"TestObject_RefreshFailureSet", &TestObject::RefreshFailureSet>();
    module.function<"ThrowError", &ThrowError>()
        .function<"DataRateMake", &DataRateMake>()
        .function<"DeletionsOf", &DeletionsOf>();

#define FLUMEN_COUNT_PUBLIC(Class, Base) countDeletions<API::Class>();
#define FLUMEN_IGNORE_PRIVATE(Class, Base)
    FLUMEN_API_EXCEPTIONS(FLUMEN_COUNT_PUBLIC, FLUMEN_IGNORE_PRIVATE)
#undef FLUMEN_IGNORE_PRIVATE
#undef FLUMEN_COUNT_PUBLIC
    countDeletions<API::Exception>();
    countDeletions<API::DataRate>();
});

}  // namespace

PyMODINIT_FUNC PyInit__flumen_apitest() { return PythonBinding::createModule("_flumen_apitest"); }
