// Cost of the body codec on a large batched reply: our Serialize and
// Deserialize of the value tree beside protobuf's own serialise and parse of
// the same message, and the typed paths (a reply written straight from its
// values, read in place into them) beside going through the tree.
//
//   reply = LIST[INT32 [100], LIST of 1000 results, each LIST[INT64 ids x16, INT64 values x16]]
#include <google/protobuf/arena.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "flumen/rpc/Pack.h"
#include "flumen/rpc/proto/PbMessage.pb.h"
#include "flumen/rpc/Serialization.h"

using Corvane::RPC::RecursiveAttribute;

namespace {

RecursiveAttribute BuildReply(int results, int counters) {
    RecursiveAttribute::Children list;
    list.reserve(static_cast<std::size_t>(results));
    std::uint64_t state = 12345;
    for (int r = 0; r < results; ++r) {
        RecursiveAttribute::Int64List ids, values;
        for (int c = 0; c < counters; ++c) {
            ids.push_back(100 + 10 * c);
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            values.push_back(static_cast<std::int64_t>(state >> 24));  // counter-sized numbers
        }
        list.push_back(RecursiveAttribute(RecursiveAttribute::Children{RecursiveAttribute(std::move(ids)),
                                                                        RecursiveAttribute(std::move(values))}));
    }
    return RecursiveAttribute(RecursiveAttribute::Children{RecursiveAttribute(RecursiveAttribute::Int32List{100}),
                                                            RecursiveAttribute(std::move(list))});
}

// Median microseconds per call over several rounds.
template <class F>
double Measure(F&& f) {
    constexpr int kRounds = 15, kCalls = 40;
    for (int i = 0; i < kCalls; ++i) f();  // warm up
    std::vector<double> rounds;
    for (int r = 0; r < kRounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kCalls; ++i) f();
        const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
        rounds.push_back(elapsed.count() / kCalls);
    }
    std::sort(rounds.begin(), rounds.end());
    return rounds[rounds.size() / 2];
}

volatile std::size_t sink;

void Report(const char* step, double ours, const char* otherName, double other) {
    std::printf("%-34s %8.1f us   %-34s %8.1f us   ratio %.2f\n", step, ours, otherName, other, ours / other);
}

}  // namespace

int main() {
    const RecursiveAttribute reply = BuildReply(1000, 16);
    const std::string body = Corvane::RPC::Serialize(reply);

    google::protobuf::Arena arena;
    auto* message = google::protobuf::Arena::CreateMessage<PbMessage>(&arena);
    if (!message->ParseFromString(body)) return 1;
    std::printf("reply body: %zu bytes, 1000 results of 16 counters\n", body.size());

    const double ourSerialize = Measure([&] { sink = Corvane::RPC::Serialize(reply).size(); });
    const double pbSerialize = Measure([&] { sink = message->SerializeAsString().size(); });
    const double ourDeserialize = Measure([&] { sink = Corvane::RPC::Deserialize(body).size(); });
    // Parsed as Deserialize parses: on an arena whose first block is kept between calls.
    static std::vector<char> keptBlock(2 * 1024 * 1024);
    const double pbParse = Measure([&] {
        google::protobuf::ArenaOptions options;
        options.initial_block = keptBlock.data();
        options.initial_block_size = keptBlock.size();
        google::protobuf::Arena a(options);
        auto* m = google::protobuf::Arena::CreateMessage<PbMessage>(&a);
        sink = m->ParseFromString(body) ? m->list_size() : 0;
    });

    // The same reply as typed values.
    using Results = std::vector<std::pair<std::vector<std::int64_t>, std::vector<std::int64_t>>>;
    std::tuple<std::int32_t, Results> typed;
    Corvane::RPC::Unpack(reply, typed);
    const double typedWrite = Measure([&] { sink = Corvane::RPC::EncodeValue(typed).size(); });
    const double treeWrite = Measure([&] { sink = Corvane::RPC::Serialize(Corvane::RPC::Pack(typed)).size(); });
    const double typedRead = Measure([&] {
        std::tuple<std::int32_t, Results> read;
        Corvane::RPC::Read(Corvane::RPC::ViewBody(body), read);
        sink = std::get<1>(read).size();
    });
    const double treeRead = Measure([&] {
        std::tuple<std::int32_t, Results> read;
        Corvane::RPC::Unpack(Corvane::RPC::Deserialize(body), read);
        sink = std::get<1>(read).size();
    });

    Report("Serialize (tree to body)", ourSerialize, "protobuf serialise", pbSerialize);
    Report("Deserialize (body to tree)", ourDeserialize, "protobuf parse", pbParse);
    Report("typed values written straight", typedWrite, "Pack, then Serialize", treeWrite);
    Report("typed values read in place", typedRead, "Deserialize, then Unpack", treeRead);
    return 0;
}
