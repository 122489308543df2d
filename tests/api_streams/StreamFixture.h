// A scripted test server with one port, whose streams and frames get ids from
// the server's counters: streams from 2000, frames from 3000. Every stream and
// frame command is answered (setters with nothing, flag reads with `flags`),
// unless a test scripts it otherwise.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "flumen/api/Frame.h"
#include "flumen/api/Stream.h"
#include "ServerFixture.h"

namespace StreamTest {

using namespace ApiServersTest;

// The second argument of a request, after the object's id.
template <class T>
T SecondArgument(const RecursiveAttribute& arguments) {
    RemoteId id;
    T value{};
    Corvane::RPC::Detail::UnpackStructImpl(arguments, id, value);
    return value;
}

inline const std::vector<std::string> kFlagGetters = {
    "Frame.GetL3AutoChecksumEnabled", "Frame.GetL3AutoLengthEnabled", "Frame.GetL4AutoChecksumEnabled",
    "Frame.GetL4AutoLengthEnabled"};

class StreamServer : public ServerTest {
protected:
    // `listFlagGetters`: whether the server offers the four flag reads.
    explicit StreamServer(bool listFlagGetters = true) {
        auto nextStream = std::make_shared<std::int64_t>(2000);
        auto nextFrame = std::make_shared<std::int64_t>(3000);
        server.on("Stream.Create", [nextStream](const RecursiveAttribute&) { return Pack(RemoteId((*nextStream)++)); });
        server.on("Frame.Create", [nextFrame](const RecursiveAttribute&) { return Pack(RemoteId((*nextFrame)++)); });
        for (const char* command :
             {"Stream.Destroy", "Stream.SetNumberOfFrames", "Stream.SetInterFrameGap", "Stream.SetInitialTimeToWait",
              "Stream.Start", "Stream.Stop", "Stream.ClearCounters", "Frame.Destroy", "Frame.SetBytes",
              "Frame.SetL3AutoChecksumEnabled", "Frame.SetL3AutoLengthEnabled", "Frame.SetL4AutoChecksumEnabled",
              "Frame.SetL4AutoLengthEnabled", "Frame.ClearCounters"})
            server.reply(command, Pack());
        if (listFlagGetters)
            for (std::size_t i = 0; i < kFlagGetters.size(); ++i)
                server.on(kFlagGetters[i], [this, i](const RecursiveAttribute&) { return Pack(flags[i]); });
    }

    // Connects and makes the port; after the constructor, so that a test can
    // script commands first.
    API::FlumenPort& Port() {
        if (!port) port = Connect()->InterfaceGetByName("trunk-1-1")->PortCreate();
        return *port;
    }
    API::Stream& NewStream() { return *Port().TxStreamAdd(); }

    // What the flag reads answer, in the order L3 checksum, L3 length, L4 checksum, L4 length.
    bool flags[4] = {true, false, true, false};
    API::FlumenPort* port = nullptr;
};

}  // namespace StreamTest
