// Whether writes towards a test's peer are held up, for tests whose other end
// of a loopback connection (a tunnel's, or the stand-in's) runs in the test
// process: a test can then act exactly when a write to its peer waits for the
// peer to read, instead of guessing how much the socket buffers take.
#pragma once

#include <chrono>

namespace Corvane::Testing {

// Waits until this process's other end of the connected loopback socket
// `peer` is no longer writable (its send buffer is full), so that a write
// there waits until `peer` reads; false when `guard` passes first.
bool WaitForWritesHeldUpTowards(int peer, std::chrono::milliseconds guard);

}  // namespace Corvane::Testing
