// The RTP counter ids' printed names, and key material that never prints.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "flumen/communication/RTPTypes.h"
#include "flumen/communication/SecretBytes.h"
#include "flumen/rpc/Pack.h"

namespace C = Corvane::Communication;

namespace {

// Captures whatever operator<< writes for a value, so printed names and masks compare as strings.
template <class T>
std::string Printed(const T& value) {
    std::ostringstream os;
    os << value;
    return os.str();
}

TEST(RTPVocabulary, CounterIdsPrintTheirNamesAndUnknownOnesTheirNumber) {
    using In = C::RTP::InboundResultId;
    using Out = C::RTP::OutboundResultId;
    EXPECT_EQ(Printed(In{0}), "ssrc");
    EXPECT_EQ(Printed(In{11}), "received_prior");
    EXPECT_EQ(Printed(In{12}), "inter_arrival_jitter");
    EXPECT_EQ(Printed(In{15}), "timestamp_prior");
    // Ids past the named ones, and negative ids, print as the type name with the number in
    // parentheses.
    EXPECT_EQ(Printed(In{16}), "InboundResultId(16)");
    EXPECT_EQ(Printed(In{-1}), "InboundResultId(-1)");
    // Outbound ids are numbered sparsely: 100 and 140 have names while 12 has none.
    EXPECT_EQ(Printed(Out{100}), "TimestampWrapArounds");
    EXPECT_EQ(Printed(Out{140}), "NumberOfPacketsLost");
    EXPECT_EQ(Printed(Out{12}), "OutboundResultId(12)");
}

TEST(RTPVocabulary, SecretsTravelByteForByteAndPrintMasked) {
    const C::SecretBytes secret(std::string("k\0y", 3));
    // The mask is always eight asterisks, hiding even the secret's length. An empty secret prints
    // the same.
    EXPECT_EQ(Printed(secret), "********");
    EXPECT_EQ(Printed(C::SecretBytes()), "********");
    const auto packed = Corvane::RPC::Pack(secret);
    // Packing keeps the embedded NUL, so the secret travels as one three-byte string and unpacks
    // equal.
    EXPECT_EQ(packed.get_by_index<std::string>(0), std::string("k\0y", 3));
    C::SecretBytes read;
    Corvane::RPC::Unpack(packed, read);
    EXPECT_EQ(read, secret);
}

}  // namespace
