#include "Serialization.h"

#include <google/protobuf/arena.h>
#include <google/protobuf/stubs/common.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <stdexcept>

#include "BodyDecoder.h"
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

// The arena of one message being built. Its first block is kept for the next
// message (one block for the process, taken by whichever thread comes first;
// another thread at the same time makes one of its own), so that a typical
// body is built without taking fresh memory from the system and faulting it
// in each time. A larger message spills into blocks of
// its own and makes the kept block grow, up to kMaxKeptBlock. The kept block
// is never freed: messages made while the process exits still find it valid.
class MessageArena {
public:
    MessageArena() : arena_(Options(block_.get())) {}
    ~MessageArena() {
        const auto used = static_cast<std::size_t>(arena_.SpaceAllocated());
        if (used > block_.get()->size) wanted_.store(std::min(kMaxKeptBlock, used + used / 4), std::memory_order_relaxed);
    }
    MessageArena(const MessageArena&) = delete;
    MessageArena& operator=(const MessageArena&) = delete;

    PbMessage* newMessage() { return google::protobuf::Arena::CreateMessage<PbMessage>(&arena_); }

private:
    static constexpr std::size_t kFirstKeptBlock = 64 * 1024;
    static constexpr std::size_t kMaxKeptBlock = 2 * 1024 * 1024;
    static constexpr std::size_t kSpillBlock = 256 * 1024;

    struct alignas(16) KeptBlock {
        std::size_t size;
        char* data() { return reinterpret_cast<char*>(this + 1); }
    };

    // Takes the kept block (or makes one) and hands it back once the arena
    // that used it is gone.
    class BlockLease {
    public:
        BlockLease() {
            const std::size_t wanted = wanted_.load(std::memory_order_relaxed);
            block_ = kept_.exchange(nullptr, std::memory_order_acq_rel);
            if (block_ && block_->size >= wanted) return;
            std::free(block_);
            block_ = static_cast<KeptBlock*>(std::malloc(sizeof(KeptBlock) + wanted));
            if (!block_) throw std::bad_alloc();
            block_->size = wanted;
        }
        ~BlockLease() {
            if (KeptBlock* other = kept_.exchange(block_, std::memory_order_acq_rel)) std::free(other);
        }
        BlockLease(const BlockLease&) = delete;
        BlockLease& operator=(const BlockLease&) = delete;
        KeptBlock* get() const { return block_; }

    private:
        KeptBlock* block_;
    };

    static google::protobuf::ArenaOptions Options(KeptBlock* block) {
        google::protobuf::ArenaOptions options;
        options.initial_block = block->data();
        options.initial_block_size = block->size;
        options.max_block_size = kSpillBlock;
        return options;
    }

    static std::atomic<KeptBlock*> kept_;
    static std::atomic<std::size_t> wanted_;
    BlockLease block_;                // destroyed after the arena
    google::protobuf::Arena arena_;
};

std::atomic<MessageArena::KeptBlock*> MessageArena::kept_{nullptr};
std::atomic<std::size_t> MessageArena::wanted_{MessageArena::kFirstKeptBlock};

// Shuts the protobuf runtime down at process exit.
struct ProtobufShutdown {
    ~ProtobufShutdown() { google::protobuf::ShutdownProtobufLibrary(); }
} protobufShutdown;

}  // namespace

std::string Serialize(const RecursiveAttribute& tree) {
    MessageArena arena;
    PbMessage* message = arena.newMessage();
    Composer composer{*message};
    RecursiveAttribute::GenericVisitorWrapper<Composer> wrapper(composer);
    tree.apply(wrapper);
    return message->SerializeAsString();
}

void Deserialize(std::string_view bytes, RecursiveAttribute& target) {
    if (bytes.size() > static_cast<std::size_t>(kMaxBodyBytes) || !DecodeBody(bytes, kMaxNesting, target))
        throw std::runtime_error("Failed to deserialize message.");
}

RecursiveAttribute Deserialize(std::string_view bytes) {
    RecursiveAttribute tree;
    Deserialize(bytes, tree);
    return tree;
}

}  // namespace Corvane::RPC
