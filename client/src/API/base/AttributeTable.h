// The description attributes that every object of a class has: one table per
// class, built once and shared by all its objects, where a registration per
// object would cost each object a getter per attribute.
//
// A class lists its attributes in a table of its own, starting from the table
// of its base class, and returns it from its override of
// `MetaData::ClassAttributes`:
//
//   const AttributeTable& TriggerBasicResultData::Attributes() {
//       static const AttributeTable table = [] {
//           AttributeTableOf<TriggerBasicResultData> table(CounterResultData::Attributes());
//           table.Add("Snapshot.Type", &TriggerBasicResultData::TypeGet);
//           table.Add("Counter", [](const TriggerBasicResultData& data) { return ...; });
//           return table;
//       }();
//       return table;
//   }
//
// A base that is no API object (a set of figures that several result classes
// share) may have a table of its own, which those classes add to theirs.
#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "flumen/api/MetaData.h"

namespace API {

class AttributeTable {
public:
    // The attribute's text, read from the object described.
    using Getter = std::function<std::string(const MetaData&)>;
    struct Entry {
        std::string name;
        Getter getter;
    };

    // In name order (byte-wise, as descriptions print them).
    const std::vector<Entry>& Entries() const { return entries_; }
    bool Contains(const std::string& name) const;

    // A name that is present gets the new getter, as a registration replaces.
    void Add(std::string name, Getter getter);
    // Every entry of `more`, in turn.
    void Add(const AttributeTable& more);

private:
    std::vector<Entry> entries_;
};

// The table of the objects of class C (or of a class that has C as a base).
template <class C>
class AttributeTableOf : public AttributeTable {
public:
    AttributeTableOf() = default;
    // Starts with the attributes of a base class.
    explicit AttributeTableOf(const AttributeTable& base) : AttributeTable(base) {}

    using AttributeTable::Add;
    // `text(object)` is the attribute's text.
    template <class Text>
        requires std::invocable<const Text&, const C&>
    void Add(std::string name, Text text) {
        AttributeTable::Add(std::move(name), [text = std::move(text)](const MetaData& object) -> std::string {
            return text(Cast(object));
        });
    }
    // A member getter of C or of a base of C; the text is the value's
    // `ToStringImpl`, as `MetaData::RegisterAttribute` makes it.
    template <class T, class B>
        requires std::is_base_of_v<B, C>
    void Add(std::string name, T (B::*getter)() const) {
        Add(std::move(name), [getter](const C& object) {
            return MetaData::ToStringImpl((object.*getter)(), MetaData::Identity<std::remove_cvref_t<T>>{});
        });
    }

private:
    // The table is read through the described object's ClassAttributes, so
    // the object is a C; a C that is no MetaData is another base of it.
    static const C& Cast(const MetaData& object) {
        if constexpr (std::is_base_of_v<MetaData, C>) return static_cast<const C&>(object);
        else return dynamic_cast<const C&>(object);
    }
};

}  // namespace API
