// A port with its Ethernet layer on a scripted server, and what the tests read
// back of the requests its layers sent.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "flumen/api/EthernetConfiguration.h"
#include "ServerFixture.h"

namespace LayerTest {

using namespace ApiServersTest;

// A request as its name and its text arguments (the id first is left out).
struct Sent {
    std::string name;
    std::vector<std::string> texts;
    friend bool operator==(const Sent&, const Sent&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Sent& sent) {
        os << sent.name << "(";
        for (const std::string& text : sent.texts) os << "'" << text << "' ";
        return os << ")";
    }
};

// The texts after the leading RemoteId of a request, one per argument:
// strings as they are, integers in decimal.
inline std::vector<std::string> Texts(const RecursiveAttribute& arguments) {
    std::vector<std::string> texts;
    using Kind = RecursiveAttribute::Kind;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const RecursiveAttribute& node = arguments.child(i);
        if (node.kind() == Kind::STRING) texts.push_back(node.get_by_index<std::string>(0));
        else if (node.kind() == Kind::INT32)
            texts.push_back(std::to_string(node.get_by_index<std::int32_t>(0)));
        else texts.push_back("?");
    }
    return texts;
}

class LayerFixture : public ServerTest {
protected:
    // Connects and makes the port with its Ethernet layer: register the
    // layer commands before.
    API::FlumenPort& MakePort() {
        API::FlumenServer* connection = Connect();
        port = connection->InterfaceGetByName("trunk-1-2")->PortCreate();
        port->Layer2EthIISet();
        server.clearCalls();
        return *port;
    }

    // The requests since the last clear, without the command list.
    std::vector<Sent> SentSince() const {
        std::vector<Sent> sent;
        for (const auto& call : server.calls())
            if (call.name != "RPC.Server.GetCommands") sent.push_back({call.name, Texts(call.arguments)});
        return sent;
    }

    API::FlumenPort* port = nullptr;
};

}  // namespace LayerTest
