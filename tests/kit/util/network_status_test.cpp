// The network check against a server on 127.0.0.1.
#include "kit/util/network_status.h"

#include <gtest/gtest.h>

#include "online_stage.h"
#include "support/loopback_server.h"

namespace {

using kit_test::LoopbackServer;

TEST(NetworkStatus, OnlineOnlyWhenTheAddressAnswers) {
    // "/never" accepts the request but sends no reply, which leaves the client's timeout to end
    // it.
    LoopbackServer server([](const std::string& path) -> LoopbackServer::Reply {
        if (path == "/") return {200, "whatever the page says"};
        if (path == "/never") return {200, "", 0, true};
        return {404, "nope"};
    });
    kit_test::OnlineStage net;
    struct Case {
        const char* why;
        std::string address;
        bool online;
    };
    // A 404 is an answer too, yet it counts as offline: only the 200 reply gives online.
    const Case cases[] = {
        {"answers", server.address() + "/", true},
        {"404", server.address() + "/missing", false},
        {"refused", LoopbackServer::refusedAddress() + "/", false},
        {"no answer before the timeout", server.address() + "/never", false},
    };
    for (const Case& c : cases) {
        // The default timeout of 0.3 s applies, so the "/never" case ends well within runUntil()'s
        // limit.
        net.pointAt(server.address(), c.address);
        // The callbacks hold references to these counters, so each round waits for one to run
        // before the counters go out of scope.
        int online = 0, offline = 0;
        vrk::checkNetworkStatus(net.counter(online), net.counter(offline));
        EXPECT_EQ(online + offline, 0) << c.why;  // not before a frame
        ASSERT_TRUE(net.runUntil([&] { return online + offline > 0; })) << c.why;
        EXPECT_EQ(online, c.online ? 1 : 0) << c.why;
        EXPECT_EQ(offline, c.online ? 0 : 1) << c.why;
    }
}

}  // namespace
