// Writes a description subtree as indented plain text:
//
//   Name: {
//     attribute: value
//     Child: {
//     }
//   }
//
// Attributes come in name order, before the children. A getter that fails
// leaves a note in place of its value and printing goes on.
#pragma once

#include "flumen/api/AbstractMetaDataPrinter.h"

namespace API {

class MetaDataPlainTextPrinter : public AbstractMetaDataPrinter {
public:
    using AbstractMetaDataPrinter::AbstractMetaDataPrinter;
    std::ostream& print(std::ostream& os) override;
};

}  // namespace API
