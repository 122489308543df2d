#include "Serialization.h"

#include <google/protobuf/arena.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/stubs/common.h>

#include <stdexcept>

#include "PbMessage.pb.h"

namespace Corvane::RPC {

namespace {

// Fills one PbMessage from one node; each repeated field is reserved for the
// exact element count, so an array is copied once.
struct Composer {
    PbMessage& message;

    void operator()(const RecursiveAttribute::Int32List& v) {
        auto* field = message.mutable_int32value();
        field->Reserve(static_cast<int>(v.size()));
        field->Add(v.begin(), v.end());
        message.set_type(PbMessage::INT32);
    }
    void operator()(const RecursiveAttribute::Int64List& v) {
        auto* field = message.mutable_int64value();
        field->Reserve(static_cast<int>(v.size()));
        field->Add(v.begin(), v.end());
        message.set_type(PbMessage::INT64);
    }
    void operator()(const RecursiveAttribute::DoubleList& v) {
        auto* field = message.mutable_doublevalue();
        field->Reserve(static_cast<int>(v.size()));
        field->Add(v.begin(), v.end());
        message.set_type(PbMessage::DOUBLE);
    }
    void operator()(const RecursiveAttribute::StringList& v) {
        auto* field = message.mutable_stringvalue();
        field->Reserve(static_cast<int>(v.size()));
        for (const auto& s : v) field->Add()->assign(s);
        message.set_type(PbMessage::STRING);
    }
    void operator()(const RecursiveAttribute::Children& children) {
        auto* field = message.mutable_list();
        field->Reserve(static_cast<int>(children.size()));
        for (const auto& child : children) {
            Composer nested{*field->Add()};
            RecursiveAttribute::GenericVisitorWrapper<Composer> wrapper(nested);
            child.apply(wrapper);
        }
        message.set_type(PbMessage::LIST);
    }
};

template <class T, class Field>
RecursiveAttribute CopyArray(const Field& field) {
    return RecursiveAttribute(std::vector<T>(field.begin(), field.end()));
}

RecursiveAttribute DecomposePbMessage(const PbMessage& message) {
    switch (message.type()) {
        case PbMessage::LIST: {
            RecursiveAttribute::Children children;
            children.reserve(static_cast<std::size_t>(message.list_size()));
            for (const auto& nested : message.list()) children.push_back(DecomposePbMessage(nested));
            return RecursiveAttribute(std::move(children));
        }
        case PbMessage::INT32: return CopyArray<std::int32_t>(message.int32value());
        case PbMessage::INT64: return CopyArray<std::int64_t>(message.int64value());
        case PbMessage::DOUBLE: return CopyArray<double>(message.doublevalue());
        case PbMessage::STRING: return CopyArray<std::string>(message.stringvalue());
    }
    throw std::logic_error("Invalid PbMessage type.");
}

// Shuts the protobuf runtime down at process exit.
struct ProtobufShutdown {
    ~ProtobufShutdown() { google::protobuf::ShutdownProtobufLibrary(); }
} protobufShutdown;

}  // namespace

std::string Serialize(const RecursiveAttribute& tree) {
    google::protobuf::Arena arena;
    auto* message = google::protobuf::Arena::CreateMessage<PbMessage>(&arena);
    Composer composer{*message};
    RecursiveAttribute::GenericVisitorWrapper<Composer> wrapper(composer);
    tree.apply(wrapper);
    return message->SerializeAsString();
}

void Deserialize(std::string_view bytes, RecursiveAttribute& target) {
    if (bytes.size() > static_cast<std::size_t>(kMaxBodyBytes)) throw std::runtime_error("Failed to deserialize message.");
    google::protobuf::Arena arena;
    auto* message = google::protobuf::Arena::CreateMessage<PbMessage>(&arena);
    google::protobuf::io::CodedInputStream input(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                 static_cast<int>(bytes.size()));
    input.SetTotalBytesLimit(kMaxBodyBytes);
    input.SetRecursionLimit(kMaxNesting);
    // The partial parse plus the explicit check keeps protobuf from logging the
    // missing required field itself.
    if (!message->ParsePartialFromCodedStream(&input) || !input.ConsumedEntireMessage() ||
        !message->IsInitialized())
        throw std::runtime_error("Failed to deserialize message.");
    target = DecomposePbMessage(*message);
}

RecursiveAttribute Deserialize(std::string_view bytes) {
    RecursiveAttribute tree;
    Deserialize(bytes, tree);
    return tree;
}

}  // namespace Corvane::RPC
