// Settings a client keeps for its remote objects: a change is kept once the
// server took it, a refused one changes nothing, and an interrupted one (it
// may or may not have reached the server) leaves the setting unknown: asked
// again where the server can be asked, refused where it cannot.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/RemoteSetting.h"
#include "flumen/rpc/ReplyWait.h"

namespace {

struct SetValue {
    using result_type = void;
};
struct GetValue {
    using result_type = int;
};

enum class Outcome {
    Taken,
    Refused,
    Interrupted,
    // Of a change made of several requests: one refused after an earlier one
    // was taken; one broken off before its changing request went out.
    RefusedPartWay,
    InterruptedBeforeSending
};

// A remote object whose next command has the outcome set; its getter answers `answer`.
struct FakeObject {
    mutable Outcome next = Outcome::Taken;
    mutable std::vector<std::string> sent;
    int answer = 42;

    template <class C, class... Values>
    typename C::result_type send(const Values&...) const {
        const Outcome outcome = std::exchange(next, Outcome::Taken);
        sent.push_back(std::is_same_v<C, GetValue> ? "get" : "set");
        if (outcome == Outcome::Refused) throw std::runtime_error("refused");
        if (outcome == Outcome::Interrupted) throw Corvane::RPC::CallInterrupted();
        if constexpr (std::is_same_v<C, GetValue>) return answer;
    }
};

template <class Setting>
void SetWith(const FakeObject& object, Setting& setting, Outcome outcome, int value) {
    object.next = outcome;
    try {
        setting.template Set<SetValue>(object, value);
    } catch (const std::runtime_error&) {
    } catch (const Corvane::RPC::CallInterrupted&) {
    }
}

TEST(RemoteSetting, ACachedSettingIsAskedAgainOnlyAfterAnInterruptedChange) {
    struct Case {
        const char* name;
        Outcome outcome;
        int read;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"taken", Outcome::Taken, 7, {"set"}},
        {"refused", Outcome::Refused, 5, {"set"}},
        {"interrupted", Outcome::Interrupted, 42, {"set", "get"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeObject object;
        API::Detail::CachedSetting<int> setting;
        setting.Keep(5);
        SetWith(object, setting, c.outcome, 7);
        EXPECT_EQ(setting.Get<GetValue>(object), c.read);
        EXPECT_EQ(object.sent, c.sent);
    }
}

TEST(RemoteSetting, AKeptSettingRefusesToBeReadAfterAnInterruptedChangeUntilSetAgain) {
    FakeObject object;
    API::Detail::KeptSetting<int> setting{5};
    SetWith(object, setting, Outcome::Refused, 7);
    EXPECT_EQ(setting.Get(), 5);
    SetWith(object, setting, Outcome::Interrupted, 7);
    EXPECT_THROW(setting.Get(), API::PrivateExceptions::IncompleteConfig);
    SetWith(object, setting, Outcome::Refused, 8);
    EXPECT_THROW(setting.Get(), API::PrivateExceptions::IncompleteConfig);
    SetWith(object, setting, Outcome::Taken, 9);
    EXPECT_EQ(setting.Get(), 9);
}

TEST(RemoteSetting, SendChangingForgetsEverySettingItChangesOnlyWhenInterrupted) {
    std::optional<int> cached = 1;
    API::Detail::KeptSetting<int> kept{2};
    EXPECT_THROW(API::Detail::SendChanging([] { throw std::runtime_error("refused"); }, cached, kept),
                 std::runtime_error);
    EXPECT_TRUE(cached && kept.Known());
    EXPECT_EQ(API::Detail::SendChanging([] { return 3; }, cached, kept), 3);
    EXPECT_THROW(API::Detail::SendChanging([] { throw Corvane::RPC::CallInterrupted(); }, cached, kept),
                 Corvane::RPC::CallInterrupted);
    EXPECT_FALSE(cached || kept.Known());
}

constexpr std::array<API::Detail::SettingName, 3> kSizeNames{{{"the minimum", "set it again with MinimumSet"},
                                                               {"the maximum", "set it again with MaximumSet"},
                                                               {"the step", "set it again with StepSet"}}};

// N settings that one command sends together, as a size modifier's minimum,
// maximum and step: the command and the values it carried, in order.
template <std::size_t N>
struct SentTogether {
    using Values = std::array<int, N>;

    explicit SentTogether(const Values& initial) : settings(initial, Names()) {}
    static std::array<API::Detail::SettingName, N> Names() {
        std::array<API::Detail::SettingName, N> names;
        std::copy_n(kSizeNames.begin(), N, names.begin());
        return names;
    }

    API::Detail::SettingsSentTogether<int, N> settings;
    std::vector<Values> sent;
    Outcome next = Outcome::Taken;

    void Send(const Values& values) {
        sent.push_back(values);
        const Outcome outcome = std::exchange(next, Outcome::Taken);
        if (outcome == Outcome::InterruptedBeforeSending) throw Corvane::RPC::CallInterrupted();
        if (outcome == Outcome::RefusedPartWay) API::Detail::SendChanging([] {});
        API::Detail::SendChanging([outcome] {
            if (outcome == Outcome::Refused || outcome == Outcome::RefusedPartWay) throw std::runtime_error("refused");
            if (outcome == Outcome::Interrupted) throw Corvane::RPC::CallInterrupted();
        });
    }
    // A refusal (IncompleteConfig, a runtime_error) is swallowed too: it sends nothing.
    void Set(std::size_t which, int value, Outcome outcome, const std::optional<Values>& coming = std::nullopt) {
        next = outcome;
        const auto send = [this](const Values& values) { Send(values); };
        try {
            if (coming)
                settings.Set(which, value, send, *coming);
            else
                settings.Set(which, value, send);
        } catch (const std::runtime_error&) {
        } catch (const Corvane::RPC::CallInterrupted&) {
        }
        next = Outcome::Taken;
    }
    // The error of the setting's getter, or "" when it is known.
    std::string Unknown(std::size_t which) const {
        try {
            settings.Get(which);
            return "";
        } catch (const API::PrivateExceptions::IncompleteConfig& error) {
            return error.getMessage();
        }
    }
};

// A failed change leaves the value unknown once a request of it went out:
// the server, or the part that took it, may hold it.
TEST(RemoteSetting, ASettingSentTogetherIsUnknownOnlyAfterAFailedChangeSentSomething) {
    struct Case {
        Outcome outcome;
        const char* why;  // null: still known
    };
    const Case cases[] = {
        {Outcome::Refused, nullptr},
        {Outcome::InterruptedBeforeSending, nullptr},
        {Outcome::Interrupted, "its last change was interrupted and may or may not have reached the server"},
        {Outcome::RefusedPartWay, "its last change failed part-way, after some of it had reached the server"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        SentTogether<2> pair{{60, 1514}};
        pair.Set(0, 100, c.outcome);
        EXPECT_EQ(pair.Unknown(1), "");
        if (!c.why) {
            EXPECT_EQ(pair.settings.All(), (SentTogether<2>::Values{60, 1514}));
            continue;
        }
        const std::string expected = std::string("the minimum is unknown: ") + c.why + "; set it again with MinimumSet";
        EXPECT_EQ(pair.Unknown(0), "Incomplete config: " + expected);
        pair.Set(0, 70, Outcome::Taken);
        EXPECT_EQ(pair.settings.All(), (SentTogether<2>::Values{70, 1514}));
    }
}

TEST(RemoteSetting, AnInterruptedSettingSentTogetherIsNamedByTheOthersUntilSetAgain) {
    SentTogether<2> pair{{60, 1514}};
    pair.Set(0, 100, Outcome::Interrupted);
    EXPECT_EQ(pair.Unknown(1), "");  // the maximum went out unchanged: still known
    const std::string unknown = pair.Unknown(0);
    EXPECT_NE(unknown.find("the minimum is unknown: its last change was interrupted"), std::string::npos) << unknown;
    EXPECT_NE(unknown.find("set it again with MinimumSet"), std::string::npos) << unknown;

    // The maximum's setter refuses, naming the minimum, and sends nothing.
    EXPECT_THROW(pair.settings.Set(1, 1000, [&](const SentTogether<2>::Values& v) { pair.Send(v); }),
                 API::PrivateExceptions::IncompleteConfig);
    EXPECT_EQ(pair.sent.size(), 1u);

    // A caller that sets both in turn sends the coming minimum meanwhile.
    const SentTogether<2>::Values coming{200, 1000};
    pair.settings.Set(1, 1000, [&](const SentTogether<2>::Values& v) { pair.Send(v); }, coming);
    EXPECT_EQ(pair.sent.back(), coming);
    EXPECT_EQ(pair.settings.All(), coming);

    // Refused: both stay; taken: both kept.
    pair.Set(0, 300, Outcome::Refused);
    EXPECT_EQ(pair.settings.All(), coming);
    pair.Set(0, 300, Outcome::Taken);
    EXPECT_EQ(pair.settings.All(), (SentTogether<2>::Values{300, 1000}));
}

// A caller that sets every value in turn, interrupted at its second setter
// and then again at its first, leaves two values unknown. The setter of
// either is accepted and sends the other one as last asked for; a setter of
// a known value still refuses, naming the first unknown one. One success
// makes every value known.
TEST(RemoteSetting, TheSetterOfAnUnknownSettingSentTogetherSendsTheOtherUnknownOnesAsLastAskedFor) {
    using Values = SentTogether<3>::Values;
    struct Case {
        const char* name;
        std::vector<std::pair<std::size_t, int>> interrupted;  // further interrupted changes first
        std::size_t which;
        int value;
        Values sent;
    };
    const Case cases[] = {
        {"the minimum's setter", {}, 0, 70, {70, 1000, 1}},
        {"the maximum's setter", {}, 1, 700, {100, 700, 1}},
        {"the maximum's setter after an interrupted one of the minimum", {{0, 70}}, 1, 700, {70, 700, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SentTogether<3> sizes{{60, 1514, 1}};
        const Values coming{100, 1000, 5};
        sizes.Set(1, 1000, Outcome::Interrupted, coming);
        sizes.Set(0, 100, Outcome::Interrupted, coming);
        EXPECT_EQ(sizes.sent, (std::vector<Values>{{60, 1000, 1}, {100, 1000, 1}}));
        for (const auto& [which, value] : c.interrupted) sizes.Set(which, value, Outcome::Interrupted);
        EXPECT_NE(sizes.Unknown(0), "");
        EXPECT_NE(sizes.Unknown(1), "");

        const std::size_t sentBefore = sizes.sent.size();
        EXPECT_THROW(sizes.settings.Set(2, 5, [&](const Values& v) { sizes.Send(v); }),
                     API::PrivateExceptions::IncompleteConfig);
        EXPECT_EQ(sizes.sent.size(), sentBefore);

        sizes.Set(c.which, c.value, Outcome::Taken);
        EXPECT_EQ(sizes.sent.back(), c.sent);
        EXPECT_EQ(sizes.settings.All(), c.sent);
    }
}

}  // namespace
