// The base of the printers that write a description subtree.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace API {

class MetaData;

class AbstractMetaDataPrinter {
public:
    // `level` is the nesting depth, 0 for the node on which printing starts.
    AbstractMetaDataPrinter(const MetaData* metadata, std::uint64_t level)
        : metadata_(metadata), level_(level), indentUnit_("  "), indent_(2 * level, ' ') {}
    virtual ~AbstractMetaDataPrinter() = default;

    virtual std::ostream& print(std::ostream& os) = 0;

protected:
    const MetaData* metadata_;
    std::uint64_t level_;
    std::string indentUnit_;
    std::string indent_;
};

}  // namespace API
