// The timing record of one call: reports "RPC: <name> <microseconds> us" at
// INFO once, when the reply (or the failure) reached the call's completion, or
// when the record is destroyed without having reported.
#pragma once

#include <chrono>
#include <string>

namespace Corvane::RPC::Detail {

class Benchmark {
public:
    explicit Benchmark(std::string name) : name_(std::move(name)), start_(std::chrono::steady_clock::now()) {}
    ~Benchmark() { report(); }
    Benchmark(const Benchmark&) = delete;
    Benchmark& operator=(const Benchmark&) = delete;

    void report() noexcept;
    bool reported() const { return reported_; }

private:
    std::string name_;
    std::chrono::steady_clock::time_point start_;
    bool reported_ = false;
};

}  // namespace Corvane::RPC::Detail
