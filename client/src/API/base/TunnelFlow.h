// What the connections of one TCP tunnel keep on their way on the port's
// connection to the server, bounded for the tunnel as a whole, and whose turn
// it is to add to it. Everything a tunnel sends waits there, in order, ahead
// of every other call to the same server; and the server's answers to its
// receives wait ahead of every other answer. So the bytes of sends on their
// way to the server, and the receives the server may answer with bytes at
// once, are bounded for the tunnel, however many connections it carries; the
// connections take turns to add to them, first come first served, each going
// to the back once served.
//
// A call is on its way until the server has read it. The server reads a
// connection's requests in order, so an answer to a call tells that every
// call made before it was read. A call that the server has read and not
// answered waits at the server on its peer (a receive on a quiet remote peer,
// a send on one that does not read), not on the connection. When no answer
// comes for a while although turns wait, the tunnel asks the server for a
// call that it answers at once (a probe), whose answer tells what it has
// read: a stalled connection never holds the others up for longer than that,
// and nothing is taken for read that was not.
//
// One thread uses it (the tunnel's); it holds no lock.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

namespace API::Detail {

class TunnelFlow {
public:
    using Clock = std::chrono::steady_clock;
    // The calls of the tunnel, numbered in the order they are handed to the
    // connection to the server.
    using Call = std::uint64_t;

    // A connection of the tunnel, served its turns.
    class Party {
    public:
        // May read once from its local peer and send what it read.
        virtual void readTurn() = 0;
        // May ask the server once for what its remote peer sent.
        virtual void receiveTurn() = 0;

    protected:
        ~Party() = default;

    private:
        friend class TunnelFlow;
        bool waitsToRead_ = false;
        bool waitsToReceive_ = false;
    };

    // `sendBytes`: the bytes of sends on their way that stop further reads
    // (one read may go beyond); `receives`: how many receives may be on
    // their way at once; `quiet`: how long turns wait for an answer before a
    // probe is due.
    TunnelFlow(std::size_t sendBytes, std::size_t receives, Clock::duration quiet);

    // Each numbers a call about to be handed to the connection: a send of
    // `bytes`, a receive, a probe, any other call whose answer is awaited.
    Call sending(std::size_t bytes);
    Call receiving();
    Call probing();
    Call asking();
    // The answer to `call` came.
    void answered(Call call, Clock::time_point now);

    // `party` waits for its turn, once however often it asks.
    void waitToRead(const std::shared_ptr<Party>& party);
    void waitToReceive(const std::shared_ptr<Party>& party);
    // Serves turns while the bounds allow. A turn that asks for another is
    // served again once every party waiting before it was.
    void serve(Clock::time_point now);
    // Whether to send a probe now: turns have waited for the quiet period
    // without an answer, and no probe is on its way.
    bool probeDue(Clock::time_point now) const;
    // When a probe will be due should no answer come meanwhile.
    std::optional<Clock::time_point> probeDueAt() const;

    std::size_t sendBytesOnTheirWay() const { return sendBytes_; }
    std::size_t receivesOnTheirWay() const { return receives_; }

private:
    struct OnItsWay {
        Call call;
        std::size_t bytes;
        bool receive;
    };

    Call add(std::size_t bytes, bool receive);
    // The server has read every call up to `call`.
    void read(Call call);
    bool readsWait() const;
    bool receivesWait() const;

    const std::size_t sendLimit_;
    const std::size_t receiveLimit_;
    const Clock::duration quiet_;
    Call last_ = 0;
    Call readUpTo_ = 0;
    // The probe on its way; 0 for none.
    Call probe_ = 0;
    std::deque<OnItsWay> onItsWay_;
    std::size_t sendBytes_ = 0;
    std::size_t receives_ = 0;
    // Since when turns have waited without an answer.
    Clock::time_point since_{};
    std::deque<std::weak_ptr<Party>> readers_;
    std::deque<std::weak_ptr<Party>> receivers_;
    bool serving_ = false;
};

}  // namespace API::Detail
