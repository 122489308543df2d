// The base of every API object: its place in the description tree, its
// life-cycle hooks, the back-reference slot, live-instance accounting and an
// object id.
#pragma once

#include <cstdint>
#include <string>

#include "flumen/api/DescriptionFormat.h"
#include "flumen/api/InstanceCounter.h"
#include "flumen/api/MetaData.h"
#include "flumen/api/WithBackReference.h"

namespace API {

namespace Detail {
class ClientOwner;
}  // namespace Detail

// The id that the next object takes; 0 when the library is loaded.
extern std::int32_t sObjectId;

namespace Detail {
class NonCopyable {
protected:
    NonCopyable() = default;
    ~NonCopyable() = default;
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;
};
}  // namespace Detail

class AbstractObject : public MetaData, public WithBackReference, public CountedInstance, private Detail::NonCopyable {
public:
    // Registers with `parent` (when not null) as its last metadata child.
    AbstractObject(AbstractObject* parent, const std::string& metaDataName);
    AbstractObject(AbstractObject& parent, const std::string& metaDataName);
    ~AbstractObject() override;

    // The metadata parent when it is an AbstractObject, else null.
    AbstractObject* ParentGet();
    const AbstractObject* ParentGet() const;

    // `RefreshImpl` of this object, then `Refresh` of each child in
    // registration order; the first error ends the walk.
    void Refresh();
    // Refreshes, then prints this subtree as indented plain text (the only
    // format there is, whatever `format` says).
    std::string DescriptionGet(DescriptionFormat format = DescriptionFormat::PlainText);

    // Called by the owning handle right after construction and right before
    // deletion. The base bodies only return true.
    virtual bool Initialize() = 0;
    virtual bool Finalize() = 0;
    // One synchronous fetch of the object's own figures; nothing in the base.
    virtual void RefreshImpl();

    std::int32_t ObjectIdGet() const { return objectId_; }

    AbstractObject* AsAbstractObject() override { return this; }
    const AbstractObject* AsAbstractObject() const override { return this; }
    // The connection this object owns, when it owns one (a server, a Rallyhub).
    virtual Detail::ClientOwner* AsClientOwner() { return nullptr; }

private:
    std::int32_t objectId_;
};

}  // namespace API
