/*
 * Implements the base of API objects. It hands out a running object id and finds the parent
 * through the metadata tree. Refresh updates an object and then its children depth-first, and
 * DescriptionGet prints the refreshed subtree as plain text.
 */
#include "flumen/api/FlumenObject.h"

#include <algorithm>
#include <sstream>
#include <typeinfo>

#include "flumen/api/MetaDataPlainTextPrinter.h"

namespace API {

// The next id to hand out, shared by every object in the process.
std::int32_t sObjectId = 0;

namespace {
std::int32_t TakeObjectId() {
    const std::int32_t id = sObjectId;
    // Wraps instead of overflowing.
    sObjectId = static_cast<std::int32_t>(static_cast<std::uint32_t>(id) + 1u);
    return id;
}
}  // namespace

AbstractObject::AbstractObject(AbstractObject* parent, const std::string& metaDataName)
    : MetaData(parent, metaDataName), objectId_(TakeObjectId()) {}

AbstractObject::AbstractObject(AbstractObject& parent, const std::string& metaDataName)
    : AbstractObject(&parent, metaDataName) {}

AbstractObject::~AbstractObject() = default;

AbstractObject* AbstractObject::ParentGet() {
    MetaData* parent = GetMetaDataParent();
    return parent ? parent->AsAbstractObject() : nullptr;
}

const AbstractObject* AbstractObject::ParentGet() const {
    const MetaData* parent = GetMetaDataParent();
    return parent ? parent->AsAbstractObject() : nullptr;
}

bool AbstractObject::Initialize() { return true; }

bool AbstractObject::Finalize() { return true; }

void AbstractObject::RefreshImpl() {}

void AbstractObject::Refresh() {
    RefreshImpl();
    // The children present now; walked by index so that a refresh that adds
    // or removes children never leaves the walk on a stale entry.
    const std::vector<MetaData*>& children = GetMetaDataChildren();
    const std::size_t count = children.size();
    // Children added during the walk are not visited, because count was fixed beforehand; a
    // shrinking list ends the loop early. A child that is not an AbstractObject makes dynamic_cast
    // throw std::bad_cast.
    for (std::size_t i = 0; i < count && i < children.size(); ++i)
        dynamic_cast<AbstractObject&>(*children[i]).Refresh();
}

// The format argument is ignored. The tree is refreshed first, so the printed text shows current
// values.
std::string AbstractObject::DescriptionGet(DescriptionFormat /*format*/) {
    Refresh();
    std::ostringstream os;
    MetaDataPlainTextPrinter(this, 0).print(os);
    return os.str();
}

}  // namespace API
