// The list types: every value list and object list is std::vector of its
// element, with the entries of the Python sequence protocol, a constructor,
// a destructor and the optional entries that the list's declaration names.
//
//   declareSequence<"Int64List", std::vector<std::int64_t>>(module, "std::vector< int64 >", "std::vector< long long >");
//   declareSequence<"StringList", std::vector<std::string>, Append, Doc<Size, text>, Clear>(module, ...);
//
// Every index, slice, range, iterator and front/back/pop/erase is checked
// against the current size, and every entry that changes a list makes its
// iterators stale (see ContainerIterator).
#pragma once

#include "ContainerType.h"
#include "Elements.h"
#include "ListExtras.h"
#include "Slices.h"

#include <algorithm>
#include <vector>

namespace PythonBinding::Containers {

template <class E, class A>
struct ContainerTraits<std::vector<E, A>> {
    using Kind = ElementKind<E>;
    // Converts a Python sequence element by element through the element's kind.
    static Status fromSequence(PyObject* object, std::vector<E, A>& out) { return sequenceFromPython<Kind>(object, out); }
    static bool matchesSequence(PyObject* object) { return sequenceMatches<Kind>(object); }
};

template <class C>
struct SequenceEntries {
    using Element = typename C::value_type;
    using Kind = ElementKind<Element>;
    using Direction = ContainerIterator::Direction;

    struct Reader {
        // Converts the element at `index` for an iterator over the list.
        static PyObject* read(const C& items, std::size_t index) { return Kind::toPython(items[index]); }
    };
    using Iterator = IteratorOver<C, Reader>;

    // ---- the sequence protocol ----------------------------------------------

    static PythonValue iterator(Self<C> self) {
        // Starts at index 0 going forward; unlike `walk`, it passes true as the last argument.
        return newIterator(new Iterator(self.object, *self, 0, Direction::Forward, true));
    }

    static bool nonzero(ConstSelf<C> self) { return !self->empty(); }
    static std::size_t length(ConstSelf<C> self) { return self->size(); }

    static PythonValue getIndex(Self<C> self, Index<C> index) {
        std::size_t position = 0;
        // resolveIndex turns the Python index into a position or reports failure, and the entry
        // then returns failed().
        if (!resolveIndex(index.value, self->size(), position)) return failed();
        return {Kind::toPython((*self)[position])};
    }

    static PythonValue getSlice(Self<C> self, Slice slice) {
        // Returns a new list holding copies of the selected elements.
        return read(*self, selectSlice(slice.bounds, self->size()));
    }

    static PythonValue getRange(Self<C> self, Index<C> i, Index<C> j) {
        return read(*self, selectRange(i.value, j.value, self->size()));
    }

    static PythonValue setIndex(Self<C> self, Index<C> index, const Value<C>& value) {
        std::size_t position = 0;
        if (!resolveIndex(index.value, self->size(), position)) return failed();
        (*self)[position] = value.value;
        // The list is marked changed only after the write succeeded.
        containerChanged(self.container);
        return none();
    }

    static PythonValue setSlice(Self<C> self, Slice slice, const Source<C>& source) {
        // The source may be this very list, which `assign` detects and copies first.
        return assign(self, selectSlice(slice.bounds, self->size()), source.get());
    }

    static PythonValue setRange(Self<C> self, Index<C> i, Index<C> j, const Source<C>& source) {
        return assign(self, selectRange(i.value, j.value, self->size()), source.get());
    }

    static PythonValue deleteIndex(Self<C> self, Index<C> index) {
        std::size_t position = 0;
        if (!resolveIndex(index.value, self->size(), position)) return failed();
        self->erase(self->begin() + static_cast<std::ptrdiff_t>(position));
        containerChanged(self.container);
        return none();
    }

    static PythonValue deleteSlice(Self<C> self, Slice slice) {
        remove(self, selectSlice(slice.bounds, self->size()));
        return none();
    }

    static PythonValue deleteRange(Self<C> self, Index<C> i, Index<C> j) {
        remove(self, selectRange(i.value, j.value, self->size()));
        return none();
    }

    // ---- constructors ---------------------------------------------------------

    static NewObject<C> makeEmpty() { return {new C()}; }
    static NewObject<C> makeCopy(const Source<C>& source) { return {new C(source.get())}; }
    // The count's elements are value-initialized; makeFilled copies `value` into each one.
    static NewObject<C> makeCount(Count<C> count) { return {new C(count.value)}; }
    static NewObject<C> makeFilled(Count<C> count, const Value<C>& value) { return {new C(count.value, value.value)}; }

    // ---- optional entries -------------------------------------------------------

    static void append(Self<C> self, const Value<C>& value) {
        self->push_back(value.value);
        containerChanged(self.container);
    }

    static bool empty(ConstSelf<C> self) { return self->empty(); }

    static void clear(Self<C> self) {
        self->clear();
        containerChanged(self.container);
    }

    // The last element, removed; a list left unchanged when it does not convert.
    static PythonValue pop(Self<C> self) {
        if (self->empty()) return popFromEmpty();
        PyObject* last = Kind::toPython(self->back());
        if (!last) return failed();
        self->pop_back();
        containerChanged(self.container);
        return {last};
    }

    static PythonValue popBack(Self<C> self) {
        if (self->empty()) return popFromEmpty();
        // Unlike `pop`, it discards the last element without converting it and returns None.
        self->pop_back();
        containerChanged(self.container);
        return none();
    }

    static PythonValue front(ConstSelf<C> self) {
        // Both front and back raise IndexError on an empty list instead of reading.
        if (self->empty()) return emptyContainer();
        return {Kind::toPython(self->front())};
    }

    static PythonValue back(ConstSelf<C> self) {
        if (self->empty()) return emptyContainer();
        return {Kind::toPython(self->back())};
    }

    static void swap(Self<C> self, Other<C> other) {
        self->swap(*other.container);
        // Both lists are marked changed, so iterators over either one go stale.
        containerChanged(self.container);
        containerChanged(other.container);
    }

    static PythonValue begin(Self<C> self) { return walk(self, 0, Direction::Forward); }
    // For a list of size 3: begin stands at 0, end at 3, rbegin at 2 and rend at -1.
    static PythonValue end(Self<C> self) { return walk(self, static_cast<std::int64_t>(self->size()), Direction::Forward); }
    static PythonValue rbegin(Self<C> self) {
        return walk(self, static_cast<std::int64_t>(self->size()) - 1, Direction::Backward);
    }
    static PythonValue rend(Self<C> self) { return walk(self, -1, Direction::Backward); }

    // Removes the element at the iterator; the result stands at the next one.
    static PythonValue eraseAt(Self<C> self, Position<C> position) {
        std::size_t index = 0;
        // With `endAllowed` false, an iterator at the end is refused, since there is no element
        // there to erase.
        if (!indexIn(self, position, false, index)) return failed();
        self->erase(self->begin() + static_cast<std::ptrdiff_t>(index));
        containerChanged(self.container);
        // The result stands at the element that followed the erased one, or at the end when the
        // last element was erased.
        return walk(self, static_cast<std::int64_t>(index), Direction::Forward);
    }

    static PythonValue eraseRange(Self<C> self, Position<C> first, Position<C> last) {
        std::size_t from = 0, to = 0;
        // Either iterator may stand at the end. Example: from 1, to 4 erases 1, 2 and 3, and the
        // result stands at 1.
        if (!indexIn(self, first, true, from) || !indexIn(self, last, true, to)) return failed();
        if (to < from) {
            PyErr_SetString(PyExc_ValueError, "the iterators do not form a range");
            return failed();
        }
        self->erase(self->begin() + static_cast<std::ptrdiff_t>(from), self->begin() + static_cast<std::ptrdiff_t>(to));
        containerChanged(self.container);
        return walk(self, static_cast<std::int64_t>(from), Direction::Forward);
    }

    // Inserts before the iterator; the result stands at the new element.
    static PythonValue insertOne(Self<C> self, Position<C> position, const Value<C>& value) {
        std::size_t index = 0;
        // The end position is allowed, so an insert there appends.
        if (!indexIn(self, position, true, index)) return failed();
        self->insert(self->begin() + static_cast<std::ptrdiff_t>(index), value.value);
        containerChanged(self.container);
        return walk(self, static_cast<std::int64_t>(index), Direction::Forward);
    }

    static PythonValue insertCopies(Self<C> self, Position<C> position, Count<C> count, const Value<C>& value) {
        std::size_t index = 0;
        if (!indexIn(self, position, true, index)) return failed();
        self->insert(self->begin() + static_cast<std::ptrdiff_t>(index), count.value, value.value);
        containerChanged(self.container);
        // Unlike insertOne, it returns None rather than an iterator.
        return none();
    }

    static void assignCopies(Self<C> self, Count<C> count, const Value<C>& value) {
        self->assign(count.value, value.value);
        containerChanged(self.container);
    }

    static void resize(Self<C> self, Count<C> count) {
        // New elements are value-initialized, and extra elements are dropped.
        self->resize(count.value);
        containerChanged(self.container);
    }

    static void resizeWith(Self<C> self, Count<C> count, const Value<C>& value) {
        self->resize(count.value, value.value);
        containerChanged(self.container);
    }

    static void reserve(Self<C> self, Count<C> count) {
        self->reserve(count.value);
        // Reserving can reallocate storage, so it counts as a change even though the contents stay
        // the same.
        containerChanged(self.container);
    }

    static std::size_t capacity(ConstSelf<C> self) { return self->capacity(); }
    static typename C::allocator_type allocator(ConstSelf<C> self) { return self->get_allocator(); }

private:
    static PythonValue read(const C& items, const Selection& selection) {
        C selected;
        selected.reserve(static_cast<std::size_t>(selection.count));
        // selection.at(k) gives the k-th selected position, which also works for negative steps.
        for (Py_ssize_t k = 0; k < selection.count; ++k) selected.push_back(items[selection.at(k)]);
        return newContainer(std::move(selected));
    }

    static PythonValue assign(Self<C> self, const Selection& selection, const C& source) {
        if (&source == self.container) {
            // Example: for a[1:3] = a, the copy keeps the source from changing while it is written
            // into.
            C copy(source);  // the source as it was before the assignment
            return assign(self, selection, copy);
        }
        C& items = *self;
        if (selection.step == 1) {
            // Example: 5 items, start 1, stop 3 (2 replaced), 4 source elements: 2 are copied over
            // positions 1 and 2, and 2 more are inserted at 3, giving 7 items. With 1 source
            // element, it is copied to 1 and position 2 is erased, giving 4 items.
            auto replaced = static_cast<std::size_t>(selection.stop - selection.start);
            auto first = items.begin() + selection.start;
            if (source.size() >= replaced) {
                items.reserve(items.size() + (source.size() - replaced));
                // `first` is recomputed because reserve may reallocate and invalidate the earlier
                // iterator.
                first = items.begin() + selection.start;
                std::copy(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(replaced), first);
                items.insert(first + static_cast<std::ptrdiff_t>(replaced),
                             source.begin() + static_cast<std::ptrdiff_t>(replaced), source.end());
            } else {
                std::copy(source.begin(), source.end(), first);
                items.erase(first + static_cast<std::ptrdiff_t>(source.size()), first + static_cast<std::ptrdiff_t>(replaced));
            }
        } else {
            // An extended slice must be matched in size, for example a[::2] over 5 items selects 3
            // positions and needs exactly 3 source elements.
            if (source.size() != static_cast<std::size_t>(selection.count)) {
                raiseExtendedSliceSize(source.size(), static_cast<std::size_t>(selection.count));
                return failed();
            }
            for (Py_ssize_t k = 0; k < selection.count; ++k) items[selection.at(k)] = source[static_cast<std::size_t>(k)];
        }
        containerChanged(self.container);
        return none();
    }

    static void remove(Self<C> self, const Selection& selection) {
        // An empty selection returns without marking the list changed.
        if (selection.count == 0) return;
        C& items = *self;
        if (selection.step == 1) {
            items.erase(items.begin() + selection.start, items.begin() + selection.stop);
        } else {
            // Ascending positions first, first + stride, ...; the others close up in order.
            Py_ssize_t stride = selection.step < 0 ? -selection.step : selection.step;
            // Example: 8 items, step -2, start 7, count 3 select 7, 5 and 3. Then stride is 2,
            // first is 3 and last is 7. Items 4 and 6 move to slots 3 and 4, `kept` ends at 5, and
            // the tail is erased, leaving 0, 1, 2, 4, 6.
            Py_ssize_t first = selection.step < 0 ? selection.start + (selection.count - 1) * selection.step : selection.start;
            Py_ssize_t last = first + (selection.count - 1) * stride;
            std::size_t kept = static_cast<std::size_t>(first);
            for (std::size_t index = static_cast<std::size_t>(first); index < items.size(); ++index) {
                auto offset = static_cast<Py_ssize_t>(index) - first;
                bool selected = static_cast<Py_ssize_t>(index) <= last && offset % stride == 0;
                if (!selected) items[kept++] = std::move(items[index]);
            }
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(kept), items.end());
        }
        containerChanged(self.container);
    }

    static PythonValue walk(Self<C> self, std::int64_t index, Direction direction) {
        // Passes false as the last argument where `iterator` passes true.
        return newIterator(new Iterator(self.object, *self, index, direction, false));
    }

    // The index of an iterator argument in this list: it must be over this
    // very list, unchanged since it was made, and stand at an element (or,
    // with `endAllowed`, just past the last).
    static bool indexIn(Self<C> self, Position<C> position, bool endAllowed, std::size_t& index) {
        void* container = position.iterator->container();
        // A null container fails at once, and this function sets no error for that case.
        if (!container) return false;
        if (container != self.container) {
            PyErr_SetString(PyExc_ValueError, "the iterator belongs to another container");
            return false;
        }
        std::int64_t at = position.iterator->index();
        auto size = static_cast<std::int64_t>(self->size());
        // For size 3, index 3 is accepted only with `endAllowed`, and any negative index is
        // refused.
        if (at < 0 || at > size || (at == size && !endAllowed)) {
            PyErr_SetString(PyExc_IndexError, "iterator out of range");
            return false;
        }
        index = static_cast<std::size_t>(at);
        return true;
    }

    static PythonValue popFromEmpty() {
        PyErr_SetString(PyExc_IndexError, "pop from empty container");
        return failed();
    }

    static PythonValue emptyContainer() {
        PyErr_SetString(PyExc_IndexError, "the container is empty");
        return failed();
    }
};

// Declares the list class `Name` over C: the sequence protocol, the
// constructor and destructor, and the optional entries `Extras`, in order.
template <FixedString Name, class C, class... Extras>
ClassBuilder<C> declareSequence(Module& module, std::string typeText, std::string memberText) {
    using S = SequenceEntries<C>;
    prepareContainerType<C>(std::move(typeText), std::move(memberText));
    // The allocator type's text is the list's member text plus "::allocator_type", spelled like
    // the list's other member types.
    typeRecordOf<typename C::allocator_type>().cppName = memberTextOf<C>() + "::allocator_type";
    ClassBuilder<C> builder = module.cls<C>(Name.value);
    // Overloaded entries list their forms, and overload selection picks among them by argument
    // rank.
    builder.template method<entry<Name, "_iterator">(), &S::iterator>()
        .template method<entry<Name, "___nonzero__">(), &S::nonzero>()
        .template method<entry<Name, "___bool__">(), &S::nonzero>()
        .template method<entry<Name, "___len__">(), &S::length>()
        .template method<entry<Name, "___getslice__">(), &S::getRange>()
        .template overloaded<entry<Name, "___setslice__">(), ContainerForm<&S::deleteRange, "__setslice__">,
                             ContainerForm<&S::setRange, "__setslice__">>()
        .template method<entry<Name, "___delslice__">(), &S::deleteRange>()
        .template overloaded<entry<Name, "___delitem__">(), ContainerForm<&S::deleteIndex, "__delitem__">,
                             ContainerForm<&S::deleteSlice, "__delitem__">>()
        .template overloaded<entry<Name, "___getitem__">(), ContainerForm<&S::getSlice, "__getitem__">,
                             ContainerForm<&S::getIndex, "__getitem__">>()
        .template overloaded<entry<Name, "___setitem__">(), ContainerForm<&S::setSlice, "__setitem__">,
                             ContainerForm<&S::deleteSlice, "__setitem__">,
                             ContainerForm<&S::setIndex, "__setitem__">>();
    (Extras::template add<Name, C>(builder), ...);
    // Constructor forms: empty, a copy of a Source, a count of value-initialized elements, or a
    // count of copies of one value.
    builder.template overloadedConstructor<entry<"new_", Name>(), ContainerForm<&S::makeEmpty, "vector">,
                                           ContainerForm<&S::makeCopy, "vector">,
                                           ContainerForm<&S::makeCount, "vector">,
                                           ContainerForm<&S::makeFilled, "vector">>()
        .template destructor<entry<"delete_", Name>()>()
        .alias("__iter__", (std::string(Name.value) + "_iterator").c_str());
    return builder;
}

}  // namespace PythonBinding::Containers
