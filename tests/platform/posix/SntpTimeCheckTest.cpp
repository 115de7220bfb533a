/*
 * Runs the time check against a small server on the loopback address, so replies can be spoiled at
 * will without a network. One thread drives both sides: the test asks, then polls the check and
 * serves the socket in turn until the callback has come or ten seconds have passed. The device
 * time is the fake clock's, while the waiting loops go by the steady clock. Each test gets a new
 * server, so its request count starts at zero.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <thread>

#include "engine/services/FakeClock.h"
#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "platform/posix/SntpTimeCheck.h"

namespace platform {
namespace {

using engine::FakeClock;
using engine::Log;
using engine::Services;

// Added to a Unix time it gives NTP seconds, which count from 1900 instead of 1970.
constexpr int64_t NTP_TO_UNIX = 2208988800LL;

// GOOD is the full answer and SILENT sends none; each of the others spoils one thing in it, so a
// refusal can be put down to that alone.
enum class Reply { GOOD, SILENT, SHORT, CLIENT_MODE, KISS_OF_DEATH, UNSYNCHRONISED, OTHER_REQUEST, NO_TRANSMIT };

// A time server on 127.0.0.1 at a free port, served from the test's own loop.
class LoopbackSntpServer {
public:
    LoopbackSntpServer() {
        // Non-blocking, so Serve can come back when no request is waiting; a blocking read would
        // stall the loop that also polls the check.
        fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~LoopbackSntpServer() { close(fd); }

    // Answers every waiting request; serverTime is in Unix seconds.
    void Serve(double serverTime, Reply reply) {
        std::array<uint8_t, 128> request{};
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        for (;;) {
            ssize_t size = recvfrom(fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (size < 0) {
                return;
            }
            ++requests;
            lastRequestSize = static_cast<size_t>(size);
            lastRequestFirstByte = request[0];
            if (reply == Reply::SILENT) {
                continue;
            }
            std::array<uint8_t, 48> answer{};
            // Leap indicator 0, version 4 and mode 4 for a server, packed as 2, 3 and 3 bits: 0 +
            // 32 + 4 = 36.
            answer[0] = (0u << 6) | (4u << 3) | 4u;
            answer[1] = 2;
            // The request's transmit stamp goes back as the originate stamp, which ties the answer
            // to its request.
            std::memcpy(&answer[24], &request[40], 8);
            WriteStamp(&answer[32], serverTime);
            WriteStamp(&answer[40], serverTime);
            size_t answerSize = answer.size();
            // Mode 3 makes the first byte 32 + 3 = 35, a client's packet, and leap 3 makes it 192
            // + 32 + 4 = 228, a clock not synchronised. OTHER_REQUEST flips the last byte of the
            // returned stamp, so it can no longer match.
            switch (reply) {
            case Reply::SHORT: answerSize = 20; break;
            case Reply::CLIENT_MODE: answer[0] = (4u << 3) | 3u; break;
            case Reply::KISS_OF_DEATH: answer[1] = 0; break;
            case Reply::UNSYNCHRONISED: answer[0] = (3u << 6) | (4u << 3) | 4u; break;
            case Reply::OTHER_REQUEST: answer[31] ^= 0xFF; break;
            case Reply::NO_TRANSMIT: std::memset(&answer[40], 0, 8); break;
            default: break;
            }
            sendto(fd, answer.data(), answerSize, 0, reinterpret_cast<sockaddr*>(&from), fromLength);
        }
    }

    uint16_t port = 0;
    int requests = 0;
    size_t lastRequestSize = 0;
    uint8_t lastRequestFirstByte = 0;

private:
    // Writes a 64-bit NTP stamp, high byte first: 32 bits of seconds, then 32 of fraction. A
    // fraction of 0.25 becomes 0.25 * 4294967296 = 1073741824, in hex the bytes 40 00 00 00.
    static void WriteStamp(uint8_t* out, double unixTime) {
        double whole = std::floor(unixTime);
        // The narrowing keeps the low 32 bits, as NTP's seconds wrap: Unix 2208988812 gives
        // 4417977612, sent as 4417977612 - 4294967296 = 123010316.
        auto seconds = static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(whole) + NTP_TO_UNIX));
        auto fraction = static_cast<uint32_t>((unixTime - whole) * 4294967296.0);
        for (int i = 0; i < 4; ++i) {
            out[i] = static_cast<uint8_t>(seconds >> (24 - 8 * i));
            out[4 + i] = static_cast<uint8_t>(fraction >> (24 - 8 * i));
        }
    }

    int fd = -1;
};

class SntpTimeCheckTest : public testing::Test {
protected:
    void SetUp() override { Services::InstallDefaults(); }

    static FakeClock& DeviceClock() { return dynamic_cast<FakeClock&>(Services::Clock()); }

    // Polls the check (and the server, when there is one) until the answer comes; nullopt if it never does.
    static std::optional<bool> Answer(SntpTimeCheck& check, LoopbackSntpServer* server, double serverTime,
                                      Reply reply = Reply::GOOD) {
        std::optional<bool> answer;
        check.Check([&](bool trusted) { answer = trusted; });
        // Far longer than the timeouts used with this helper, so giving up means the callback
        // never came, not that the check was slow.
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!answer && std::chrono::steady_clock::now() < giveUp) {
            check.Poll();
            if (server != nullptr) {
                server->Serve(serverTime, reply);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return answer;
    }

    LoopbackSntpServer server;
};

TEST_F(SntpTimeCheckTest, TrustsTheClockOnlyWithinTheTolerance) {
    struct Case {
        int64_t deviceTime;
        double serverOffset;
        bool expected;
    };
    // The tolerance is 300 seconds and its edge counts as inside: 300.0 off either way is trusted,
    // 300.5 is not.
    const Case cases[] = {
        {FakeClock::DEFAULT_START, 0.0, true},
        {FakeClock::DEFAULT_START, 0.25, true},
        {FakeClock::DEFAULT_START, 300.0, true},
        {FakeClock::DEFAULT_START, -300.0, true},
        {FakeClock::DEFAULT_START, 300.5, false},
        {FakeClock::DEFAULT_START, -301.0, false},
        {FakeClock::DEFAULT_START, 86400.0, false},
        {FakeClock::DEFAULT_START, -3600.0 * 24 * 365, false},
        // NTP seconds wrap in 2036; a device in 2040 with a right server is still trusted.
        {2208988800LL, 12.0, true},
        {2208988800LL, -4000.0, false},
    };
    for (const Case& c : cases) {
        DeviceClock().Set(c.deviceTime);
        SntpTimeCheck check("127.0.0.1", server.port, 2.0, 300);
        EXPECT_EQ(Answer(check, &server, static_cast<double>(c.deviceTime) + c.serverOffset), c.expected)
            << "device " << c.deviceTime << ", server off by " << c.serverOffset;
    }
    EXPECT_EQ(server.lastRequestSize, 48u);
    EXPECT_EQ(server.lastRequestFirstByte & 7u, 3u) << "client mode";
}

TEST_F(SntpTimeCheckTest, BadRepliesAreNotTrusted) {
    struct Case {
        const char* name;
        Reply reply;
    };
    const Case cases[] = {
        {"shorter than a packet", Reply::SHORT},
        {"not from a server", Reply::CLIENT_MODE},
        {"kiss of death", Reply::KISS_OF_DEATH},
        {"server not synchronised", Reply::UNSYNCHRONISED},
        {"answers another request", Reply::OTHER_REQUEST},
        {"no transmit time", Reply::NO_TRANSMIT},
    };
    for (const Case& c : cases) {
        SntpTimeCheck check("127.0.0.1", server.port, 2.0, 300);
        // The server states the device's own time, so only the spoiled field can cause the
        // refusal; nullopt would not equal false, so the refusal must come as an answer.
        EXPECT_EQ(Answer(check, &server, FakeClock::DEFAULT_START, c.reply), false) << c.name;
    }
}

TEST_F(SntpTimeCheckTest, NoVerdictMeansNotTrusted) {
    SntpTimeCheck silent("127.0.0.1", server.port, 0.2, 300);
    EXPECT_EQ(Answer(silent, &server, FakeClock::DEFAULT_START, Reply::SILENT), false) << "timeout";
    EXPECT_EQ(server.requests, 1);

    uint16_t closedPort = server.port;
    {
        // Opened only to learn a port that was free, then closed with the block, so nothing
        // listens there.
        LoopbackSntpServer gone;
        closedPort = gone.port;
    }
    SntpTimeCheck nobody("127.0.0.1", closedPort, 2.0, 300);
    EXPECT_EQ(Answer(nobody, nullptr, 0.0), false) << "nobody listening";

    // Names under .invalid are reserved never to resolve, so this needs no real host.
    SntpTimeCheck unknownHost("no-such-host.invalid", 123, 2.0, 300);
    EXPECT_EQ(Answer(unknownHost, nullptr, 0.0), false) << "name not found";
    EXPECT_TRUE(Log::Contains("time check")) << "each refusal says why";
}

TEST_F(SntpTimeCheckTest, ChecksAskedTogetherShareOneQuery) {
    SntpTimeCheck check("127.0.0.1", server.port, 2.0, 300);
    std::vector<bool> answers;
    // Asked before the second check inside Answer and before any poll, so both wait on the same
    // query.
    check.Check([&](bool trusted) { answers.push_back(trusted); });
    std::optional<bool> last = Answer(check, &server, FakeClock::DEFAULT_START);
    EXPECT_EQ(last, true);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(server.requests, 1);
    EXPECT_FALSE(check.IsQuerying());

    EXPECT_EQ(Answer(check, &server, FakeClock::DEFAULT_START), true);
    EXPECT_EQ(server.requests, 2) << "a later check asks again";
}

TEST_F(SntpTimeCheckTest, AskedFromAWorkerAnsweredOnThePollingThread) {
    SntpTimeCheck check("127.0.0.1", server.port, 2.0, 300);
    std::optional<std::thread::id> answeredOn;
    // Joined before the first poll, so the callback can only carry this thread's id if the answer
    // is handed over by Poll.
    std::thread worker([&] { check.Check([&](bool) { answeredOn = std::this_thread::get_id(); }); });
    worker.join();
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!answeredOn && std::chrono::steady_clock::now() < giveUp) {
        check.Poll();
        server.Serve(FakeClock::DEFAULT_START, Reply::GOOD);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
}

TEST_F(SntpTimeCheckTest, ATimeoutOrToleranceOutOfRangeIsBroughtIntoIt) {
    struct Case {
        double timeout;
        int64_t tolerance;
        double timeoutUsed;
        int64_t toleranceUsed;
    };
    // Finite timeouts go to the nearer limit, so 1e18 becomes the maximum and -5.0 the minimum,
    // while infinity and NaN fall back to the default. A negative tolerance becomes 0.
    const Case cases[] = {
        {1e18, INT64_MIN, SntpTimeCheck::MAX_TIMEOUT_SECONDS, 0},
        {HUGE_VAL, INT64_MAX, SntpTimeCheck::DEFAULT_TIMEOUT_SECONDS, SntpTimeCheck::MAX_TOLERANCE_SECONDS},
        {NAN, -5, SntpTimeCheck::DEFAULT_TIMEOUT_SECONDS, 0},
        {-5.0, 300, SntpTimeCheck::MIN_TIMEOUT_SECONDS, 300},
        {0.5, 0, 0.5, 0},
    };
    for (const Case& c : cases) {
        SntpTimeCheck check("127.0.0.1", server.port, c.timeout, c.tolerance);
        EXPECT_DOUBLE_EQ(check.TimeoutSeconds(), c.timeoutUsed) << c.timeout;
        EXPECT_EQ(check.ToleranceSeconds(), c.toleranceUsed) << c.tolerance;
    }
}

TEST_F(SntpTimeCheckTest, DestroyedWhileAskingNeverAnswers) {
    // Outlives both checks, so a callback run by a destructor would still be seen.
    bool answered = false;
    {
        // no poll: a failed look-up can finish at once, and a poll would then hand its answer over
        SntpTimeCheck check("no-such-host.invalid", 123, 2.0, 300);
        check.Check([&](bool) { answered = true; });
    }
    {
        // Here a server socket exists but is never served, so the query is still open when the
        // check goes.
        SntpTimeCheck check("127.0.0.1", server.port, 2.0, 300);
        check.Check([&](bool) { answered = true; });
    }
    EXPECT_FALSE(answered);
}

} // namespace
} // namespace platform
