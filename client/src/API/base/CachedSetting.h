// A setting that an endpoint-side object mirrors: it holds an "unknown" value
// until the endpoint told it one (through a getter's answer) or accepted one
// (through a setter). Used by the streams, triggers and latency receivers of
// wireless endpoints:
//
//   CachedSetting<std::int32_t> sourcePort{-1};
//   std::int32_t Get() const { return impl_->sourcePort.Read<CT::GetFilterSourceUdpPort>(*this); }
//   void Set(std::int32_t p) { impl_->sourcePort.Write<CT::SetFilterSourceUdpPort>(*this, p); }
//
// The commands' own types do the range checks: a ranged argument
// (Corvane::Communication::RangedValue) refuses a value while the command is
// built, so nothing is sent, and a ranged result refuses an answer, so nothing
// is stored. An answer equal to the unknown value is stored and asked again.
#pragma once

#include <utility>

namespace API::Detail {

template <class T>
class CachedSetting {
public:
    explicit CachedSetting(T unknown) : unknown_(unknown), value_(std::move(unknown)) {}

    bool Known() const { return value_ != unknown_; }
    const T& Cached() const { return value_; }

    // The cached value while it is known; else asks with Get and keeps the answer.
    template <class Get, class Object>
    T Read(const Object& object) {
        if (Known()) return value_;
        T answer = static_cast<T>(object.template send<Get>());
        value_ = answer;
        return answer;
    }

    // Sends Set with `value`; keeps it only once the far end accepted it.
    template <class Set, class Object>
    void Write(const Object& object, const T& value) {
        object.template send<Set>(value);
        value_ = value;
    }

private:
    const T unknown_;
    T value_;
};

}  // namespace API::Detail
