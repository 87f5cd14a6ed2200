/*
 * Checks the host check from its parts up to real use. Echo requests and replies are first built
 * and judged as plain bytes, without a socket. Then the loopback address is pinged, once by
 * whichever method the system permits and once with echo ruled out, so that a TCP connection has
 * to decide.
 */
#include "Panel/library/PingHost.h"
#include "LibraryTestSupport.h"
#include "LoopbackServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>

using namespace DioramixPanel;

TEST(PingHostEcho, RequestChecksumsToZeroAndHasTheRightLayout) {
    const auto request = BuildEchoRequest(0x1234, 0xdeadbeef, 32);
    // 12 bytes come before the 32 data bytes, hence 44. Summing a message that already holds its
    // checksum gives 0.
    ASSERT_EQ(request.size(), 44u);
    EXPECT_EQ(request[0], 8);
    EXPECT_EQ(request[1], 0);
    EXPECT_EQ(InternetChecksum(request.data(), request.size()), 0);
    for (size_t i = 12; i < request.size(); ++i)
        EXPECT_EQ(request[i], 'E');
    // An odd length adds its last byte as it is.
    const auto odd = BuildEchoRequest(7, 1, 9);
    EXPECT_EQ(InternetChecksum(odd.data(), odd.size()), 0);
}

TEST(PingHostEcho, OnlyThisProcessesEchoReplyCounts) {
    std::uint8_t datagram[20 + 8 + 32] = {};
    datagram[0] = 0x45; // IPv4, a 20-byte header
    const std::uint16_t mine = 0x4242, other = 0x1111;
    // The identifier sits 4 bytes into the ICMP message, behind the 20-byte IP header: 20 + 4 =
    // 24. The zeroed byte 20 already means echo reply.
    std::memcpy(&datagram[24], &mine, 2);
    EXPECT_TRUE(IsEchoReply(datagram, sizeof datagram, true, mine));
    EXPECT_FALSE(IsEchoReply(datagram, sizeof datagram, true, other));
    EXPECT_FALSE(IsEchoReply(datagram, 27, true, mine)); // too short
    datagram[20] = 8;                                    // a request, not a reply
    EXPECT_FALSE(IsEchoReply(datagram, sizeof datagram, true, mine));
    // Datagram sockets hand out the ICMP message alone.
    datagram[20] = 0;
    EXPECT_TRUE(IsEchoReply(datagram + 20, 8 + 32, false, mine));
}

TEST(PingHostEcho, LoopbackAnswersAndSmallDataIsRefused) {
    PingReply reply;
    EXPECT_FALSE(PingHost("127.0.0.1", reply, 1000, 7));
    EXPECT_EQ(PingLastError(), ENOBUFS);
    ASSERT_TRUE(PingHost("127.0.0.1", reply, 5000, 32)) << std::strerror(PingLastError());
    EXPECT_EQ(reply.address, htonl(INADDR_LOOPBACK));
    const char* methods[] = {"unprivileged datagram socket", "raw socket", "TCP connection"};
    std::printf("host check by %s\n", methods[static_cast<int>(PingLastMethod())]);
}

TEST(PingHostEcho, ConnectionFallbackSeesAListeningOrRefusingHost) {
    LibraryTest::TempFolder root;
    LibraryTest::LoopbackServer server(root.Path());
    ASSERT_GT(server.Port(), 0);
    PingReply reply;
    EXPECT_TRUE(PingHost("127.0.0.1", reply, 2000, 32, server.Port(), false));
    EXPECT_EQ(PingLastMethod(), PingMethod::Connect);
    // A refused connection counts as success too, because a refusal is itself an answer from the
    // host.
    EXPECT_TRUE(PingHost("localhost", reply, 2000, 32, 9, false));
}
