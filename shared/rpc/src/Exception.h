// The RPC layer's error: a list of class names, base first, and a message.
// `what` gives the most derived name; a remote error read from a reply carries
// the names the peer sent.
#pragma once

#include <exception>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "flumen/rpc/Pack.h"

namespace Corvane::RPC {

class Exception : public virtual std::exception {
public:
    Exception() = default;
    explicit Exception(std::string message) : message_(std::move(message)) {}
    Exception(std::vector<std::string> typeNames, std::string message)
        : typeNames_(std::move(typeNames)), message_(std::move(message)) {}

    const std::vector<std::string>& typeNames() const { return typeNames_; }
    const std::string& message() const { return message_; }
    // The last (most derived) type name; "Exception" when the list is empty.
    const char* what() const noexcept override {
        return typeNames_.empty() ? "Exception" : typeNames_.back().c_str();
    }

    // Formats any streamable value, numbers in decimal.
    template <class T>
    static std::string ConvertToString(const T& value) {
        std::ostringstream os;
        os << value;
        return os.str();
    }

protected:
    // Each class's constructor appends its own name after its base's.
    void appendTypeName(std::string name) { typeNames_.push_back(std::move(name)); }
    void setMessage(std::string message) { message_ = std::move(message); }

private:
    std::vector<std::string> typeNames_;
    std::string message_;
};

// A remote error travels as LIST [STRING type names, STRING message].
template <>
struct Codec<Exception> {
    static RecursiveAttribute pack(const Exception& e) {
        return Detail::PackStruct(e.typeNames(), e.message());
    }
    static void unpack(const RecursiveAttribute& t, Exception& e) {
        std::vector<std::string> names;
        std::string message;
        Detail::UnpackTuple(t, std::tie(names, message));
        e = Exception(std::move(names), std::move(message));
    }
};

// The remote error of a code-101 reply.
inline Exception Extract(const RecursiveAttribute& value) {
    Exception e;
    Unpack(value, e);
    return e;
}

}  // namespace Corvane::RPC
