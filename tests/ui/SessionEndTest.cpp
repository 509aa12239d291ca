// The answer to the end of the session, over the main window's real exit
// check and the strict dialogs double: the exit dialog shows only with the
// session manager's leave to interact, and its answer decides.

#include "ui/SessionEnd.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MainWindowFixture.h"

namespace rezepta::test {
namespace {

// Records what the program asks of the session manager, in order.
struct RecordingSession {
    bool interactionAllowed = true;
    std::vector<std::string> calls;

    bool allowsInteraction() {
        calls.emplace_back("allowsInteraction");
        return interactionAllowed;
    }
    void release() { calls.emplace_back("release"); }
    void cancel() { calls.emplace_back("cancel"); }
};

struct SessionCase {
    const char* name;
    bool interactionAllowed;
    std::optional<bool> exitConfirmed;  // nullopt: no exit dialog may show
    std::vector<std::string> calls;
    bool dataDiscarded;
    bool unsavedKept;
};

class SessionEndTest : public testing::TestWithParam<SessionCase> {};

TEST_P(SessionEndTest, AsksForInteractionBeforeTheExitDialog) {
    const SessionCase& c = GetParam();
    MainWindowFixture f;
    f.addRecords(2);
    if (c.exitConfirmed) {
        f.dialogs.answerExit([&c](std::uint16_t&) { return *c.exitConfirmed; });
    }
    RecordingSession session;
    session.interactionAllowed = c.interactionAllowed;

    bool kept = false;
    answerSessionEnd(
        session, [&f] { return f.window.commands().exitCheck(); }, [&kept] { kept = true; });

    EXPECT_EQ(session.calls, c.calls);
    EXPECT_EQ(kept, c.unsavedKept);
    EXPECT_EQ(f.store().wholeSet().empty(), c.dataDiscarded);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SessionEndTest,
    testing::Values(
        SessionCase{"NoInteraction", false, std::nullopt, {"allowsInteraction"}, false, true},
        SessionCase{"Confirmed", true, true, {"allowsInteraction", "release"}, true, false},
        SessionCase{"Refused", true, false, {"allowsInteraction", "cancel"}, false, false}),
    [](const testing::TestParamInfo<SessionCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rezepta::test
