// `_flumen_containertest`: the container types of `_flumen`, from the same
// binding files, plus what tests need to reach them and that the module
// offers no way to make yet: two lists with every optional entry, native
// operations that take and return containers as API operations do, and a
// small tree of API objects (items, results and frames) that tests can add
// and destroy.
#include "../TableOrder.h"
#include "containers/Containers.h"

#include "flumen/api/AbstractRefreshableResult.h"

#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace ContainerTest {

using Int64s = std::vector<std::int64_t>;
using Texts = std::vector<std::string>;
using Options = std::map<std::int64_t, std::string>;
using Range = std::pair<std::int64_t, std::int64_t>;
using Bytes = std::vector<std::uint8_t>;
using Objects = std::vector<API::AbstractObject*>;
using Results = std::vector<API::AbstractRefreshableResult*>;

// Operations over value containers, by value, reference and pointer.
class Store {
public:
    Int64s Int64sGet() const { return int64s_; }
    void Int64sSet(const Int64s& values) { int64s_ = values; }
    std::size_t Int64sCount(const Int64s* values) const { return values ? values->size() : 0; }
    std::size_t Int64sByValue(Int64s values) const { return values.size(); }
    // Changes the caller's list.
    void Int64sAppendTo(Int64s& values, std::int64_t value) const { values.push_back(value); }
    Texts TextsGet() const { return {"a", "caf\xc3\xa9", "\xff\xfe", std::string("n\0l", 3)}; }
    // Each text's bytes in hex, space-separated.
    std::string TextsHex(const Texts& texts) const {
        static const char digits[] = "0123456789abcdef";
        std::string hex;
        for (const std::string& text : texts) {
            if (!hex.empty()) hex += ' ';
            for (unsigned char byte : text) {
                hex += digits[byte >> 4];
                hex += digits[byte & 15];
            }
        }
        return hex;
    }
    Options OptionsGet() const { return {{3, "c"}, {1, "a"}}; }
    std::size_t OptionsCount(const Options& options) const { return options.size(); }
    Range RangeGet() const { return {10, 20}; }
    std::int64_t RangeWidth(const Range& range) const { return range.second - range.first; }

private:
    Int64s int64s_{1, 2, 3};
};

class Item : public API::AbstractObject {
public:
    using AbstractObject::AbstractObject;
    bool Initialize() override { return true; }
    bool Finalize() override { return true; }
};

class Outcome : public API::AbstractRefreshableResult {
public:
    using AbstractRefreshableResult::AbstractRefreshableResult;
    bool Initialize() override { return true; }
    bool Finalize() override { return true; }
};

// An API object whose bytes Python may view in place.
class Frame : public API::AbstractObject {
public:
    explicit Frame(const Bytes& bytes, API::AbstractObject* parent = nullptr)
        : AbstractObject(parent, "Frame"), bytes_(bytes) {}
    bool Initialize() override { return true; }
    bool Finalize() override { return true; }
    Bytes& BufferGet() { return bytes_; }
    std::size_t SizeGet() const { return bytes_.size(); }

private:
    Bytes bytes_;
};

// The root of the test objects; they live until a test removes them.
class Tree {
public:
    static Tree* InstanceGet() {
        static Tree tree;
        return &tree;
    }
    // The leak report at exit runs after the tree is gone.
    Tree() { API::LeakChecker::Instance(); }

    Item* ItemAdd(const std::string& name) { return add(std::make_unique<Item>(nullptr, name)); }
    API::AbstractRefreshableResult* OutcomeAdd(const std::string& name) {
        auto outcome = std::make_unique<Outcome>(nullptr, name);
        Outcome* raw = outcome.get();
        add(std::move(outcome));
        return raw;
    }
    Frame* FrameAdd(const Bytes& bytes) {
        auto frame = std::make_unique<Frame>(bytes);
        Frame* raw = frame.get();
        add(std::move(frame));
        return raw;
    }
    // Destroys the object.
    void Remove(API::AbstractObject& object) {
        std::erase_if(objects_, [&object](const auto& held) { return held.get() == &object; });
    }
    // Destroys the item and makes a new one, named `name`, at its address:
    // what an allocator may do to any object, made certain.
    Item* Replace(Item& item, const std::string& name) {
        Item* place = &item;
        place->~Item();
        return new (place) Item(nullptr, name);
    }
    void Clear() { objects_.clear(); }
    std::size_t Count() const { return objects_.size(); }

    Objects ObjectsGet() const {
        Objects all;
        for (const auto& object : objects_) all.push_back(object.get());
        return all;
    }
    // Appends every object to the caller's list.
    void ObjectsCollect(Objects& out) const {
        for (const auto& object : objects_) out.push_back(object.get());
    }
    // Refreshes each result; null entries are passed over.
    std::size_t ResultsRefresh(const Results& results) {
        ++calls_;
        std::size_t refreshed = 0;
        for (API::AbstractRefreshableResult* result : results) {
            if (!result) continue;
            result->Refresh();
            ++refreshed;
        }
        return refreshed;
    }
    // The names of the objects, "-" for a null one.
    std::string Names(const Objects& objects) {
        ++calls_;
        std::string names;
        for (const API::AbstractObject* object : objects) {
            if (!names.empty()) names += ',';
            names += object ? object->GetMetaDataName() : "-";
        }
        return names;
    }
    std::int64_t Calls() const { return calls_; }

private:
    template <class T>
    T* add(std::unique_ptr<T> object) {
        T* raw = object.get();
        objects_.push_back(std::move(object));
        return raw;
    }

    std::vector<std::unique_ptr<API::AbstractObject>> objects_;
    std::int64_t calls_ = 0;
};

std::string NameOf(const API::AbstractObject& object) { return object.GetMetaDataName(); }
std::size_t LiveInstances() { return API::LiveInstanceCount(); }

}  // namespace ContainerTest

namespace {

using namespace ContainerTest;
using namespace PythonBinding;
using PythonBinding::Containers::containerView;

const BindingFile containerTest(TableOrder::TestOnly, [](Module& module) {
    module.instanceMethodNew();
    module.cls<Store>("Store")
        .constructor<"new_Store">()
        .destructor<"delete_Store">()
        .method<"Store_Int64sGet", &Store::Int64sGet>()
        .method<"Store_Int64sSet", &Store::Int64sSet>()
        .method<"Store_Int64sCount", &Store::Int64sCount>()
        .method<"Store_Int64sByValue", &Store::Int64sByValue>()
        .method<"Store_Int64sAppendTo", &Store::Int64sAppendTo>()
        .method<"Store_TextsGet", &Store::TextsGet>()
        .method<"Store_TextsHex", &Store::TextsHex>()
        .method<"Store_OptionsGet", &Store::OptionsGet>()
        .method<"Store_OptionsCount", &Store::OptionsCount>()
        .method<"Store_RangeGet", &Store::RangeGet>()
        .method<"Store_RangeWidth", &Store::RangeWidth>();

    // Lists with every optional entry, over plain ints and over objects.
    Containers::declareSequence<"ShortList", std::vector<std::int16_t>, Containers::FullVector<>>(
        module, "std::vector< short >", "std::vector< short >");
    module.cls<Item, API::AbstractObject>("Item");
    Containers::objectList<"ItemList", Item, Containers::FullVector<Containers::docs::sizeDeprecated>>(module);

    module.cls<Frame, API::AbstractObject>("Frame")
        .constructor<"new_Frame", const Bytes&>()
        .destructor<"delete_Frame">()
        .method<"Frame_BufferGet", &containerView<&Frame::BufferGet>>()
        .method<"Frame_SizeGet", &Frame::SizeGet>();

    module.cls<Tree>("Tree")
        .staticMethod<"Tree_InstanceGet", &Tree::InstanceGet>()
        .method<"Tree_ItemAdd", &Tree::ItemAdd>()
        .method<"Tree_OutcomeAdd", &Tree::OutcomeAdd>()
        .method<"Tree_FrameAdd", &Tree::FrameAdd>()
        .method<"Tree_Remove", &Tree::Remove>()
        .method<"Tree_Replace", &Tree::Replace>()
        .method<"Tree_Clear", &Tree::Clear>()
        .method<"Tree_Count", &Tree::Count>()
        .method<"Tree_ObjectsGet", &Tree::ObjectsGet>()
        .method<"Tree_ObjectsCollect", &Tree::ObjectsCollect>()
        .method<"Tree_ResultsRefresh", &Tree::ResultsRefresh>()
        .method<"Tree_Names", &Tree::Names>()
        .method<"Tree_Calls", &Tree::Calls>();

    module.function<"NameOf", &NameOf>().function<"LiveInstances", &LiveInstances>();
});

}  // namespace

PyMODINIT_FUNC PyInit__flumen_containertest() { return PythonBinding::createModule("_flumen_containertest"); }
