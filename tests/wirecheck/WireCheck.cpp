// flumen-wirecheck COMMAND: one request per input line, one answer per output line.
//
//   encode   tree text           -> hex body from Serialize, or "ERROR <text>"
//   decode   hex body            -> tree text from Deserialize, or "ERROR <text>"
//   frame    hex body            -> hex of the frame built from it (fresh process: ids from 0)
//   unframe  hex frame           -> "OK <hex body>" once header and body are accepted,
//                                   "REFUSED" otherwise
// Hex is lower-case without blanks; an empty line is an empty byte string.
#include <cstring>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

#include "FrameBytes.h"
#include "flumen/rpc/Message.h"
#include "flumen/rpc/RecursiveAttribute.h"
#include "flumen/rpc/Serialization.h"
#include "TreeText.h"

namespace {

using Corvane::RPC::MessageProtocol::Message;

std::string FromHex(const std::string& hex) {
    if (hex.size() % 2 != 0) throw std::invalid_argument("odd number of hex digits");
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::string ToHex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 15]);
    }
    return hex;
}

std::string Unframe(const std::string& wire) {
    if (wire.size() < Message::kHeaderSize) return "REFUSED";
    Message message;
    std::memcpy(message.data(), wire.data(), Message::kHeaderSize);
    if (!message.decode_header()) return "REFUSED";
    const std::string_view body = std::string_view(wire).substr(Message::kHeaderSize);
    if (!Corvane::Testing::FillBody(message, body) || message.body_size() != body.size()) return "REFUSED";
    if (!message.decode_body()) return "REFUSED";
    return "OK " + ToHex(message.body());
}

std::string Answer(const std::string& command, const std::string& line) {
    if (command == "encode") return ToHex(Corvane::RPC::Serialize(WireCheck::ParseTree(line)));
    if (command == "decode") return Corvane::RPC::ToString(Corvane::RPC::Deserialize(FromHex(line)));
    if (command == "frame") {
        const Message frame(FromHex(line));
        return ToHex(std::string_view(frame.data(), frame.size()));
    }
    return Unframe(FromHex(line));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc == 2 ? argv[1] : "";
    if (command != "encode" && command != "decode" && command != "frame" && command != "unframe") {
        std::cerr << "usage: flumen-wirecheck encode|decode|frame|unframe < lines\n";
        return 2;
    }
    std::ios::sync_with_stdio(false);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        try {
            std::cout << Answer(command, line) << '\n';
        } catch (const std::exception& e) {
            std::cout << "ERROR " << e.what() << '\n';
        }
    }
    return 0;
}
