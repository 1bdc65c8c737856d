#include "io/stop_request.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

namespace zx {
namespace {

// True when fd can be read without waiting.
bool Readable(int fd) {
    pollfd wait{fd, POLLIN, 0};
    return poll(&wait, 1, 0) == 1 && (wait.revents & POLLIN) != 0;
}

// A request reaches its own source's tokens and descriptor and no other source's; the
// first request wins; a default token never stops.
TEST(StopRequestTest, ARequestReachesOnlyItsOwnSource) {
    StopSource first, second;
    const StopToken first_token = first.token(), second_token = second.token();
    ASSERT_GE(first_token.descriptor(), 0);
    ASSERT_GE(second_token.descriptor(), 0);
    EXPECT_NE(first_token.descriptor(), second_token.descriptor());
    EXPECT_FALSE(first_token.stop_requested());
    EXPECT_FALSE(Readable(first_token.descriptor()));

    first.RequestStop(SIGINT);
    first.RequestStop(SIGTERM);  // too late: the first request wins
    const StopToken copy = first_token;
    for (const StopToken& token : {first_token, copy, first.token()}) {
        EXPECT_TRUE(token.stop_requested());
        EXPECT_EQ(token.signal_number(), SIGINT);
        EXPECT_TRUE(Readable(token.descriptor()));
    }
    EXPECT_FALSE(second_token.stop_requested());
    EXPECT_EQ(second_token.signal_number(), 0);
    EXPECT_FALSE(Readable(second_token.descriptor()));

    const StopToken never;
    EXPECT_FALSE(never.stop_requested());
    EXPECT_EQ(never.signal_number(), 0);
    EXPECT_EQ(never.descriptor(), -1);
    EXPECT_FALSE(never.IsStopDescriptor(first_token.descriptor()));
    EXPECT_TRUE(first_token.IsStopDescriptor(first_token.descriptor()));
    EXPECT_FALSE(first_token.IsStopDescriptor(second_token.descriptor()));
}

// A signal is recorded in the source of the innermost StopSignals alive; once that is
// gone, in the source of the one around it.
TEST(StopRequestTest, ASignalGoesToTheSourceOfTheInnermostStopSignals) {
    StopSource outer_source, inner_source;
    const StopSignals outer(outer_source);
    {
        const StopSignals inner(inner_source);
        ASSERT_EQ(raise(SIGTERM), 0);
        EXPECT_EQ(inner_source.signal_number(), SIGTERM);
        EXPECT_FALSE(outer_source.stop_requested());
    }
    ASSERT_EQ(raise(SIGPIPE), 0);
    EXPECT_EQ(outer_source.signal_number(), SIGPIPE);
    EXPECT_EQ(inner_source.signal_number(), SIGTERM);
}

}  // namespace
}  // namespace zx
