#include "MetaData.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace API {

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
    attributes_[name] = std::move(getter);
}

std::size_t MetaData::UnregisterAttribute(const std::string& name) { return attributes_.erase(name); }

}  // namespace API
