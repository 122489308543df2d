/*
 * Runs every entry of every object list. runObjectListEntry looks up the entry's EntrySpec and
 * picks a form: a lone form runs at once, otherwise the first form, in tryingOrder, whose argument
 * checks pass. run then converts the arguments into an Arguments and calls the form's operation
 * with the collector paused. Operations reach the vector only through the ObjectList's helpers and
 * mark it changed after each change, so its iterators go stale. declareObjectList builds the
 * process-lived ObjectList, fills the type records, registers the entries and records the element
 * class for the final check in elementClassesCheck.
 */
#include "ObjectListEngine.h"

#include "ContainerIterator.h"
#include "ObjectListState.h"
#include "Slices.h"
#include "runtime/CollectorPause.h"

#include <array>
#include <climits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace PythonBinding::Containers {

namespace {

using ObjectLists::Arg;
using Element = ObjectList::Element;
using Arguments = ObjectList::Arguments;

using Operation = PyObject* (*)(const ObjectList& list, Arguments& arguments);

// One form of an entry: its arguments (the list first, for a method) and what it does.
struct Form {
    // The argument kinds in order; their number is the exact argument count the form accepts, and
    // passes checks and run converts each one by its kind.
    std::vector<Arg> args;
    Operation run;
};

// Looked up by ListEntry number; an entry with a single form skips overload matching, so a wrong
// argument count raises a count error rather than an overload error.
struct EntrySpec {
    const char* affix;      // the name's suffix, or for new_/delete_ its prefix
    const char* operation;  // the operation's name in prototype lines
    bool isMethod;          // the first argument is the list itself
    // Kept in declaration order, which is also the order of the prototypes in an overload error;
    // the order of trying is computed separately by tryingOrder.
    std::vector<Form> forms;
};

// ---- iterators ---------------------------------------------------------------------

class ObjectListIterator final : public ContainerIterator {
public:
    // The iterator is given the list's length now, and it keeps a reference to the ObjectList,
    // which declareObjectList never frees, so the reference cannot dangle.
    ObjectListIterator(const ObjectList& list, PyObject* listObject, void* vector, std::int64_t index,
                       Direction direction, bool bounded)
        : ContainerIterator(listObject, list.listType, vector, index, direction, bounded,
                            static_cast<std::int64_t>(list.size(vector))),
          list_(list) {}

    // A copy shares the same ObjectList reference and copies the base's position and container.
    ContainerIterator* clone() const override { return new ObjectListIterator(*this); }

protected:
    // The base class calls these two to learn the current length and to turn an element into a
    // Python object, both through the same ObjectList as the entries.
    std::size_t sizeOf(const void* vector) const override { return list_.size(vector); }
    PyObject* read(const void* vector, std::size_t index) const override { return list_.read(vector, index); }

private:
    const ObjectList& list_;
};

using Direction = ContainerIterator::Direction;

// Wraps a new iterator in its Python object; `bounded` is true only for the Python iteration
// protocol (iterator), while begin/end and the iterator results of erase and insert are unbounded.
PyObject* iterate(const ObjectList& list, Arguments& a, std::int64_t index, Direction direction, bool bounded) {
    return newIterator(new ObjectListIterator(list, a.listObject, a.list, index, direction, bounded)).object;
}

// An unbounded iterator at `index`.
PyObject* walk(const ObjectList& list, Arguments& a, std::int64_t index, Direction direction = Direction::Forward) {
    return iterate(list, a, index, direction, false);
}

// ---- the operations -------------------------------------------------------------
// Every operation that may change a list makes its iterators stale.

std::size_t sizeOf(const ObjectList& list, const Arguments& a) { return list.size(a.list); }

// Marks the vector changed so its iterators go stale, then gives back a new reference to None, the
// result of every changing entry with nothing else to return.
PyObject* changed(Arguments& a) {
    containerChanged(a.list);
    return Py_NewRef(Py_None);
}

// Sets IndexError and returns null, which the caller hands straight back as the error result.
PyObject* popFromEmpty() {
    PyErr_SetString(PyExc_IndexError, "pop from empty container");
    return nullptr;
}

PyObject* emptyContainer() {
    PyErr_SetString(PyExc_IndexError, "the container is empty");
    return nullptr;
}

// Collects the selected positions into a fresh vector and returns them as a new list, so slicing
// never aliases the source; for example, [1:5:2] on six elements reads positions 1 and 3.
PyObject* readSelection(const ObjectList& list, Arguments& a, const Selection& selection) {
    std::vector<Element> selected;
    selected.reserve(static_cast<std::size_t>(selection.count));
    for (Py_ssize_t k = 0; k < selection.count; ++k) selected.push_back(list.at(a.list, selection.at(k)));
    return list.newList(selected);
}

// A step of 1 goes through replace, which lets the source be longer or shorter than the slice and
// so can change the list's length; any other step must match the count exactly.
PyObject* assignSelection(const ObjectList& list, Arguments& a, const Selection& selection) {
    const std::vector<Element>& source = a.source;
    if (selection.step == 1) {
        list.replace(a.list, static_cast<std::size_t>(selection.start), static_cast<std::size_t>(selection.stop),
                     source);
    } else {
        // For example, [::2] on five elements selects three positions, so a source of two raises
        // before anything is written.
        if (source.size() != static_cast<std::size_t>(selection.count)) {
            raiseExtendedSliceSize(source.size(), static_cast<std::size_t>(selection.count));
            return nullptr;
        }
        for (Py_ssize_t k = 0; k < selection.count; ++k) {
            list.set(a.list, selection.at(k), source[static_cast<std::size_t>(k)]);
        }
    }
    return changed(a);
}

PyObject* removeSelection(const ObjectList& list, Arguments& a, const Selection& selection) {
    // An empty selection returns without calling changed, so the list's iterators stay valid.
    if (selection.count == 0) return Py_NewRef(Py_None);
    if (selection.step == 1) {
        list.erase(a.list, static_cast<std::size_t>(selection.start), static_cast<std::size_t>(selection.stop));
    } else {
        // Ascending positions first, first + stride, ...; the others close up in order.
        Py_ssize_t stride = selection.step < 0 ? -selection.step : selection.step;
        // A negative step walks downward, so its lowest position is the last one selected. For
        // example, size 8, start 6, step -2, count 3 selects 6, 4 and 2: first = 6 + 2*(-2) = 2,
        // stride 2, last = 6.
        Py_ssize_t first = selection.step < 0 ? selection.start + (selection.count - 1) * selection.step
                                              : selection.start;
        Py_ssize_t last = first + (selection.count - 1) * stride;
        std::size_t size = sizeOf(list, a);
        auto kept = static_cast<std::size_t>(first);
        // Compacts in place from `first`: each unselected element moves down to `kept`. In the
        // example above, 3, 5 and 7 move to 2, 3 and 4; positions past `last` are never selected.
        for (auto index = static_cast<std::size_t>(first); index < size; ++index) {
            auto offset = static_cast<Py_ssize_t>(index) - first;
            bool selected = static_cast<Py_ssize_t>(index) <= last && offset % stride == 0;
            if (!selected) list.set(a.list, kept++, list.at(a.list, index));
        }
        // Cuts off the tail left behind; in the example, positions 5 to 8, leaving five elements.
        list.erase(a.list, kept, size);
    }
    return changed(a);
}

// The index of an iterator argument in this list: it must be over this very
// list, unchanged since it was made, and stand at an element (or, with
// `endAllowed`, just past the last).
bool indexIn(const ObjectList& list, Arguments& a, ContainerIterator* position, bool endAllowed,
             std::size_t& index) {
    void* container = position->container();
    if (!container) return false;
    // Compares vector addresses, so an iterator over an equal but distinct list is refused.
    if (container != a.list) {
        PyErr_SetString(PyExc_ValueError, "the iterator belongs to another container");
        return false;
    }
    std::int64_t at = position->index();
    auto size = static_cast<std::int64_t>(sizeOf(list, a));
    // The end position (at == size) is accepted only where endAllowed is set: inserting there
    // appends, but erasing there has no element to remove.
    if (at < 0 || at > size || (at == size && !endAllowed)) {
        PyErr_SetString(PyExc_IndexError, "iterator out of range");
        return false;
    }
    index = static_cast<std::size_t>(at);
    return true;
}

PyObject* iterator(const ObjectList& list, Arguments& a) { return iterate(list, a, 0, Direction::Forward, true); }
PyObject* nonzero(const ObjectList& list, Arguments& a) { return PyBool_FromLong(sizeOf(list, a) != 0); }
PyObject* length(const ObjectList& list, Arguments& a) { return PyLong_FromUnsignedLongLong(sizeOf(list, a)); }
PyObject* empty(const ObjectList& list, Arguments& a) { return PyBool_FromLong(sizeOf(list, a) == 0); }

// resolveIndex turns the Python index into a position below the size; on false this returns null
// at once, touching nothing.
PyObject* getIndex(const ObjectList& list, Arguments& a) {
    std::size_t position = 0;
    if (!resolveIndex(a.indexes[0], sizeOf(list, a), position)) return nullptr;
    return list.read(a.list, position);
}

PyObject* getSlice(const ObjectList& list, Arguments& a) {
    return readSelection(list, a, selectSlice(a.slice, sizeOf(list, a)));
}

PyObject* getRange(const ObjectList& list, Arguments& a) {
    return readSelection(list, a, selectRange(a.indexes[0], a.indexes[1], sizeOf(list, a)));
}

PyObject* setIndex(const ObjectList& list, Arguments& a) {
    std::size_t position = 0;
    if (!resolveIndex(a.indexes[0], sizeOf(list, a), position)) return nullptr;
    list.set(a.list, position, a.value);
    return changed(a);
}

PyObject* setSlice(const ObjectList& list, Arguments& a) {
    return assignSelection(list, a, selectSlice(a.slice, sizeOf(list, a)));
}

PyObject* setRange(const ObjectList& list, Arguments& a) {
    return assignSelection(list, a, selectRange(a.indexes[0], a.indexes[1], sizeOf(list, a)));
}

PyObject* deleteIndex(const ObjectList& list, Arguments& a) {
    std::size_t position = 0;
    if (!resolveIndex(a.indexes[0], sizeOf(list, a), position)) return nullptr;
    list.erase(a.list, position, position + 1);
    return changed(a);
}

PyObject* deleteSlice(const ObjectList& list, Arguments& a) {
    return removeSelection(list, a, selectSlice(a.slice, sizeOf(list, a)));
}

PyObject* deleteRange(const ObjectList& list, Arguments& a) {
    return removeSelection(list, a, selectRange(a.indexes[0], a.indexes[1], sizeOf(list, a)));
}

// A constructor's result: a bare pointer object that owns the new list.
PyObject* owned(const ObjectList& list, void* vector) {
    PyObject* object = newPointerObject(vector, list.listType, true);
    if (!object) list.destroy(vector);
    return object;
}

// An empty `{}` element with a count makes that many null elements; makeCopy copies the converted
// source sequence.
PyObject* makeEmpty(const ObjectList& list, Arguments&) { return owned(list, list.make(0, {})); }
PyObject* makeCopy(const ObjectList& list, Arguments& a) { return owned(list, list.make(a.source)); }
PyObject* makeCount(const ObjectList& list, Arguments& a) { return owned(list, list.make(a.count, {})); }
PyObject* makeFilled(const ObjectList& list, Arguments& a) { return owned(list, list.make(a.count, a.value)); }

// Appending is an insert of one copy at the end position.
PyObject* append(const ObjectList& list, Arguments& a) {
    list.insert(a.list, sizeOf(list, a), 1, a.value);
    return changed(a);
}

PyObject* clear(const ObjectList& list, Arguments& a) {
    list.erase(a.list, 0, sizeOf(list, a));
    return changed(a);
}

// The last element, removed; a list left unchanged when it does not convert.
PyObject* pop(const ObjectList& list, Arguments& a) {
    std::size_t size = sizeOf(list, a);
    if (size == 0) return popFromEmpty();
    // The element is read before it is erased, so a read that fails leaves the list unchanged; the
    // result is the element, so containerChanged is called directly instead of changed.
    PyObject* last = list.read(a.list, size - 1);
    if (!last) return nullptr;
    list.erase(a.list, size - 1, size);
    containerChanged(a.list);
    return last;
}

// Unlike pop, this returns None and reads nothing, so a dead last element is still removed.
PyObject* popBack(const ObjectList& list, Arguments& a) {
    std::size_t size = sizeOf(list, a);
    if (size == 0) return popFromEmpty();
    list.erase(a.list, size - 1, size);
    return changed(a);
}

// An empty list raises IndexError with its own text, not the pop message.
PyObject* front(const ObjectList& list, Arguments& a) {
    if (sizeOf(list, a) == 0) return emptyContainer();
    return list.read(a.list, 0);
}

PyObject* back(const ObjectList& list, Arguments& a) {
    std::size_t size = sizeOf(list, a);
    if (size == 0) return emptyContainer();
    return list.read(a.list, size - 1);
}

// Both vectors change, so the other's iterators are made stale too.
PyObject* swap(const ObjectList& list, Arguments& a) {
    list.swap(a.list, a.other);
    containerChanged(a.other);
    return changed(a);
}

// Positions: begin 0, end size, rbegin size-1 going backward, rend -1. For three elements rbegin
// stands at 2; for an empty list rbegin and rend both stand at -1.
PyObject* begin(const ObjectList& list, Arguments& a) { return walk(list, a, 0); }
PyObject* end(const ObjectList& list, Arguments& a) { return walk(list, a, static_cast<std::int64_t>(sizeOf(list, a))); }
PyObject* rbegin(const ObjectList& list, Arguments& a) {
    return walk(list, a, static_cast<std::int64_t>(sizeOf(list, a)) - 1, Direction::Backward);
}
PyObject* rend(const ObjectList& list, Arguments& a) { return walk(list, a, -1, Direction::Backward); }

// Removes the element at the iterator; the result stands at the next one.
PyObject* eraseAt(const ObjectList& list, Arguments& a) {
    // The iterator must stand at an element; the new iterator stands at the same index, which now
    // holds the element that followed.
    std::size_t index = 0;
    if (!indexIn(list, a, a.positions[0], false, index)) return nullptr;
    list.erase(a.list, index, index + 1);
    containerChanged(a.list);
    return walk(list, a, static_cast<std::int64_t>(index));
}

// Either iterator may stand at the end; equal iterators erase nothing but still mark the list
// changed.
PyObject* eraseRange(const ObjectList& list, Arguments& a) {
    std::size_t from = 0, to = 0;
    if (!indexIn(list, a, a.positions[0], true, from) || !indexIn(list, a, a.positions[1], true, to)) return nullptr;
    if (to < from) {
        PyErr_SetString(PyExc_ValueError, "the iterators do not form a range");
        return nullptr;
    }
    list.erase(a.list, from, to);
    containerChanged(a.list);
    return walk(list, a, static_cast<std::int64_t>(from));
}

// Inserts before the iterator; the result stands at the new element.
PyObject* insertOne(const ObjectList& list, Arguments& a) {
    std::size_t index = 0;
    if (!indexIn(list, a, a.positions[0], true, index)) return nullptr;
    list.insert(a.list, index, 1, a.value);
    containerChanged(a.list);
    return walk(list, a, static_cast<std::int64_t>(index));
}

// Unlike insertOne, this returns None.
PyObject* insertCopies(const ObjectList& list, Arguments& a) {
    std::size_t index = 0;
    if (!indexIn(list, a, a.positions[0], true, index)) return nullptr;
    list.insert(a.list, index, a.count, a.value);
    return changed(a);
}

PyObject* assignCopies(const ObjectList& list, Arguments& a) {
    list.assign(a.list, a.count, a.value);
    return changed(a);
}

// A null element pointer makes resize lengthen with null elements.
PyObject* resize(const ObjectList& list, Arguments& a) {
    list.resize(a.list, a.count, nullptr);
    return changed(a);
}

PyObject* resizeWith(const ObjectList& list, Arguments& a) {
    list.resize(a.list, a.count, &a.value);
    return changed(a);
}

// Reserving may move the storage, so the list is marked changed even though no element moves.
PyObject* reserve(const ObjectList& list, Arguments& a) {
    list.ops.reserve(a.list, a.count);
    return changed(a);
}

PyObject* capacity(const ObjectList& list, Arguments& a) {
    return PyLong_FromUnsignedLongLong(list.ops.capacity(a.list));
}

// An owned copy of the list's allocator, of no use but to be freed.
PyObject* allocator(const ObjectList& list, Arguments& a) {
    TypeRecord& type = list.table.allocatorType;
    void* copy = list.ops.allocator(a.list);
    PyObject* object = wrapObject(copy, type, true);
    if (!object) type.deleter(copy);
    return object;
}

// Disown conversion may leave the list pointer null; null then means there is nothing left to
// free.
PyObject* destroy(const ObjectList& list, Arguments& a) {
    if (a.list) list.destroy(a.list);  // null: deleted before, nothing left to free
    return Py_NewRef(Py_None);
}

// ---- the entry table ----------------------------------------------------------

// By ListEntry: every entry that a list type can have, with its forms in the
// order of declaration.
const std::array<EntrySpec, static_cast<std::size_t>(ListEntry::Count)>& entrySpecs() {
    // Short names for the argument kinds, so each form below reads as a plain list of kinds.
    constexpr Arg list = Arg::List, constList = Arg::ConstList, index = Arg::Index, count = Arg::Count,
                  slice = Arg::Slice, value = Arg::Value, source = Arg::Source, sequence = Arg::Sequence,
                  other = Arg::Other, position = Arg::Position;
    // Indexed by ListEntry, and ObjectListFunctionsOf makes one function per index, so this order
    // must match ListEntry exactly. The first ten entries are the ones every list gets; the
    // two-argument __setslice__ and __setitem__ forms delete.
    static const std::array<EntrySpec, static_cast<std::size_t>(ListEntry::Count)> specs{{
        {"_iterator", "", true, {{{list}, &iterator}}},
        {"___nonzero__", "", true, {{{constList}, &nonzero}}},
        {"___bool__", "", true, {{{constList}, &nonzero}}},
        {"___len__", "", true, {{{constList}, &length}}},
        {"___getslice__", "", true, {{{list, index, index}, &getRange}}},
        {"___setslice__", "__setslice__", true,
         {{{list, index, index}, &deleteRange},
          {{list, index, index, sequence}, &setRange}}},
        {"___delslice__", "", true, {{{list, index, index}, &deleteRange}}},
        {"___delitem__", "__delitem__", true,
         {{{list, index}, &deleteIndex},
          {{list, slice}, &deleteSlice}}},
        {"___getitem__", "__getitem__", true,
         {{{list, slice}, &getSlice},
          {{list, index}, &getIndex}}},
        {"___setitem__", "__setitem__", true,
         {{{list, slice, sequence}, &setSlice},
          {{list, slice}, &deleteSlice},
          {{list, index, value}, &setIndex}}},
        {"_append", "", true, {{{list, value}, &append}}},
        {"_push_back", "", true, {{{list, value}, &append}}},
        {"_empty", "", true, {{{constList}, &empty}}},
        {"_size", "", true, {{{constList}, &length}}},
        {"_clear", "", true, {{{list}, &clear}}},
        {"_pop", "", true, {{{list}, &pop}}},
        {"_pop_back", "", true, {{{list}, &popBack}}},
        {"_front", "", true, {{{constList}, &front}}},
        {"_back", "", true, {{{constList}, &back}}},
        {"_swap", "", true, {{{list, other}, &swap}}},
        {"_begin", "", true, {{{list}, &begin}}},
        {"_end", "", true, {{{list}, &end}}},
        {"_rbegin", "", true, {{{list}, &rbegin}}},
        {"_rend", "", true, {{{list}, &rend}}},
        {"_assign", "", true, {{{list, count, value}, &assignCopies}}},
        {"_reserve", "", true, {{{list, count}, &reserve}}},
        {"_capacity", "", true, {{{constList}, &capacity}}},
        {"_get_allocator", "", true, {{{constList}, &allocator}}},
        {"_erase", "erase", true,
         {{{list, position}, &eraseAt},
          {{list, position, position}, &eraseRange}}},
        {"_insert", "insert", true,
         {{{list, position, value}, &insertOne},
          {{list, position, count, value}, &insertCopies}}},
        {"_resize", "resize", true,
         {{{list, count}, &resize},
          {{list, count, value}, &resizeWith}}},
        {"new_", "vector", false,
         {{{}, &makeEmpty},
          {{source}, &makeCopy},
          {{count}, &makeCount},
          {{count, value}, &makeFilled}}},
        {"delete_", "", false, {{{Arg::Disown}, &destroy}}},
    }};
    return specs;
}

// The order in which the forms are tried, as every overloaded entry orders
// them: among forms of the same count, at the first position where their
// argument kinds differ, objects before integers before sequences; otherwise
// in the order of declaration.
std::vector<std::size_t> tryingOrder(const std::vector<Form>& forms) {
    // Forms with different argument counts are never ordered against each other, since passes
    // already separates them by count.
    auto before = [](const Form& a, const Form& b) {
        if (a.args.size() != b.args.size()) return false;
        for (std::size_t index = 0; index < a.args.size(); ++index) {
            if (a.args[index] == b.args[index]) continue;
            return ObjectLists::rankOf(a.args[index]) < ObjectLists::rankOf(b.args[index]);
        }
        return false;
    };
    std::vector<std::size_t> order;
    // Each form is placed before the first already placed form it ranks ahead of, else at the end,
    // so ties keep declaration order; for example, if form 1 ranks ahead of form 0 the order is 1,
    // 0.
    for (std::size_t form = 0; form < forms.size(); ++form) {
        auto position = order.begin();
        while (position != order.end() && !before(forms[form], forms[*position])) ++position;
        order.insert(position, form);
    }
    return order;
}

const std::vector<std::size_t>& tryingOrderOf(ListEntry entry) {
    // Computed once, on first use, for every entry at the same time.
    static const auto orders = [] {
        std::array<std::vector<std::size_t>, static_cast<std::size_t>(ListEntry::Count)> all;
        for (std::size_t index = 0; index < all.size(); ++index) all[index] = tryingOrder(entrySpecs()[index].forms);
        return all;
    }();
    return orders[static_cast<std::size_t>(entry)];
}

// Builds the C++ signature shown in an overload error from the list's text and the operation name,
// leaving out the list argument of a method.
std::string prototype(const ObjectList& list, const EntrySpec& spec, const Form& form) {
    std::string text = list.text + "::" + spec.operation + "(";
    for (std::size_t index = spec.isMethod ? 1 : 0; index < form.args.size(); ++index) {
        if (index > (spec.isMethod ? 1u : 0u)) text += ",";
        text += list.argumentText(form.args[index]);
    }
    return text + ")";
}

// Only checks, converting nothing: the exact count first, then each argument against its kind.
bool passes(const ObjectList& list, const Form& form, PyObject* const* args, Py_ssize_t count) {
    if (count != static_cast<Py_ssize_t>(form.args.size())) return false;
    for (std::size_t index = 0; index < form.args.size(); ++index) {
        if (!list.check(form.args[index], args[index])) return false;
    }
    return true;
}

// Converts the arguments in order, the first failure raising its argument
// error, confirms the lists and iterators converted (Arguments::confirm),
// then runs the form inside a catch-all, with the collector paused: a form
// reads the list while it makes Python objects (CollectorPause).
PyObject* run(const ObjectList& list, const char* name, const Form& form, PyObject* const* args,
              Py_ssize_t count) {
    // Only a single-form entry can fail here, since a form chosen by passes already matches the
    // count.
    auto given = static_cast<Py_ssize_t>(form.args.size());
    if (count != given) return raiseArgumentCountError(name, given, args, count);
    try {
        Arguments arguments;
        for (std::size_t index = 0; index < form.args.size(); ++index) {
            Status status = list.convert(form.args[index], args[index], arguments);
            if (status != Status::Ok) {
                // Argument numbers in the message start at 1.
                raiseArgumentError(status, name, static_cast<int>(index) + 1, list.argumentText(form.args[index]));
                return nullptr;
            }
        }
        // A false result from confirm returns null without running the form.
        if (!arguments.confirm()) return nullptr;
        // The pause lasts until the form returns, covering every Python object it makes while it
        // reads the list.
        const CollectorPause pause;
        return form.run(list, arguments);
    } catch (...) {
        SetPythonException();
        return nullptr;
    }
}

// Kept in a function-local static so it exists before any list is declared, whatever order the
// binding files run in.
std::vector<std::pair<const char*, TypeRecord*>>& requiredElementClasses() {
    static std::vector<std::pair<const char*, TypeRecord*>> all;
    return all;
}

// Runs after every other binding file, when every class is declared: the
// element class of every list must be one of them.
const BindingFile elementClassesCheck(INT_MAX, [](Module&) {
    for (const auto& [list, element] : requiredElementClasses()) {
        // A null classRecord means the element type was never declared as a class, and declaration
        // stops with logic_error.
        if (!element->classRecord) {
            throw std::logic_error("the element class " + element->cppName + " of " + list + " is not a declared class");
        }
    }
});

}  // namespace

ObjectList* declareObjectList(Module& module, ClassRecord& record, const ObjectListTable& table) {
    auto* list = new ObjectList(table);  // lives as long as the process, as the method table does
    TypeRecord& type = table.listType;
    // The list type's record takes the list's text and its three functions, so the runtime can
    // check, free and adopt a list without knowing its element class.
    type.cppName = list->text;
    type.deleter = table.functions.deleter;
    type.argumentCheck = table.functions.argumentCheck;
    type.resultCopied = table.functions.resultCopied;
    table.allocatorType.cppName = list->text + "::allocator_type";
    // Recorded here and checked only once every class is declared.
    requiredElementClasses().emplace_back(table.name, &table.elementType);

    auto add = [&](ListEntry entry, DocText doc) {
        const EntrySpec& spec = entrySpecs()[static_cast<std::size_t>(entry)];
        // New and Delete are module functions named with a prefix, like "new_StreamList"; the
        // others are methods named with a suffix, like "StreamList_append".
        bool isMember = entry != ListEntry::New && entry != ListEntry::Delete;
        // The name is stored in the ObjectList, which is never freed, so the c_str pointer given
        // to addEntry stays valid.
        std::string& name = list->names[static_cast<std::size_t>(entry)];
        name = isMember ? std::string(table.name) + spec.affix : std::string(spec.affix) + table.name;
        module.addEntry(record, name.c_str(), table.functions.entries[static_cast<std::size_t>(entry)], doc,
                        MemberKind::Method, isMember);
    };
    // An entry that every list has takes its doc string from the declaration, if it gives one.
    using Doc = decltype(ExtraEntry::doc);
    // A protocol entry or constructor takes the doc of a matching extra, if the declaration gives
    // one; otherwise an empty doc.
    auto docOf = [&](ListEntry entry) {
        for (std::size_t index = 0; index < table.extraCount; ++index) {
            if (table.extras[index].entry == entry) return table.extras[index].doc;
        }
        return Doc{};
    };
    // Relies on the ListEntry order: everything after SetItem except New and Delete is optional,
    // so a protocol entry named among the extras only lends its doc and is not added twice.
    auto isOptional = [](ListEntry entry) {
        return entry > ListEntry::SetItem && entry != ListEntry::New && entry != ListEntry::Delete;
    };
    // The ten protocol entries that every list gets, in ListEntry order.
    for (ListEntry entry : {ListEntry::Iterator, ListEntry::Nonzero, ListEntry::Bool, ListEntry::Len,
                            ListEntry::GetSlice, ListEntry::SetSlice, ListEntry::DelSlice, ListEntry::DelItem,
                            ListEntry::GetItem, ListEntry::SetItem}) {
        add(entry, docOf(entry));
    }
    for (std::size_t index = 0; index < table.extraCount; ++index) {
        if (isOptional(table.extras[index].entry)) add(table.extras[index].entry, table.extras[index].doc);
    }
    add(ListEntry::New, docOf(ListEntry::New));
    add(ListEntry::Delete, docOf(ListEntry::Delete));
    // The class record learns its constructor and destructor functions and maps Python's __iter__
    // to the iterator entry.
    record.newEntry = list->nameOf(ListEntry::New);
    record.deleteEntry = list->nameOf(ListEntry::Delete);
    record.members.push_back({"__iter__", list->nameOf(ListEntry::Iterator), "", MemberKind::Method});
    return list;
}

PyObject* runObjectListEntry(const ObjectList& list, ListEntry entry, PyObject* const* args, Py_ssize_t count) {
    const EntrySpec& spec = entrySpecs()[static_cast<std::size_t>(entry)];
    const char* name = list.nameOf(entry).c_str();
    return guardedEntry(name, [&]() -> PyObject* {
        // A lone form skips passes, so its count and conversion errors come from run itself.
        if (spec.forms.size() == 1) return run(list, name, spec.forms.front(), args, count);
        for (std::size_t index : tryingOrderOf(entry)) {
            if (passes(list, spec.forms[index], args, count)) return run(list, name, spec.forms[index], args, count);
        }
        // No form passed: the error lists every form in declaration order.
        std::vector<std::string> prototypes;
        for (const Form& form : spec.forms) prototypes.push_back(prototype(list, spec, form));
        return raiseOverloadError(name, prototypes);
    });
}

// Refuses the whole list at its first dead element; only a list found fully alive is marked
// changed, and only when the call may change it.
bool checkObjectListElements(const ObjectList& list, void* vector, bool mayChange) {
    std::size_t size = list.size(vector);
    for (std::size_t index = 0; index < size; ++index) {
        if (!list.isLive(list.at(vector, index))) {
            list.raiseDead();
            return false;
        }
    }
    if (mayChange) containerChanged(vector);
    return true;
}

void deleteObjectList(const ObjectList& list, void* vector) { list.destroy(vector); }

// noexcept, so a failure to record the elements is swallowed here rather than thrown into the
// runtime.
void adoptObjectList(const ObjectList& list, void* vector) noexcept {
    try {
        list.adopt(vector);
    } catch (...) {
        // Out of memory: the elements are recorded when they are first read.
    }
}

}  // namespace PythonBinding::Containers
