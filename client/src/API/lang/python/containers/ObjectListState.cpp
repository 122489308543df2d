/*
 * Keeps, beside each native std::vector of element addresses, a record of Element values (address
 * and serial) so that an element handed to Python can later be found dead even when a new object
 * reuses its address. Reads go through `at`, which refreshes a record slot whenever the list's
 * address differs from the recorded one. Every change goes to the native list through `ops` first
 * and is then mirrored in the record. `make`, `destroy` and `adopt` create, drop or rebuild
 * records along with whole lists. `check` and `convert` turn Python arguments into list, index,
 * slice, element, sequence or iterator values according to their Arg kind.
 */
#include "ObjectListState.h"

#include "ContainerIterator.h"
#include "Elements.h"

#include <algorithm>

namespace PythonBinding::Containers {

namespace {

// The name by which errors refer to the element class: its Python class when registered.
std::string elementClassName(const TypeRecord& type) {
    // Preference order: the tp_name of the Python class registered for the type, then the declared
    // class name, then the C++ type text.
    if (type.clientData && type.clientData->cls) return reinterpret_cast<PyTypeObject*>(type.clientData->cls)->tp_name;
    if (type.classRecord) return type.classRecord->name;
    return type.cppName;
}

}  // namespace

// Index and Count rank as numbers and Source and Sequence as sequences; every other kind ranks as
// an object.
int ObjectLists::rankOf(Arg arg) {
    switch (arg) {
        case Arg::Index:
        case Arg::Count:
            return RankNumber;
        case Arg::Source:
        case Arg::Sequence:
            return RankSequence;
        default:
            return RankObject;
    }
}

// The initializers read earlier members, such as `table.ops` and `element` when building `text`,
// so they rely on the class declaring `table` first and `element` before `text`. For an element
// text "API::X", `text` becomes "std::vector< API::X * >".
ObjectList::ObjectList(const ObjectListTable& declaration)
    : table(declaration),
      ops(table.ops),
      listType(table.listType),
      elementType(table.elementType),
      element(demangle(table.element.name())),
      text("std::vector< " + element + " * >") {}

// Most kinds append a member or qualifier to `text`; for example, Index gives "std::vector< API::X
// * >::difference_type". Slice and Sequence spell their whole text instead.
std::string ObjectList::argumentText(Arg arg) const {
    switch (arg) {
        case Arg::List:
        case Arg::Disown:
            return text + " *";
        case Arg::ConstList:
            return text + " const *";
        case Arg::Index:
            return text + "::difference_type";
        case Arg::Count:
            return text + "::size_type";
        case Arg::Slice:
            return "PySliceObject *";
        case Arg::Value:
            return text + "::value_type";
        case Arg::Source:
            return text + " const &";
        case Arg::Sequence:
            return "std::vector< " + element + " *,std::allocator< " + element + " * > > const &";
        case Arg::Other:
            return text + " &";
        case Arg::Position:
            return text + "::iterator";
    }
    // Reached only for a value outside the enumerators.
    return {};
}

// ---- elements -----------------------------------------------------------------------

std::vector<ObjectList::Element>& ObjectList::recordOf(const void* vector) const {
    // operator[] creates an empty record for a list seen for the first time. The resize then pads
    // it with null Elements, or cuts it when native code shortened the list, so record indexes
    // always match list indexes.
    std::vector<Element>& record = records_[vector];
    std::size_t elements = size(vector);
    if (record.size() != elements) record.resize(elements);
    return record;
}

ObjectList::Element ObjectList::at(const void* vector, std::size_t index) const {
    void* address = ops.get(vector, index);
    Element& recorded = recordOf(vector)[index];
    // A slot is reset only when the address changed, for example a placeholder {null, 0} now
    // facing address p becomes {p, liveSerial(p)}. When the address is unchanged, the older serial
    // is kept, so a dead object replaced at the same address still fails isLive.
    if (recorded.address != address) recorded = {address, address ? ops.liveSerial(address) : 0};
    return recorded;
}

std::vector<ObjectList::Element> ObjectList::elementsOf(const void* vector) const {
    std::vector<Element> elements(size(vector));
    // Each element goes through `at`, so the record is brought up to date as the copy is taken.
    for (std::size_t index = 0; index < elements.size(); ++index) elements[index] = at(vector, index);
    return elements;
}

bool ObjectList::isLive(const Element& element) const {
    // A null element always counts as live. A non-null one needs a non-zero serial equal to the
    // serial now alive at its address, so a serial of 0 never passes.
    return !element.address || (element.serial != 0 && ops.liveSerial(element.address) == element.serial);
}

void ObjectList::raiseDead() const {
    PyErr_Format(PyExc_ReferenceError, "the %s object has been destroyed", elementClassName(elementType).c_str());
}

PyObject* ObjectList::toPython(const Element& element) const {
    if (!isLive(element)) {
        raiseDead();
        return nullptr;
    }
    // Only live elements reach the wrapper, which gets the recorded serial along with the address.
    return wrapBorrowed(element.address, elementType, element.serial);
}

// ---- changes ------------------------------------------------------------------------

// Each change is made to the list, then, once it succeeded, to its record.

void ObjectList::set(void* vector, std::size_t index, const Element& element) const {
    // The record is sized to the list before the native change, so `index` refers to the same slot
    // in both.
    std::vector<Element>& record = recordOf(vector);
    ops.set(vector, index, element.address);
    record[index] = element;
}

void ObjectList::insert(void* vector, std::size_t at, std::size_t count, const Element& element) const {
    std::vector<Element>& record = recordOf(vector);
    ops.insert(vector, at, count, element.address);
    // Inserts `count` copies of `element` at `at`, matching the native insert.
    record.insert(record.begin() + static_cast<std::ptrdiff_t>(at), count, element);
}

void ObjectList::erase(void* vector, std::size_t from, std::size_t to) const {
    std::vector<Element>& record = recordOf(vector);
    ops.erase(vector, from, to);
    // Drops the half-open range [from, to) from the record, as the native erase did from the list.
    record.erase(record.begin() + static_cast<std::ptrdiff_t>(from), record.begin() + static_cast<std::ptrdiff_t>(to));
}

void ObjectList::replace(void* vector, std::size_t from, std::size_t to, const std::vector<Element>& elements) const {
    // Requires from <= to. Example: from 2, to 5 (3 replaced) with 5 elements inserts 2 null
    // placeholders at 5 and then sets positions 2..6. With 1 element, it erases 3..5 and sets
    // position 2.
    std::size_t replaced = to - from;
    if (elements.size() > replaced) insert(vector, to, elements.size() - replaced, {});
    else if (elements.size() < replaced) erase(vector, from + elements.size(), to);
    for (std::size_t k = 0; k < elements.size(); ++k) set(vector, from + k, elements[k]);
}

void ObjectList::assign(void* vector, std::size_t count, const Element& element) const {
    std::vector<Element>& record = recordOf(vector);
    ops.assign(vector, count, element.address);
    record.assign(count, element);
}

void ObjectList::resize(void* vector, std::size_t count, const Element* element) const {
    std::vector<Element>& record = recordOf(vector);
    ops.resize(vector, count, element ? &element->address : nullptr);
    // Without `element`, both the list and the record grow with null entries.
    record.resize(count, element ? *element : Element{});
}

void ObjectList::swap(void* vector, void* other) const {
    std::vector<Element>& record = recordOf(vector);
    std::vector<Element>& otherRecord = recordOf(other);
    ops.swap(vector, other);
    // Swapping the records too keeps each record with the contents it describes.
    record.swap(otherRecord);
}

// ---- whole lists --------------------------------------------------------------------

void* ObjectList::make(std::size_t count, const Element& element) const {
    // If storing the record throws, the native list is destroyed before rethrowing, so no list is
    // left without a record. insert_or_assign overwrites any record left at a reused address.
    void* vector = ops.make(count, element.address);
    try {
        records_.insert_or_assign(vector, std::vector<Element>(count, element));
    } catch (...) {
        ops.destroy(vector);
        throw;
    }
    return vector;
}

void* ObjectList::make(const std::vector<Element>& elements) const {
    // The list starts empty and is filled through `replace`, so its record is built by the same
    // steps as any change. On failure, `destroy` also removes the record.
    void* vector = make(0, {});
    try {
        replace(vector, 0, 0, elements);
    } catch (...) {
        destroy(vector);
        throw;
    }
    return vector;
}

void ObjectList::destroy(void* vector) const {
    // The record is dropped and containerReleased runs while the native list still exists; the
    // list is freed last.
    records_.erase(vector);
    containerReleased(vector);
    ops.destroy(vector);
}

void ObjectList::adopt(const void* vector) const {
    std::vector<Element>& record = records_[vector];
    // Earlier serials are all discarded: the record is reset to nulls, and each `at` call fills a
    // slot with the object alive at that address now.
    record.assign(size(vector), {});
    for (std::size_t index = 0; index < record.size(); ++index) at(vector, index);
}

PyObject* ObjectList::newList(const std::vector<Element>& elements) const {
    void* vector = make(elements);
    // When wrapping fails, the fresh list is destroyed and null is returned with the error left
    // set.
    PyObject* object = wrapObject(vector, listType, true);
    if (!object) destroy(vector);
    return object;
}

// ---- arguments ----------------------------------------------------------------------

// An element of the element class (or of a class derived from it), or None
// for a null one: the object that the Python object was made for.
Status ObjectList::elementFromPython(PyObject* object, Element& element) const {
    Status status = convertPointer(object, elementType, element.address, &element.serial);
    // None yields Ok with a null address, which is returned at once as a null element.
    if (status != Status::Ok || !element.address) return status;
    if (!element.serial) element.serial = ops.liveSerial(element.address);  // a type that tells no serials
    // A dead object gives ReferenceError and Status::Raised.
    if (!isLive(element)) {
        raiseDead();
        return Status::Raised;
    }
    return status;
}

// A dead object matches: the form is chosen and its conversion raises ReferenceError.
bool ObjectList::elementMatches(PyObject* object) const {
    Element unused;
    Status status = elementFromPython(object, unused);
    // Checks must leave no error, so a raised error is cleared while still counting as a match.
    if (status == Status::Raised) PyErr_Clear();
    return status == Status::Ok || status == Status::Raised;
}

// The list object that `object` stands for, dead ones included (then
// Status::Raised with ReferenceError set); `held`, for an argument of an
// entry, keeps its pointer object.
Status ObjectList::listOf(PyObject* object, void*& vector, HeldPointer* held) const {
    Status status = convertArgument(object, listType, vector, held);
    // None converts to a null list with Ok but is reported as WrongType here. Callers that accept
    // None test for it before calling.
    if (status == Status::Ok && !vector) return Status::WrongType;  // None
    return status;
}

bool ObjectList::isListObject(PyObject* object) const {
    void* unused = nullptr;
    Status status = listOf(object, unused);
    // A dead list object still matches, with its error cleared, so its form is chosen and
    // conversion then raises.
    if (status == Status::Raised) PyErr_Clear();
    return status == Status::Ok || status == Status::Raised;
}

bool ObjectList::matchesSequence(PyObject* object) const {
    // The lambda captures nothing, and the list comes back through the context pointer passed as
    // `this`.
    auto matches = [](const void* list, PyObject* item) {
        return static_cast<const ObjectList*>(list)->elementMatches(item);
    };
    bool matched = sequenceMatches(object, matches, this);
    // Clears any error that sequenceMatches left behind, so the check keeps its promise of leaving
    // no error.
    if (PyErr_Occurred()) PyErr_Clear();
    return matched;
}

Status ObjectList::sequenceFromPython(PyObject* object, std::vector<Element>& out) const {
    // Adapts readSequence: `reserve` takes a size hint, and `take` converts one item, appending
    // only items that convert with Ok and passing every status back.
    struct Reader final : SequenceReader {
        Reader(const ObjectList& of, std::vector<Element>& into) : list(of), out(into) {}
        void reserve(std::size_t count) override { out.reserve(count); }
        Status take(PyObject* item) override {
            Element element;
            Status status = list.elementFromPython(item, element);
            if (status == Status::Ok) out.push_back(element);
            return status;
        }
        const ObjectList& list;
        std::vector<Element>& out;
    };
    // Cleared first so that output from an earlier attempt never mixes in.
    out.clear();
    Reader reader(*this, out);
    return readSequence(object, reader);
}

// A forward iterator over a list of this type.
Status ObjectList::positionOf(PyObject* object, ContainerIterator*& iterator, HeldPointer* held) const {
    Status status = iteratorOf(object, iterator, held);
    // WrongType when there is no iterator, when it runs over another container type (TypeRecords
    // compared by address), or when it runs backward.
    if (status == Status::Ok && (!iterator || &iterator->containerType() != &listType ||
                                 iterator->direction() != ContainerIterator::Direction::Forward)) {
        return Status::WrongType;
    }
    return status;
}

bool ObjectList::check(Arg arg, PyObject* object) const {
    // A Raised status is always cleared. It counts as a match only when `raisedPasses` is set,
    // which only Position uses, so for Index and Count an integer that raises fails the check.
    auto passes = [](Status status, bool raisedPasses) {
        if (status == Status::Raised) PyErr_Clear();
        return status == Status::Ok || (raisedPasses && status == Status::Raised);
    };
    switch (arg) {
        case Arg::List:
        case Arg::ConstList:
        case Arg::Source:
        case Arg::Sequence:
            // None passes, and so does a plain object that converts as a
            // sequence: the form is chosen and its conversion raises.
            return object == Py_None || isListObject(object) || matchesSequence(object);
        case Arg::Index: {
            long long unused = 0;
            return passes(intFromPython(object, unused), false);
        }
        case Arg::Count: {
            unsigned long long unused = 0;
            return passes(unsignedFromPython(object, unused), false);
        }
        case Arg::Slice:
            // Any slice object passes; its bounds are read only in `convert`.
            return PySlice_Check(object);
        case Arg::Value:
            return elementMatches(object);
        case Arg::Other:
        case Arg::Disown:
            // Unlike Source, these kinds accept no plain sequence, only None or a list object.
            return object == Py_None || isListObject(object);
        case Arg::Position: {
            ContainerIterator* unused = nullptr;
            return passes(positionOf(object, unused), true);
        }
    }
    return false;
}

Status ObjectList::convert(Arg arg, PyObject* object, Arguments& arguments) const {
    switch (arg) {
        case Arg::List:
        case Arg::ConstList:
            // The Python object is stored even when its conversion then fails.
            arguments.listObject = object;
            // Each list or iterator takes the next held slot; `held.at` throws past the third.
            return listOf(object, arguments.list, &arguments.nextHeld());
        case Arg::Index: {
            long long value = 0;
            Status status = intFromPython(object, value);
            // The value is stored and counted whatever the status is.
            arguments.indexes[arguments.indexCount++] = value;
            return status;
        }
        case Arg::Count: {
            unsigned long long value = 0;
            Status status = unsignedFromPython(object, value);
            arguments.count = value;
            return status;
        }
        case Arg::Slice:
            if (!PySlice_Check(object)) return Status::WrongType;
            // A false result from readSlice becomes Raised.
            return readSlice(object, arguments.slice) ? Status::Ok : Status::Raised;
        case Arg::Value:
            return elementFromPython(object, arguments.value);
        case Arg::Source:
        case Arg::Sequence: {
            if (object == Py_None) return Status::NullReference;
            void* direct = nullptr;
            Status status = listOf(object, direct);
            // A list object's elements are copied through `at`, so they carry refreshed serials.
            // Any status other than WrongType, including Raised for a dead list, is returned as it
            // is.
            if (status == Status::Ok) arguments.source = elementsOf(direct);
            if (status != Status::WrongType) return status;
            // Only a non-list object falls through here to be read as a sequence of elements.
            return sequenceFromPython(object, arguments.source);
        }
        case Arg::Other:
            if (object == Py_None) return Status::NullReference;
            return listOf(object, arguments.other, &arguments.nextHeld());
        case Arg::Position:
            return positionOf(object, arguments.positions[arguments.positionCount++], &arguments.nextHeld());
        case Arg::Disown:
            // Disown stores its list in `arguments.list`, like List, but takes no held slot.
            return takeOwnership(object, listType, arguments.list);
    }
    // Reached only for a value outside the enumerators.
    return Status::WrongType;
}

}  // namespace PythonBinding::Containers
