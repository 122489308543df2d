/*
 * Implements the native iterator behind every bound container and exposes it to Python as
 * ContainerIterator. Each native iterator keeps a strong reference to the container's Python
 * object, the container's address and a snapshot of a shared change count, and container()
 * rechecks all three before each read or step. move clamps bounded iterators at 0 or the end with
 * StopIteration, while unbounded ones only do overflow-checked arithmetic. The helpers below
 * return new iterators (copies, + and -) as owning objects. Stepping operations return further
 * non-owning wrappers of the same native iterator, linked so that the owning wrapper stays alive.
 */
#include "ContainerIterator.h"

#include "ContainerArguments.h"
#include "runtime/BackReferenceLinks.h"
#include "runtime/Binding.h"

#include <limits>
#include <stdexcept>

namespace PythonBinding {

// changesSeen_ snapshots the counter now; any later change to the container raises the shared
// count, and container() then refuses the iterator. The shared_ptr keeps the count readable even
// after the container is freed.
ContainerIterator::ContainerIterator(PyObject* containerObject, TypeRecord& containerType, void* address,
                                     std::int64_t index, Direction direction, bool bounded, std::int64_t end)
    : containerObject_(containerObject),
      containerType_(&containerType),
      address_(address),
      changes_(Containers::changeCountOf(address)),
      changesSeen_(changes_->changes),
      index_(index),
      direction_(direction),
      bounded_(bounded),
      end_(end) {
    // Keeps the container object alive as long as the iterator; the destructor releases this
    // reference.
    Py_INCREF(containerObject_);
}

// The copy reuses the snapshot instead of rereading it, so a clone of a stale iterator is stale
// too. backReference_ is not copied, so the copy starts with no non-owning Python objects.
ContainerIterator::ContainerIterator(const ContainerIterator& other)
    : containerObject_(other.containerObject_),
      containerType_(other.containerType_),
      address_(other.address_),
      changes_(other.changes_),
      changesSeen_(other.changesSeen_),
      index_(other.index_),
      direction_(other.direction_),
      bounded_(other.bounded_),
      end_(other.end_) {
    Py_INCREF(containerObject_);
}

ContainerIterator::~ContainerIterator() { Py_DECREF(containerObject_); }

void* ContainerIterator::container() {
    void* address = nullptr;
    // The address is derived again from the Python object. Raised means the conversion set its own
    // error.
    Status status = convertPointer(containerObject_, *containerType_, address);
    if (status == Status::Raised) return nullptr;  // the container was deleted: ReferenceError
    // A failed conversion, a different address, a released container or a moved count all count as
    // a change.
    if (status != Status::Ok || address != address_ || changes_->released || changes_->changes != changesSeen_) {
        PyErr_SetString(PyExc_RuntimeError, "the container was changed after the iterator was made");
        return nullptr;
    }
    return address;
}

bool ContainerIterator::readable(const void* container) const {
    // The live size is checked first, so negative or past-the-end indexes of unbounded iterators
    // fail here. A bounded iterator also stops at end_; with end_ 3, index 3 is unreadable.
    if (index_ < 0 || static_cast<std::uint64_t>(index_) >= sizeOf(container)) return false;
    return !bounded_ || index_ < end_;
}

PyObject* ContainerIterator::value() {
    void* items = container();
    if (!items) return nullptr;
    if (!readable(items)) {
        // StopIteration carries no value; it covers both a bounded end and an unbounded position
        // outside the container.
        PyErr_SetNone(PyExc_StopIteration);
        return nullptr;
    }
    return read(items, static_cast<std::size_t>(index_));
}

PyObject* ContainerIterator::next() {
    PyObject* element = value();
    // Steps only after a successful read. Direction's values are 1 and -1, so a Backward
    // iterator's next lowers the index.
    if (element) index_ += static_cast<int>(direction_);  // a readable index has room for one step
    return element;
}

PyObject* ContainerIterator::previous() {
    // A step back happens before the read. At index 0 a bounded iterator raises StopIteration and
    // stays at 0.
    if (!move(false, 1)) return nullptr;
    return value();
}

bool ContainerIterator::move(bool forward, std::uint64_t steps) {
    if (!container()) return false;
    if (bounded_) {
        // Bounded iterators count forward as upward. With end_ 5 and index 3, forward room is 2,
        // so 3 steps set index_ to 5 and raise StopIteration.
        std::uint64_t room = static_cast<std::uint64_t>(forward ? end_ - index_ : index_);
        if (steps > room) {
            index_ = forward ? end_ : 0;
            PyErr_SetNone(PyExc_StopIteration);
            return false;
        }
        index_ += forward ? static_cast<std::int64_t>(steps) : -static_cast<std::int64_t>(steps);
        return true;
    }
    // An unbounded position is only a number until it is read.
    bool upwards = forward == (direction_ == Direction::Forward);
    std::int64_t moved = 0;
    // Counts above INT64_MAX are rejected before the cast; the builtins catch any wrap of the sum
    // or difference.
    bool overflow = steps > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ||
                    (upwards ? __builtin_add_overflow(index_, static_cast<std::int64_t>(steps), &moved)
                             : __builtin_sub_overflow(index_, static_cast<std::int64_t>(steps), &moved));
    if (overflow) {
        PyErr_SetString(PyExc_OverflowError, "iterator position out of range");
        return false;
    }
    index_ = moved;
    return true;
}

bool ContainerIterator::comparableWith(const ContainerIterator& other) const {
    // Only the container type and the direction are compared, so iterators over two different
    // containers of one type pass.
    if (containerType_ == other.containerType_ && direction_ == other.direction_) return true;
    Containers::raiseBadIteratorType();
    return false;
}

bool ContainerIterator::distanceTo(const ContainerIterator& other, std::int64_t& steps) const {
    std::int64_t difference = 0;
    // The difference is other minus this in index units, negated for Backward iterators so it
    // counts steps in their direction. At index 5, a Backward iterator with other at 2 gives -3,
    // then 3. Negating INT64_MIN is also caught as overflow.
    bool overflow = __builtin_sub_overflow(other.index_, index_, &difference);
    if (!overflow && direction_ == Direction::Backward) overflow = __builtin_sub_overflow(0, difference, &difference);
    if (overflow) {
        PyErr_SetString(PyExc_OverflowError, "iterator distance out of range");
        return false;
    }
    steps = difference;
    return true;
}

namespace Containers {

PyObject* wrapIterator(ContainerIterator* iterator, bool owns) {
    return wrapObject(iterator, typeRecordOf<ContainerIterator>(), owns);
}

void raiseBadIteratorType() {
    // With nothrow, an allocation failure becomes a Python MemoryError instead of a C++ exception.
    auto* error = new (std::nothrow) std::invalid_argument("bad iterator type");
    if (!error) {
        PyErr_NoMemory();
        return;
    }
    // This lets the owning wrapper delete the std::invalid_argument when it dies.
    installDeleter<std::invalid_argument>();
    PyObject* object = wrapObject(error, typeRecordOf<std::invalid_argument>(), true);
    if (!object) {
        // No wrapper took the error, so it is freed here.
        delete error;
        return;
    }
    // PyErr_SetObject takes its own reference, so ours is dropped.
    PyErr_SetObject(PyExc_RuntimeError, object);
    Py_DECREF(object);
}

Status iteratorOf(PyObject* object, ContainerIterator*& iterator, HeldPointer* held) {
    void* address = nullptr;
    // The out-parameter is set even when the status is not Ok; callers must check the status
    // before using it.
    Status status = convertArgument(object, typeRecordOf<ContainerIterator>(), address, held);
    iterator = static_cast<ContainerIterator*>(address);
    return status;
}

}  // namespace Containers

namespace {

using Containers::IteratorObject;
using Containers::IteratorOperand;
using Containers::PythonValue;

// The accessor that the class registration uses to reach each iterator's list of non-owning
// objects.
BackReference& backReferenceOf(ContainerIterator& iterator) { return iterator.backReference(); }

// A new native iterator as an owning Python object.
PythonValue owned(ContainerIterator* iterator) {
    PyObject* object = Containers::wrapIterator(iterator, true);
    // Wrapping failed, so no object took ownership of the iterator.
    if (!object) delete iterator;
    return {object};
}

// The pointer object of `object` that carries `iterator` (borrowed), or null.
PointerObject* pointerObjectFor(PyObject* object, ContainerIterator* iterator) {
    PyObject* held = nullptr;
    if (!isPointerObject(object)) {
        // A proxy object reaches its pointer objects through this attribute; a lookup failure is
        // cleared and treated as not found.
        held = PyObject_GetAttr(object, thisName());
        if (!held) {
            PyErr_Clear();
            return nullptr;
        }
        object = held;
    }
    PointerObject* found = nullptr;
    // Walks the chain linked by next and matches both address and type record, since one address
    // can be wrapped under several types.
    for (PyObject* link = object; link && isPointerObject(link); link = reinterpret_cast<PointerObject*>(link)->next) {
        auto* pointer = reinterpret_cast<PointerObject*>(link);
        if (pointer->address == iterator && pointer->type == &typeRecordOf<ContainerIterator>()) {
            found = pointer;
            break;
        }
    }
    Py_XDECREF(held);  // the proxy still holds its pointer objects
    return found;
}

// The pointer object that owns the native iterator of `self`: its own, or
// the one its own keeps alive.
PointerObject* ownerOf(IteratorObject self) {
    // The owner is self's own pointer if it owns. Otherwise it is the owning pointer reached
    // through next for the same iterator, the shape that borrowed and moveInPlace build. Anything
    // else gives null.
    PointerObject* pointer = self.pointer;
    if (!pointer || pointer->owns) return pointer;
    PyObject* next = pointer->next;
    if (!next || !isPointerObject(next)) return nullptr;
    auto* keeper = reinterpret_cast<PointerObject*>(next);
    return keeper->owns && keeper->address == self.iterator ? keeper : nullptr;
}

// The same native iterator as a further, non-owning Python object; it keeps
// the owning object alive, and dies with the native iterator if that is
// deleted explicitly.
PythonValue borrowed(IteratorObject self) {
    PyObject* result = Containers::wrapIterator(self.iterator, false);
    PointerObject* owner = result ? ownerOf(self) : nullptr;
    PointerObject* fresh = owner ? pointerObjectFor(result, self.iterator) : nullptr;
    // A new wrapper with no next is linked to the owner by a strong reference, so the owning
    // object outlives it. Without an owner the result is returned unlinked.
    if (fresh && !fresh->next) fresh->next = Py_NewRef(reinterpret_cast<PyObject*>(owner));
    return {result};
}

PythonValue valueAt(ContainerIterator* iterator) { return {iterator->value()}; }
PythonValue nextValue(ContainerIterator* iterator) { return {iterator->next()}; }
PythonValue previousValue(ContainerIterator* iterator) { return {iterator->previous()}; }

PythonValue increment(IteratorObject self, std::size_t steps) {
    // The move happens in place; the result is another Python object for the same native iterator.
    if (!self.iterator->move(true, steps)) return Containers::failed();
    return borrowed(self);
}

PythonValue decrement(IteratorObject self, std::size_t steps) {
    if (!self.iterator->move(false, steps)) return Containers::failed();
    return borrowed(self);
}

PythonValue advanceBy(IteratorObject self, std::int64_t steps) {
    if (!self.iterator->advance(steps)) return Containers::failed();
    return borrowed(self);
}

// `+=` and `-=`: the result takes over the ownership of the argument object,
// which goes on as a non-owning object that keeps the result alive.
PythonValue moveInPlace(IteratorObject self, bool forward, std::uint64_t steps) {
    // Ownership stays as it was when the move fails.
    if (!self.iterator->move(forward, steps)) return Containers::failed();
    PointerObject* pointer = self.pointer;
    if (!pointer || !pointer->owns) return borrowed(self);
    PyObject* result = Containers::wrapIterator(self.iterator, false);
    PointerObject* fresh = result ? pointerObjectFor(result, self.iterator) : nullptr;
    if (fresh) {  // the ownership moves over, so there is never a second owner
        // fresh leaves the back-reference list because it now owns. The old object becomes
        // non-owning, joins that list so it dies with an explicit delete, and keeps fresh alive
        // through next.
        PointerObjectLinks::unlink(fresh);
        fresh->owns = fresh->ownable = true;
        pointer->owns = pointer->ownable = false;
        PointerObjectLinks::link(self.iterator->backReference(), pointer);
        if (!pointer->next) pointer->next = Py_NewRef(reinterpret_cast<PyObject*>(fresh));
    }
    return {result};
}

std::uint64_t magnitude(std::int64_t n) {
    // Converting before negating avoids overflow on INT64_MIN. For example -5 gives 5, and
    // INT64_MIN gives 2^63, which move then rejects or clamps.
    return n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
}

// n == 0 means moving back zero steps, which leaves the position unchanged. Subtraction flips the
// sign test, so a negative n moves forward.
PythonValue inPlaceAdd(IteratorObject self, std::int64_t n) { return moveInPlace(self, n > 0, magnitude(n)); }
PythonValue inPlaceSubtract(IteratorObject self, std::int64_t n) { return moveInPlace(self, n < 0, magnitude(n)); }

PythonValue advancedCopy(ContainerIterator* iterator, bool forward, std::uint64_t steps) {
    // Only the copy moves, so the original keeps its position; a failed move frees the copy.
    ContainerIterator* copy = iterator->clone();
    if (!copy->move(forward, steps)) {
        delete copy;
        return Containers::failed();
    }
    return owned(copy);
}

PythonValue added(ContainerIterator* iterator, std::int64_t n) { return advancedCopy(iterator, n > 0, magnitude(n)); }

// Another iterator: the steps from it to this one; an int: a copy moved back
// by it; anything else: NotImplemented, so Python may try the other operand.
PythonValue subtracted(ContainerIterator* iterator, IteratorOperand operand) {
    if (ContainerIterator* other = operand.iterator) {
        std::int64_t steps = 0;
        // other->distanceTo(*iterator) yields this index minus the other's, matching Python's a -
        // b.
        if (!other->comparableWith(*iterator) || !other->distanceTo(*iterator, steps)) return Containers::failed();
        return {PyLong_FromLongLong(steps)};
    }
    if (PyLong_Check(operand.object)) {
        long long n = 0;
        Status status = intFromPython(operand.object, n);
        if (status != Status::Ok) {
            // A bad integer is reported as the second argument, of type ptrdiff_t.
            raiseArgumentError(status, "ContainerIterator___sub__", 2, "ptrdiff_t");
            return Containers::failed();
        }
        // Subtracting a negative count moves forward; it - (-2) steps 2 forward.
        return advancedCopy(iterator, n < 0, magnitude(n));
    }
    // NotImplemented lets Python try the reflected operation on the other operand.
    return {Py_NewRef(Py_NotImplemented)};
}

PythonValue stepsBetween(ContainerIterator* iterator, const ContainerIterator& other) {
    std::int64_t steps = 0;
    // The result is other minus self, the opposite sign of __sub__.
    if (!iterator->comparableWith(other) || !iterator->distanceTo(other, steps)) return Containers::failed();
    return {PyLong_FromLongLong(steps)};
}

PythonValue isEqual(ContainerIterator* iterator, const ContainerIterator& other) {
    if (!iterator->comparableWith(other)) return Containers::failed();
    // Only the indexes are compared, after the type and direction check; the containers themselves
    // are not.
    return {PyBool_FromLong(iterator->samePosition(other))};
}

PythonValue isNotEqual(ContainerIterator* iterator, const ContainerIterator& other) {
    if (!iterator->comparableWith(other)) return Containers::failed();
    return {PyBool_FromLong(!iterator->samePosition(other))};
}

PythonValue copied(ContainerIterator* iterator) { return owned(iterator->clone()); }

// Iterating an iterator gives the iterator itself, as Python's iterators do.
PythonValue itself(IteratorObject self) { return {Py_NewRef(self.object)}; }

}  // namespace

void declareContainerIterator(Module& module) {
    // The type record for std::invalid_argument is set up before raiseBadIteratorType first wraps
    // one.
    typeRecordOf<std::invalid_argument>();  // the error objects of bad comparisons
    // The second form of incr and decr defaults the step count to 1. next and __next__ share one
    // implementation, and __iter__ returns the iterator itself.
    module.cls<ContainerIterator>("ContainerIterator")
        .typeText("ContainerIterator")
        .backReference<&backReferenceOf>()
        .destructor<"delete_ContainerIterator">()
        .method<"ContainerIterator_value", &valueAt>()
        .overloaded<"ContainerIterator_incr", Form<&increment, "ContainerIterator::incr">,
                    Form<&increment, "ContainerIterator::incr", Defaults<1>>>()
        .overloaded<"ContainerIterator_decr", Form<&decrement, "ContainerIterator::decr">,
                    Form<&decrement, "ContainerIterator::decr", Defaults<1>>>()
        .method<"ContainerIterator_distance", &stepsBetween>()
        .method<"ContainerIterator_equal", &isEqual>()
        .method<"ContainerIterator_copy", &copied>()
        .method<"ContainerIterator_next", &nextValue>()
        .method<"ContainerIterator___next__", &nextValue>()
        .method<"ContainerIterator_previous", &previousValue>()
        .method<"ContainerIterator_advance", &advanceBy, Texts<"", "ptrdiff_t">>()
        .method<"ContainerIterator___eq__", &isEqual>()
        .method<"ContainerIterator___ne__", &isNotEqual>()
        .method<"ContainerIterator___iadd__", &inPlaceAdd, Texts<"", "ptrdiff_t">>()
        .method<"ContainerIterator___isub__", &inPlaceSubtract, Texts<"", "ptrdiff_t">>()
        .method<"ContainerIterator___add__", &added, Texts<"", "ptrdiff_t">>()
        .method<"ContainerIterator___sub__", &subtracted>()
        .method<"ContainerIterator___iter__", &itself>();
}

}  // namespace PythonBinding
