#include "MetaData.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace API {

namespace {
// Room for the attributes of a typical result object at its first registration.
constexpr std::size_t kFirstPendingAttributes = 12;
}  // namespace

MetaData::MetaData(MetaData* parent, std::string name) : parent_(parent), name_(std::move(name)) {
    if (parent_) parent_->RegisterChild(this);
}

MetaData::~MetaData() {
    if (parent_) parent_->UnregisterChild(this);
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
    if (pendingAttributes_.empty()) pendingAttributes_.reserve(kFirstPendingAttributes);
    pendingAttributes_.emplace_back(name, std::move(getter));
}

std::size_t MetaData::UnregisterAttribute(const std::string& name) {
    EnterPendingAttributes();
    return attributes_.erase(name);
}

// In registration order, so that a later registration of a name replaces an earlier one.
void MetaData::EnterPendingAttributes() const {
    for (auto& [name, getter] : pendingAttributes_) attributes_.insert_or_assign(std::move(name), std::move(getter));
    pendingAttributes_.clear();
    pendingAttributes_.shrink_to_fit();
}

}  // namespace API
