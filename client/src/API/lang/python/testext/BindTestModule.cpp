// `_flumen_bindtest`: small native classes bound with the binding runtime, so
// that tests can exercise every conversion, overload, ownership and
// exception rule without the API.
#include "runtime/Binding.h"

#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace BindTest {

using PythonBinding::BackReference;

// Counts the live objects of a type, so tests can see what Python frees.
template <class T>
struct Counted {
    // One counter per T. Because each class derives from Counted<itself>, every construction and
    // copy adds one and every destruction subtracts one.
    static inline int alive = 0;
    Counted() { ++alive; }
    // Copies count too, so passing or returning by value shows up as extra live objects until
    // those copies are destroyed.
    Counted(const Counted&) { ++alive; }
    ~Counted() { --alive; }
};

// Fixed values 0 to 2.
enum class Color { Red = 0, Green = 1, Blue = 2 };

// Private base: the explicit constructor still runs Counted's default constructor, so every Amount
// is counted.
class Amount : Counted<Amount> {
public:
    explicit Amount(std::int64_t bytes) : bytes_(bytes) {}
    std::int64_t BytesGet() const { return bytes_; }

private:
    std::int64_t bytes_;
};

// All derived errors share Counted<TestError>, so ErrorsAlive counts every live TestDomainError,
// TestConfigError, TestPrivateError and TestUnregisteredError as well.
class TestError : public std::runtime_error, Counted<TestError> {
public:
    TestError(const std::string& message, const std::string& info) : std::runtime_error(message), info_(info) {}
    std::string getInfo() const { return info_; }
    // Returns the message given to runtime_error, which can differ from info, e.g. "Domain error:
    // far away" against "far away".
    std::string getMessage() const { return what(); }

private:
    std::string info_;
};

class TestDomainError : public TestError {
public:
    TestDomainError() : TestError("Domain error", "") {}
    // info "x" gives the message "Domain error: x" and the info "x"; the default constructor gives
    // "Domain error" with an empty info.
    explicit TestDomainError(const std::string& info) : TestError("Domain error: " + info, info) {}
};

class TestConfigError : public TestDomainError {
public:
    TestConfigError() = default;
    explicit TestConfigError(const std::string& info) : TestDomainError(info) {}

protected:
    // The int only selects this overload; the result has the message "Domain error: private" and
    // the info "private".
    TestConfigError(const std::string&, int) : TestDomainError("private") {}
};

// A class the binding does not know: caught by its nearest translated base.
class TestPrivateError : public TestConfigError {
public:
    // Reaches the protected constructor of TestConfigError, which outside code cannot call.
    TestPrivateError() : TestConfigError("", 0) {}
};

// Translated, but no Python class is ever registered for it.
class TestUnregisteredError : public TestError {
public:
    TestUnregisteredError() : TestError("unregistered", "") {}
};

// Makes Widget sit at a non-zero offset inside Gadget, so conversions to the
// base must adjust the address.
class Mixin {
public:
    // The virtual destructor gives Mixin a vtable pointer, so it takes space ahead of the class
    // that follows it in a base list.
    virtual ~Mixin() = default;
    std::int64_t mixin = 7;
};

class Widget : Counted<Widget> {
public:
    // Lets a Gadget be destroyed through a Widget pointer.
    virtual ~Widget() = default;

    void IntSet(int value) { int_ = value; }
    int IntGet() const { return int_; }
    void Int64Set(std::int64_t value) { int64_ = value; }
    std::int64_t Int64Get() const { return int64_; }
    void U32Set(std::uint32_t value) { u32_ = value; }
    std::uint32_t U32Get() const { return u32_; }
    void SizeSet(std::size_t value) { size_ = value; }
    std::size_t SizeGet() const { return size_; }
    void BoolSet(bool value) { bool_ = value; }
    bool BoolGet() const { return bool_; }
    void ColorSet(Color value) { color_ = value; }
    Color ColorGet() const { return color_; }
    void RatioSet(double value) { ratio_ = value; }
    double RatioGet() const { return ratio_; }
    void NameSet(const std::string& value) { name_ = value; }
    const std::string& NameGet() const { return name_; }
    void LabelSet(std::string value) { label_ = std::move(value); }
    std::string LabelGet() const { return label_; }
    // A null argument stores no string, so TextGet returns null; an empty text stays distinct from
    // null.
    void TextSet(const char* value) { text_ = value ? std::make_unique<std::string>(value) : nullptr; }
    const char* TextGet() const { return text_ ? text_->c_str() : nullptr; }
    std::string BytesGet() const { return "caf\xc3\xa9 \xff"; }
    // count_ is never written, so this always returns 12345.
    std::int64_t CountGet() const { return count_; }

    Widget* Self() { return this; }
    Widget* Null() { return nullptr; }
    Widget& Ref() { return *this; }
    // Three entries: this object twice, with a null in the middle.
    std::vector<Widget*> Family() { return {this, nullptr, this}; }

    // Accepts null and returns "none"; for another widget holding 5, it returns "widget 5".
    std::string Describe(const Widget* other) const {
        return other ? "widget " + std::to_string(other->IntGet()) : "none";
    }
    std::string Compare(const Widget& other) const { return other.IntGet() == int_ ? "same" : "different"; }

    // Returns a new Amount by value, raising AmountsAlive while Python holds it.
    Amount AmountGet() const { return Amount(int64_); }
    void AmountSet(Amount amount) { int64_ = amount.BytesGet(); }

    // Three overloads that differ only by parameter type; their results name the chosen form, e.g.
    // Configure(3) gives "number 3".
    std::string Configure(const std::string& text) { return "text " + text; }
    std::string Configure(int number) { return "number " + std::to_string(number); }
    std::string Configure(const Widget& other) { return "widget " + std::to_string(other.IntGet()); }

    // ("h", 80, 5) gives "h:80/5".
    std::string Connect(const std::string& host, int port, std::int64_t timeout) {
        return host + ":" + std::to_string(port) + "/" + std::to_string(timeout);
    }

    std::string Greet(const std::string& who) const { return "hello " + who; }
    // Static and overloaded by parameter type, like Configure.
    static std::string Kind(int number) { return "kind " + std::to_string(number); }
    static std::string Kind(const std::string& name) { return "kind " + name; }

    // 0 to 2 and the default throw TestError classes whose messages differ; 1 throws a class that
    // is not bound; 3 throws a standard exception; 4 throws an int; 5 throws a translated class
    // that has no Python class.
    void Fail(int kind) {
        switch (kind) {
            case 0: throw TestConfigError("bad value");
            case 1: throw TestPrivateError();
            case 2: throw TestDomainError("far away");
            case 3: throw std::out_of_range("too far");
            case 4: throw 42;
            case 5: throw TestUnregisteredError();
            default: throw TestError("plain", "base");
        }
    }

private:
    int int_ = 0;
    std::int64_t int64_ = 0;
    std::uint32_t u32_ = 0;
    std::size_t size_ = 0;
    bool bool_ = false;
    Color color_ = Color::Red;
    double ratio_ = 0.5;
    std::string name_;
    std::string label_;
    std::unique_ptr<std::string> text_;
    std::int64_t count_ = 12345;
};

class Gadget : public Mixin, public Widget {
public:
    std::string GadgetOnly() const { return "gadget"; }
};

// Empty and unrelated to every other class here.
class Other {};

// An object that its owner destroys while Python may still hold it.
class Node {
public:
    explicit Node(std::string name) : name_(std::move(name)) {}
    virtual ~Node() = default;  // the back reference then marks Python's objects dead
    const std::string& NameGet() const { return name_; }
    // False until backReferenceOf has created a back reference, and false after that when no
    // Python objects are reported.
    bool HasPythonObjects() const { return backReference_ && backReference_->HasPythonObjects(); }

    // Public, so backReferenceOf can create it from outside the class.
    std::unique_ptr<BackReference> backReference_;

private:
    std::string name_;
};

class Leaf : public Mixin, public Node {
public:
    using Node::Node;
};

// Creates the back reference on first request and returns the same one after that.
BackReference& backReferenceOf(Node& node) {
    if (!node.backReference_) node.backReference_ = std::make_unique<BackReference>();
    return *node.backReference_;
}

class Tree {
public:
    static Tree* InstanceGet() {
        static Tree tree;
        return &tree;
    }
    // Tree owns every node, so returned pointers stay valid only until NodeRemove removes that
    // node.
    Node* NodeAdd(const std::string& name) { return add(std::make_unique<Node>(name)); }
    Leaf* LeafAdd(const std::string& name) {
        auto leaf = std::make_unique<Leaf>(name);
        // The raw pointer is taken before the move, because add returns it only as a Node pointer.
        Leaf* raw = leaf.get();
        add(std::move(leaf));
        return raw;
    }
    // First node with that name, or null.
    Node* NodeGet(const std::string& name) {
        for (auto& node : nodes_) {
            if (node->NameGet() == name) return node.get();
        }
        return nullptr;
    }
    void NodeRemove(Node& node) {
        // Erasing the unique_ptr destroys the node and its back reference.
        std::erase_if(nodes_, [&node](const std::unique_ptr<Node>& held) { return held.get() == &node; });
    }
    std::size_t NodeCount() const { return nodes_.size(); }
    // Asked by name, so that asking holds no Python object of the node.
    bool PythonObjectsOf(const std::string& name) {
        Node* node = NodeGet(name);
        return node && node->HasPythonObjects();
    }

private:
    Node* add(std::unique_ptr<Node> node) {
        nodes_.push_back(std::move(node));
        return nodes_.back().get();
    }
    std::vector<std::unique_ptr<Node>> nodes_;
};

// An object that tells by serial number which object lives at its address,
// and has no back reference: its Python objects learn that it died (or that
// another object took its place) when they are used.
class Ticket {
public:
    // Serials start at 1 and only grow, so a LiveSerial of 0 means no ticket lives at that
    // address.
    explicit Ticket(std::string name) : name_(std::move(name)), serial_(++lastSerial) { live()[this] = serial_; }
    ~Ticket() { live().erase(this); }
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;
    const std::string& NameGet() const { return name_; }
    // Compares names only, not addresses or serials.
    bool SameName(const Ticket& other) const { return other.name_ == name_; }

    // The serial of the ticket now at this address; Issue gives serial 1 at address p, and Replace
    // then makes serial 2 at p, so LiveSerial(p) changes from 1 to 2.
    static std::uint64_t LiveSerial(const Ticket* ticket) {
        auto found = live().find(ticket);
        return found == live().end() ? 0 : found->second;
    }

private:
    static std::map<const Ticket*, std::uint64_t>& live() {
        static auto* all = new std::map<const Ticket*, std::uint64_t>;  // tickets may die late at exit
        return *all;
    }
    static inline std::uint64_t lastSerial = 0;
    std::string name_;
    std::uint64_t serial_;
};

class Desk {
public:
    static Desk* InstanceGet() {
        static Desk desk;
        return &desk;
    }
    // The desk keeps every ticket it issues and never releases one before it is destroyed.
    Ticket* Issue(const std::string& name) { return tickets_.emplace_back(std::make_unique<Ticket>(name)).get(); }
    // Destroys the ticket and makes another one at its address.
    Ticket* Replace(Ticket& ticket, const std::string& name) {
        // The storage is still owned by the unique_ptr in tickets_, which later destroys the new
        // ticket in its place.
        ticket.~Ticket();
        return new (&ticket) Ticket(name);
    }

private:
    std::vector<std::unique_ptr<Ticket>> tickets_;
};

std::string Echo(const std::string& text) { return text; }
// times of zero or less gives an empty string; ("ab", 3) gives "ababab".
std::string Repeat(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) result += text;
    return result;
}
// A free function bound as a method: its first parameter is the object.
std::string Summary(const Widget& widget) { return "widget " + std::to_string(widget.IntGet()); }
std::string Demangle(const char* name) { return PythonBinding::demangle(name); }
// Each counter reads the matching Counted static.
int WidgetsAlive() { return Counted<Widget>::alive; }
int AmountsAlive() { return Counted<Amount>::alive; }
int ErrorsAlive() { return Counted<TestError>::alive; }

}  // namespace BindTest

namespace {

using namespace BindTest;
using PythonBinding::Ctor;
using PythonBinding::Defaults;
using PythonBinding::Form;
using PythonBinding::Module;
using PythonBinding::Texts;

// Passed as the documentation of Widget_CountGet below.
constexpr const char* countDoc = "\n\nReturns the count.\n\n:rtype: int\n\n\n";

const PythonBinding::BindingFile bindtest(0, [](Module& module) {
    module.instanceMethodNew();
    // The getter builds a new Python int 7 on each call.
    module.constant("BindTest_Answer", 42).variable("LIMIT", [] { return PyLong_FromLong(7); });
    // TestError and TestPrivateError are not in this list, while TestUnregisteredError is,
    // although it gets no class below.
    module.translateExceptions<TestUnregisteredError, TestConfigError, TestDomainError>();

    module.cls<Amount>("Amount")
        .constructor<"new_Amount", std::int64_t>()
        .destructor<"delete_Amount">()
        .method<"Amount_BytesGet", &Amount::BytesGet>();

    // Connect is bound with three forms: all arguments given, the timeout defaulted, or both port
    // and timeout defaulted.
    module.cls<Widget>("Widget")
        .constructor<"new_Widget">()
        .destructor<"delete_Widget">()
        .method<"Widget_IntSet", &Widget::IntSet>()
        .method<"Widget_IntGet", &Widget::IntGet>()
        .method<"Widget_Int64Set", &Widget::Int64Set, Texts<"", "std::int64_t">>()
        .method<"Widget_Int64Get", &Widget::Int64Get>()
        .method<"Widget_U32Set", &Widget::U32Set>()
        .method<"Widget_U32Get", &Widget::U32Get>()
        .method<"Widget_SizeSet", &Widget::SizeSet>()
        .method<"Widget_SizeGet", &Widget::SizeGet>()
        .method<"Widget_BoolSet", &Widget::BoolSet>()
        .method<"Widget_BoolGet", &Widget::BoolGet>()
        .method<"Widget_ColorSet", &Widget::ColorSet>()
        .method<"Widget_ColorGet", &Widget::ColorGet>()
        .method<"Widget_RatioSet", &Widget::RatioSet>()
        .method<"Widget_RatioGet", &Widget::RatioGet>()
        .method<"Widget_NameSet", &Widget::NameSet>()
        .method<"Widget_NameGet", &Widget::NameGet>()
        .method<"Widget_LabelSet", &Widget::LabelSet>()
        .method<"Widget_LabelGet", &Widget::LabelGet>()
        .method<"Widget_TextSet", &Widget::TextSet>()
        .method<"Widget_TextGet", &Widget::TextGet>()
        .method<"Widget_BytesGet", &Widget::BytesGet>()
        .method<"Widget_CountGet", &Widget::CountGet>(countDoc)
        .method<"Widget_Self", &Widget::Self>()
        .method<"Widget_Null", &Widget::Null>()
        .method<"Widget_Ref", &Widget::Ref>()
        .method<"Widget_Family", &Widget::Family, PythonBinding::AsTuple>()
        .method<"Widget_Describe", &Widget::Describe>()
        .method<"Widget_Compare", &Widget::Compare>()
        .method<"Widget_AmountGet", &Widget::AmountGet>()
        .method<"Widget_AmountSet", &Widget::AmountSet>()
        .overloaded<"Widget_Configure",
                    Form<static_cast<std::string (Widget::*)(const std::string&)>(&Widget::Configure),
                         "BindTest::Widget::Configure">,
                    Form<static_cast<std::string (Widget::*)(int)>(&Widget::Configure), "BindTest::Widget::Configure">,
                    Form<static_cast<std::string (Widget::*)(const Widget&)>(&Widget::Configure),
                         "BindTest::Widget::Configure">>()
        .overloaded<"Widget_Connect", Form<&Widget::Connect, "BindTest::Widget::Connect">,
                    Form<&Widget::Connect, "BindTest::Widget::Connect", Defaults<10000000000LL>>,
                    Form<&Widget::Connect, "BindTest::Widget::Connect", Defaults<9002, 10000000000LL>>>()
        .overloaded<"Widget_Greet", Form<&Widget::Greet, "BindTest::Widget::Greet">,
                    Form<&Widget::Greet, "BindTest::Widget::Greet", Defaults<PythonBinding::FixedString("world")>>>()
        .staticOverloaded<"Widget_Kind",
                          Form<static_cast<std::string (*)(int)>(&Widget::Kind), "BindTest::Widget::Kind">,
                          Form<static_cast<std::string (*)(const std::string&)>(&Widget::Kind),
                               "BindTest::Widget::Kind">>()
        .method<"Widget_Summary", &Summary>()
        .method<"Widget_Fail", &Widget::Fail>()
        .property("number", "Widget_IntGet", "Widget_IntSet")
        .alias("count", "Widget_CountGet");

    // Gadget is bound as a subclass of Widget, whose subobject sits after Mixin.
    module.cls<Gadget, Widget>("Gadget")
        .constructor<"new_Gadget">()
        .destructor<"delete_Gadget">()
        .method<"Gadget_GadgetOnly", &Gadget::GadgetOnly>();

    // Only a constructor and a destructor, no methods.
    module.cls<Other>("Other").constructor<"new_Other">().destructor<"delete_Other">();

    // The back reference hook lets the binding reach a Node's back reference, creating it lazily.
    module.cls<Node>("Node")
        .backReference<&backReferenceOf>()
        .method<"Node_NameGet", &Node::NameGet>();
    // Leaf also has Mixin first, so its Node subobject is not at the start of the object.
    module.cls<Leaf, Node>("Leaf");
    module.cls<Tree>("Tree")
        .staticMethod<"Tree_InstanceGet", &Tree::InstanceGet>()
        .method<"Tree_NodeAdd", &Tree::NodeAdd>()
        .method<"Tree_LeafAdd", &Tree::LeafAdd>()
        .method<"Tree_NodeGet", &Tree::NodeGet>()
        .method<"Tree_NodeRemove", &Tree::NodeRemove>()
        .method<"Tree_NodeCount", &Tree::NodeCount>()
        .method<"Tree_PythonObjectsOf", &Tree::PythonObjectsOf>();

    // The binding can ask Ticket::LiveSerial for the serial at an address.
    module.cls<Ticket>("Ticket")
        .liveSerial<&Ticket::LiveSerial>()
        .method<"Ticket_NameGet", &Ticket::NameGet>()
        .method<"Ticket_SameName", &Ticket::SameName>();
    module.cls<Desk>("Desk")
        .staticMethod<"Desk_InstanceGet", &Desk::InstanceGet>()
        .method<"Desk_Issue", &Desk::Issue>()
        .method<"Desk_Replace", &Desk::Replace>();

    // No constructor is bound for TestError or TestDomainError; TestConfigError gets one below.
    module.cls<TestError>("TestError")
        .exception()
        .destructor<"delete_TestError">()
        .method<"TestError_getInfo", &TestError::getInfo>()
        .method<"TestError_getMessage", &TestError::getMessage>()
        .method<"TestError_what", &TestError::what>();
    module.cls<TestDomainError, TestError>("TestDomainError").exception().destructor<"delete_TestDomainError">();
    // Two constructor forms: no arguments, or one info string.
    module.cls<TestConfigError, TestDomainError>("TestConfigError")
        .exception()
        .overloadedConstructor<"new_TestConfigError",
                               Form<Ctor<TestConfigError>{}, "BindTest::TestConfigError::TestConfigError">,
                               Form<Ctor<TestConfigError, const std::string&>{},
                                    "BindTest::TestConfigError::TestConfigError">>()
        .destructor<"delete_TestConfigError">();

    // Repeat's second form supplies 2 as the default for times.
    module.function<"Echo", &Echo>()
        .overloadedFunction<"Repeat", Form<&Repeat, "BindTest::Repeat">, Form<&Repeat, "BindTest::Repeat", Defaults<2>>>()
        .function<"Demangle", &Demangle>()
        .function<"WidgetsAlive", &WidgetsAlive>()
        .function<"AmountsAlive", &AmountsAlive>()
        .function<"ErrorsAlive", &ErrorsAlive>();
});

}  // namespace

// CPython finds a module's init function by the name PyInit_ followed by the module name, so this
// name must stay in step with "_flumen_bindtest".
PyMODINIT_FUNC PyInit__flumen_bindtest() { return PythonBinding::createModule("_flumen_bindtest"); }
