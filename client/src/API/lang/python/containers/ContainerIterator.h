// `ContainerIterator`: the one iterator type of every container.
//
// An iterator holds a position in its container as an index, a strong
// reference to the container's Python object (so the container outlives it)
// and the container's change count as it was when the iterator was made.
// Before every read or step it checks that the container is still alive
// (ReferenceError otherwise) and unchanged (RuntimeError otherwise), and
// every read checks the index against the container's size, so no iterator
// ever reaches outside the storage.
//
// Two kinds:
// - bounded (`<Type>_iterator` and the map's key and value iterators): walk
//   forward from the first element to the end position taken when made; a
//   read at the end, or a step past either end, raises StopIteration;
// - unbounded (`begin`, `end`, `rbegin`, `rend`, `erase`, `insert`, `find`,
//   `lower_bound`, `upper_bound`): step freely, forward or (from `rbegin` and
//   `rend`) backward; a read outside the container raises StopIteration.
#pragma once

#include "ChangeTracking.h"
#include "runtime/BackReference.h"
#include "runtime/TypeRecord.h"

#include <cstdint>
#include <memory>

namespace PythonBinding {

class Module;

class ContainerIterator {
public:
    enum class Direction : int { Forward = 1, Backward = -1 };

    ContainerIterator(const ContainerIterator& other);
    ContainerIterator& operator=(const ContainerIterator&) = delete;
    virtual ~ContainerIterator();

    // A new iterator at the same position, with the same bounds and container.
    virtual ContainerIterator* clone() const = 0;

    // Each returns a new reference, or null with the Python error set.
    PyObject* value();     // the element at the position
    PyObject* next();      // the element at the position, then one step forward
    PyObject* previous();  // one step back, then the element at the new position

    // Moves `steps` positions forward or back; false with the error set
    // (StopIteration at a bound of a bounded iterator, where it then stands).
    bool move(bool forward, std::uint64_t steps);
    // n > 0: n steps forward; otherwise -n steps back.
    bool advance(std::int64_t n) {
        return n > 0 ? move(true, static_cast<std::uint64_t>(n)) : move(false, 0 - static_cast<std::uint64_t>(n));
    }

    // Whether distance and equality apply between the two (same container
    // type and direction); else the error of a bad iterator type is set.
    bool comparableWith(const ContainerIterator& other) const;
    // Steps from this iterator to `other`; false with OverflowError set when
    // the count does not fit.
    bool distanceTo(const ContainerIterator& other, std::int64_t& steps) const;
    bool samePosition(const ContainerIterator& other) const { return index_ == other.index_; }

    // The container, alive and unchanged since the iterator was made; null
    // with the error set otherwise.
    void* container();
    // The container's record, Python object and address as when made.
    TypeRecord& containerType() const { return *containerType_; }
    PyObject* containerObject() const { return containerObject_; }
    const void* containerAddress() const { return address_; }

    Direction direction() const { return direction_; }
    bool bounded() const { return bounded_; }
    // The element index the iterator stands at (may lie outside the container).
    std::int64_t index() const { return index_; }

    // The Python objects that share this native iterator without owning it.
    BackReference& backReference() { return backReference_; }

protected:
    // `containerObject`: the Python object of the container at `address` (a
    // new reference is taken). A bounded iterator walks 0..end.
    ContainerIterator(PyObject* containerObject, TypeRecord& containerType, void* address, std::int64_t index,
                      Direction direction, bool bounded, std::int64_t end);

    virtual std::size_t sizeOf(const void* container) const = 0;
    // The element at `index`, which lies within the container.
    virtual PyObject* read(const void* container, std::size_t index) const = 0;

private:
    bool readable(const void* container) const;

    PyObject* containerObject_;
    TypeRecord* containerType_;
    void* address_;
    std::shared_ptr<Containers::ChangeCount> changes_;
    std::uint64_t changesSeen_;
    std::int64_t index_;
    Direction direction_;
    bool bounded_;
    std::int64_t end_;  // bounded only; the first position is 0
    BackReference backReference_;
};

namespace Containers {

// An iterator over a container of type C; `Reader` reads one element:
// `static PyObject* read(const C&, std::size_t index)`.
template <class C, class Reader>
class IteratorOver final : public ContainerIterator {
public:
    IteratorOver(PyObject* containerObject, C& container, std::int64_t index, Direction direction, bool bounded)
        : ContainerIterator(containerObject, typeRecordOf<C>(), &container, index, direction, bounded,
                            static_cast<std::int64_t>(container.size())) {}

    ContainerIterator* clone() const override { return new IteratorOver(*this); }

protected:
    std::size_t sizeOf(const void* container) const override { return static_cast<const C*>(container)->size(); }
    PyObject* read(const void* container, std::size_t index) const override {
        return Reader::read(*static_cast<const C*>(container), index);
    }
};

// The Python object of a native iterator: owning for a new iterator, else
// borrowed, in which case it dies with the native iterator.
PyObject* wrapIterator(ContainerIterator* iterator, bool owns);

// Sets RuntimeError whose only argument is an owning object of the native
// invalid-argument error "bad iterator type".
void raiseBadIteratorType();

}  // namespace Containers

// Declares the class `ContainerIterator` and its entries.
void declareContainerIterator(Module& module);

}  // namespace PythonBinding
