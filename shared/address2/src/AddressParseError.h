// The common shape of the address parse errors: a fixed `what()` per address
// kind and a copy of the text that failed. Each address class derives its own
// nested ParseError from it, so that the error's type name (which an error
// reaching Python shows) is the address's, as Corvane::IPv4Address::ParseError.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace Corvane::Detail {

template <class Address>
class AddressParseError : public virtual std::exception {
public:
    explicit AddressParseError(std::string text) : text_(std::move(text)) {}
    const char* what() const noexcept override { return Address::kParseErrorText; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace Corvane::Detail
