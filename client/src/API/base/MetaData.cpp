/*
 * Implements the nodes of the description tree. Construction interns the name and links the node
 * under its parent; destruction unlinks it in both directions. Attributes come from two places
 * merged at read time: the class table from ClassAttributes and a per-object map made on first
 * use, where an empty optional hides a class entry. VisitAttributes walks both side by side, and
 * GetAttributeGetters collects that walk into a map.
 */
#include "flumen/api/MetaData.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <unordered_set>
#include <utility>

#include "flumen/api/AttributeTable.h"

namespace API {

namespace {

// The texts of all names given so far; never freed, so that an object made
// or destroyed late at exit still finds them.
const std::string* SharedName(std::string name) {
    struct Names {
        std::mutex mutex;
        std::unordered_set<std::string> texts;
    };
    // The mutex guards nodes named on several threads at once.
    static Names* names = new Names;
    std::lock_guard<std::mutex> lock(names->mutex);
    // On a duplicate, insert returns the existing element. Two nodes named "Port" therefore get
    // the same pointer. Set elements stay at their addresses across rehashing, so the pointer
    // remains valid.
    return &*names->texts.insert(std::move(name)).first;
}

}  // namespace

MetaData::MetaData(MetaData* parent, std::string name) : parent_(parent), name_(SharedName(std::move(name))) {
    if (parent_) parent_->RegisterChild(this);
}

MetaData::~MetaData() {
    if (parent_) parent_->UnregisterChild(this);
    // Children are not destroyed, only unlinked, so their own destructors later skip this node.
    for (MetaData* child : children_) child->parent_ = nullptr;
}

void MetaData::RegisterChild(MetaData* child) {
    if (std::find(children_.begin(), children_.end(), child) != children_.end())
        throw std::runtime_error("RegisterChild: object already registered.");
    children_.push_back(child);
}

void MetaData::UnregisterChild(MetaData* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
}

void MetaData::RegisterAttributeImpl(const std::string& name, AttributeGetter getter) {
    if (!ownAttributes_) ownAttributes_ = std::make_unique<OwnAttributes>();
    // Also replaces an empty entry, which restores an attribute that had been masked.
    ownAttributes_->insert_or_assign(name, std::move(getter));
}

// Example: class has "Rate" and nothing is own → a masking entry is added, returns 1. A second
// call finds that entry empty → returns 0. An own-only "X" is erased → returns 1.
std::size_t MetaData::UnregisterAttribute(const std::string& name) {
    const bool inClass = ClassAttributes().Contains(name);
    if (ownAttributes_) {
        auto own = ownAttributes_->find(name);
        if (own != ownAttributes_->end()) {
            const bool present = own->second.has_value();
            if (inClass) own->second.reset();
            else ownAttributes_->erase(own);
            return present ? 1 : 0;
        }
    }
    if (!inClass) return 0;
    if (!ownAttributes_) ownAttributes_ = std::make_unique<OwnAttributes>();
    ownAttributes_->emplace(name, std::nullopt);
    return 1;
}

const AttributeTable& MetaData::ClassAttributes() const {
    static const AttributeTable none;
    return none;
}

// The class's entries and the object's own, merged by name; an own entry
// replaces or removes a class entry of its name.
void MetaData::VisitAttributes(const std::function<void(const std::string&, const AttributeGetter&)>& visit) const {
    const std::vector<AttributeTable::Entry>& shared = ClassAttributes().Entries();
    static const OwnAttributes noOwn;
    const OwnAttributes& own = ownAttributes_ ? *ownAttributes_ : noOwn;
    auto next = shared.begin();
    auto nextOwn = own.begin();
    while (next != shared.end() || nextOwn != own.end()) {
        // Take the class entry when the own map is used up or the class name sorts first.
        if (nextOwn == own.end() || (next != shared.end() && next->name < nextOwn->first)) {
            const AttributeTable::Getter& getter = next->getter;
            // Wraps the class getter, which takes the node, into a no-argument getter bound to
            // this node.
            visit(next->name, [this, &getter] { return getter(*this); });
            ++next;
            continue;
        }
        // Same name: the class entry is skipped and the own one wins; an empty own entry visits
        // nothing. Example: class {A,B}, own {B: none, C: g} → visits A, then C.
        if (next != shared.end() && next->name == nextOwn->first) ++next;
        if (nextOwn->second) visit(nextOwn->first, *nextOwn->second);
        ++nextOwn;
    }
}

MetaData::AttributeGetters MetaData::GetAttributeGetters() const {
    AttributeGetters getters;
    VisitAttributes([&getters](const std::string& name, const AttributeGetter& getter) {
        // Names arrive in ascending order, so hinting at the end keeps each insertion cheap.
        getters.emplace_hint(getters.end(), name, getter);
    });
    return getters;
}

}  // namespace API
