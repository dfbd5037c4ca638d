// The native channel's address: host, port and path taken apart, the port
// 80 and the path "/" where the address leaves them out.
#include "frontends/network/native_channel.h"

#include <gtest/gtest.h>

namespace {

using platform::ChannelAddress;
using platform::ParseChannelAddress;

// An IPv6 host loses its brackets in the parsed address, and its own colons must not be taken for
// the one before the port: "[::1]:8080" gives "::1" and "8080".
TEST(ChannelAddress, HostPortAndPathWithTheirDefaults) {
    struct Case {
        const char* text;
        ChannelAddress address;
    } cases[] = {
        {"ws://localhost:8080/abc", {"localhost", "8080", "/abc"}},
        {"ws://localhost/abc", {"localhost", "80", "/abc"}},
        {"ws://localhost:8080", {"localhost", "8080", "/"}},
        {"ws://localhost", {"localhost", "80", "/"}},
        {"ws://127.0.0.1:9/a/b", {"127.0.0.1", "9", "/a/b"}},
        {"ws://[::1]:8080/t", {"::1", "8080", "/t"}},
        {"ws://[::1]/t", {"::1", "80", "/t"}},
        {"ws://[::1]", {"::1", "80", "/"}},
    };
    for (const Case& c : cases) {
        // A fresh address for each case, so that a default port or path cannot be left over from
        // the case before.
        ChannelAddress parsed;
        ASSERT_TRUE(ParseChannelAddress(c.text, parsed)) << c.text;
        EXPECT_EQ(parsed.host, c.address.host) << c.text;
        EXPECT_EQ(parsed.port, c.address.port) << c.text;
        EXPECT_EQ(parsed.path, c.address.path) << c.text;
    }
}

// The reverse step for the host: brackets return only around the IPv6 one. The port is written
// even when it is 80, and the path is left out.
TEST(ChannelAddress, AuthorityPutsAnIpv6HostInBrackets) {
    EXPECT_EQ(platform::ChannelAuthority({"localhost", "80", "/"}), "localhost:80");
    EXPECT_EQ(platform::ChannelAuthority({"127.0.0.1", "9", "/"}), "127.0.0.1:9");
    EXPECT_EQ(platform::ChannelAuthority({"::1", "8080", "/t"}), "[::1]:8080");
}

// Leaving out the port together with its colon is allowed, but a colon with nothing after it is
// refused, as are an empty host, a missing or different scheme and a bracket that is never closed.
TEST(ChannelAddress, AnythingElseIsNoAddress) {
    for (const char* text : {"", "ws://", "http://localhost:80/t", "localhost:80/t", "ws://:80/t",
                             "ws://localhost:/t", "ws://[::1/t"}) {
        ChannelAddress parsed;
        EXPECT_FALSE(ParseChannelAddress(text, parsed)) << text;
    }
}

}  // namespace
