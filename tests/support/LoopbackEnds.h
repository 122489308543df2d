// This process's other end of a loopback connection (a tunnel's, or the
// stand-in's), for tests that drive one end themselves: a test can act
// exactly when that end is in a given state, instead of guessing how much the
// socket buffers take or when the kernel has handled a segment. Linux only.
#pragma once

#include <chrono>

namespace Corvane::Testing {

// Waits until this process's other end of the connected loopback socket
// `peer` is no longer writable (its send buffer is full), so that a write
// there waits until `peer` reads; false when `guard` passes first.
bool WaitForWritesHeldUpTowards(int peer, std::chrono::milliseconds guard);

// Ends the stream of the connected loopback socket `peer` and resets the
// connection right after, as a program does that sends a file, shuts its
// sending down and closes while the other side still had something for it:
// once the other end has taken every byte written to it, `peer` shuts its
// sending down and closes with a reset. Takes `peer` over (it is closed on
// return) and waits until the other end's connection is closed, so that
// whatever that end reads next, it reads after the reset; false when `guard`
// passes first.
bool EndThenResetAtOnce(int peer, std::chrono::milliseconds guard);

}  // namespace Corvane::Testing
