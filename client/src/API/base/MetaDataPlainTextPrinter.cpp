/*
 * Prints a node's name line, then each attribute in VisitAttributes order with its text or failure
 * note, then each child through a new printer one level deeper, and finally the closing brace.
 * AttributeText is what keeps a failing getter from stopping the print.
 */
#include "flumen/api/MetaDataPlainTextPrinter.h"

#include <exception>
#include <ostream>

#include "flumen/api/ErrorMessages.h"
#include "flumen/api/Exception.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/MetaData.h"
#include "flumen/communication/ServerErrors.h"

namespace API {

namespace {

// The value of one attribute, or a note saying why there is none.
std::string AttributeText(const MetaData::AttributeGetter& getter) {
    try {
        std::string value = getter();
        // An empty value becomes "(empty)" so the line does not end right after the colon.
        return value.empty() ? "(empty)" : value;
    } catch (const PrivateExceptions::CounterUnavailable&) {
        return "(unavailable)";
    } catch (const Exception& e) {
        return "(Error: " + GetErrorMessage(e.GetCode(), e.GetAdditionalInfo()) + ")";
    } catch (const Corvane::RPC::Exception& e) {
        // The message is keyed by the last of the RPC error's type names, or by an empty name when
        // it has none.
        const std::string last = e.typeNames().empty() ? std::string() : e.typeNames().back();
        return "(Error: " + GetErrorMessage(last, e.message()) + ")";
    } catch (const std::exception& e) {
        return std::string("(Caught exception: ") + e.what() + ")";
    }
}

}  // namespace

std::ostream& MetaDataPlainTextPrinter::print(std::ostream& os) {
    os << indent_ << metadata_->GetMetaDataName() << ": {" << '\n';
    metadata_->VisitAttributes([&](const std::string& name, const MetaData::AttributeGetter& getter) {
        os << indent_ << indentUnit_ << name << ": " << AttributeText(getter) << '\n';
    });
    for (const MetaData* child : metadata_->GetMetaDataChildren()) MetaDataPlainTextPrinter(child, level_ + 1).print(os);
    os << indent_ << "}" << '\n';
    return os;
}

}  // namespace API
