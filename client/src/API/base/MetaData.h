// A node of the description tree: a name, a parent, the children that
// registered with it and named attributes whose text is read on demand: those
// of the node's class, shared by all its objects, and those registered on the
// node itself.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace API {

class AbstractObject;
class AttributeTable;

class MetaData {
public:
    // Selects `ToStringImpl` by the value's type.
    template <class T>
    struct Identity {};

    using AttributeGetter = std::function<std::string()>;
    using AttributeGetters = std::map<std::string, AttributeGetter>;

    // Registers with `parent` (when not null) as its last child.
    MetaData(MetaData* parent, std::string name);
    MetaData(const MetaData&) = delete;
    MetaData& operator=(const MetaData&) = delete;
    // Leaves the parent's children. Children still registered lose their
    // parent link, so none of them can reach this node afterwards.
    virtual ~MetaData();

    // Throws std::runtime_error("RegisterChild: object already registered.")
    // when `child` is already a child.
    void RegisterChild(MetaData* child);
    // Removes the first occurrence; nothing when absent.
    void UnregisterChild(MetaData* child);

    // Registers an attribute of this object alone: one of the same name, of
    // the object or of its class, is replaced.
    void RegisterAttributeImpl(const std::string& name, AttributeGetter getter);
    // Registers a member getter of class C; the attribute's text is the
    // value's `ToStringImpl`. The getter converts this node to C (checked,
    // std::bad_cast) each time it runs.
    template <class T, class C>
    void RegisterAttribute(const std::string& name, T (C::*getter)() const) {
        RegisterAttributeImpl(name, [this, getter]() -> std::string {
            const C& object = dynamic_cast<const C&>(*this);
            return ToStringImpl((object.*getter)(), Identity<std::remove_cvref_t<T>>{});
        });
    }
    template <class T, class C>
    void RegisterAttribute(const std::string& name, T (C::*getter)()) {
        RegisterAttributeImpl(name, [this, getter]() -> std::string {
            C& object = dynamic_cast<C&>(*this);
            return ToStringImpl((object.*getter)(), Identity<std::remove_cvref_t<T>>{});
        });
    }
    // Removes the attribute from this object, also one of its class; the
    // number of removed entries (0 or 1).
    std::size_t UnregisterAttribute(const std::string& name);

    MetaData* GetMetaDataParent() { return parent_; }
    const MetaData* GetMetaDataParent() const { return parent_; }
    // This node as an API object, or null: a virtual call instead of a
    // dynamic_cast, for walks up the tree that run once per result.
    virtual AbstractObject* AsAbstractObject() { return nullptr; }
    virtual const AbstractObject* AsAbstractObject() const { return nullptr; }
    const std::vector<MetaData*>& GetMetaDataChildren() const { return children_; }
    const std::string& GetMetaDataName() const { return *name_; }
    // The attributes by name: those of the object's class and those
    // registered on the object itself.
    AttributeGetters GetAttributeGetters() const;
    // Calls `visit(name, getter)` for each attribute, in name order.
    void VisitAttributes(const std::function<void(const std::string&, const AttributeGetter&)>& visit) const;

    // The text of an attribute value: what the value's stream output writes.
    template <class T>
    static std::string ToStringImpl(const T& value, Identity<T>) {
        std::ostringstream os;
        os << value;
        return os.str();
    }
    // A sequence: the elements' texts joined by ", ".
    template <class T, class A>
    static std::string ToStringImpl(const std::vector<T, A>& values, Identity<std::vector<T, A>>) {
        std::string text;
        bool first = true;
        for (const auto& value : values) {
            if (!first) text += ", ";
            first = false;
            text += ToStringImpl(static_cast<const T&>(value), Identity<T>{});
        }
        return text;
    }

    // The descendants of class T, depth first in child order: a child of class
    // T is taken when `accept` is empty or accepts it, and is not searched
    // further; any other child is searched.
    template <class T>
    std::vector<T*> GetChildrenByType(const std::function<bool(const T&)>& accept = {}) const {
        std::vector<T*> found;
        CollectChildrenByType(accept, found);
        return found;
    }

    // The attributes that every object of the class has (AttributeTable.h);
    // none here.
    virtual const AttributeTable& ClassAttributes() const;

private:
    // What the object registered itself; an entry without a getter is an
    // attribute of its class that the object removed.
    using OwnAttributes = std::map<std::string, std::optional<AttributeGetter>>;

    template <class T>
    void CollectChildrenByType(const std::function<bool(const T&)>& accept, std::vector<T*>& found) const {
        for (MetaData* child : children_) {
            if (T* match = dynamic_cast<T*>(child)) {
                if (!accept || accept(*match)) found.push_back(match);
            } else {
                child->CollectChildrenByType(accept, found);
            }
        }
    }

    MetaData* parent_;
    std::vector<MetaData*> children_;
    // Kept once per distinct text for the whole process: names are class
    // names, a few dozen texts, shared by every object of the class.
    const std::string* name_;
    // Null until the object registers or removes an attribute itself.
    std::unique_ptr<OwnAttributes> ownAttributes_;
};

}  // namespace API
