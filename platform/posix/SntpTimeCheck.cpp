/*
 * Asks a time server over UDP how far the device clock is off and answers each waiting callback
 * with whether that is within the tolerance. Check only queues a callback; Poll does the work,
 * moving from IDLE through an optional RESOLVING stage to AWAITING_REPLY. Success, failure and
 * timeout all end in Finish, which returns to IDLE before it runs the callbacks. Only the queue of
 * asked checks and the lookup result are guarded by mutexes, so Poll and IsQuerying belong on one
 * thread.
 */
#include "platform/posix/SntpTimeCheck.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include "engine/services/Clock.h"
#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "engine/services/Settings.h"

namespace platform {

// Shared by the check and its lookup thread, so that either may be gone first.
struct SntpTimeCheck::Resolution {
    std::mutex mutex;
    bool done = false;
    int error = 0;
    // Owned here until PollResolution swaps it out. If the check has let go first, the destructor
    // frees it once the lookup thread drops the last reference.
    addrinfo* addresses = nullptr;

    ~Resolution() {
        if (addresses != nullptr) {
            freeaddrinfo(addresses);
        }
    }
};

namespace {

constexpr int64_t NTP_TO_UNIX = 2208988800LL; // seconds from 1900 to 1970
constexpr double TWO_TO_32 = 4294967296.0;

uint32_t ReadBig32(const uint8_t* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | uint32_t{bytes[3]};
}

void WriteBig32(uint8_t* bytes, uint32_t value) {
    bytes[0] = static_cast<uint8_t>(value >> 24);
    bytes[1] = static_cast<uint8_t>(value >> 16);
    bytes[2] = static_cast<uint8_t>(value >> 8);
    bytes[3] = static_cast<uint8_t>(value);
}

// NTP seconds wrap in 2036; with the high bit clear the stamp is taken to lie in 2036-2104.
double NtpToUnix(const uint8_t* stamp) {
    uint32_t seconds = ReadBig32(stamp);
    uint32_t fraction = ReadBig32(stamp + 4);
    // Signed 64-bit, because stamps with the high bit set can still lie before 1970: 0x80000000
    // gives -61505152, in 1968.
    int64_t unixSeconds = int64_t{seconds} - NTP_TO_UNIX;
    if ((seconds & 0x80000000u) == 0) {
        // Seconds of 0 become 4294967296 - 2208988800 = 2085978496, the moment of the wrap in
        // 2036.
        unixSeconds += int64_t{1} << 32;
    }
    return static_cast<double>(unixSeconds) + fraction / TWO_TO_32;
}

bool IsZero(const uint8_t* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] != 0) {
            return false;
        }
    }
    return true;
}

std::string FormatSeconds(double seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", seconds);
    return buffer;
}

} // namespace

std::unique_ptr<SntpTimeCheck> SntpTimeCheck::FromSettings() {
    // one after another, so any warnings come in the same order every run
    std::string server = engine::Settings::Get("time_server", DEFAULT_SERVER);
    auto port = static_cast<uint16_t>(engine::Settings::GetInteger("time_server_port", DEFAULT_PORT, 1, 65535));
    double timeout = engine::Settings::GetNumber("time_check_timeout", DEFAULT_TIMEOUT_SECONDS, MIN_TIMEOUT_SECONDS,
                                                 MAX_TIMEOUT_SECONDS);
    int64_t tolerance =
        engine::Settings::GetInteger("time_tolerance", DEFAULT_TOLERANCE_SECONDS, 0, MAX_TOLERANCE_SECONDS);
    return std::make_unique<SntpTimeCheck>(std::move(server), port, timeout, tolerance);
}

namespace {

// Kept within range here too, so no caller can overflow the clock duration.
std::chrono::steady_clock::duration TimeoutWithinRange(double seconds) {
    // Must come before the clamp, which would let NaN through to the integer conversion below.
    // Infinity becomes the default too, not the maximum.
    if (!std::isfinite(seconds)) seconds = SntpTimeCheck::DEFAULT_TIMEOUT_SECONDS;
    seconds = std::clamp(seconds, SntpTimeCheck::MIN_TIMEOUT_SECONDS, SntpTimeCheck::MAX_TIMEOUT_SECONDS);
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

} // namespace

SntpTimeCheck::SntpTimeCheck(std::string server, uint16_t port, double timeoutSeconds, int64_t toleranceSeconds)
    : server(std::move(server)),
      port(port),
      timeout(TimeoutWithinRange(timeoutSeconds)),
      toleranceSeconds(std::clamp<int64_t>(toleranceSeconds, 0, MAX_TOLERANCE_SECONDS)) {}

// Callbacks still queued or waiting are dropped without an answer. A lookup thread still running
// holds its own reference to the Resolution and needs nothing from this object.
SntpTimeCheck::~SntpTimeCheck() {
    if (socketFd >= 0) {
        ::close(socketFd);
    }
}

void SntpTimeCheck::Check(Done done) {
    // An empty callback is dropped here, so Finish can call each one without a test.
    if (!done) {
        return;
    }
    std::lock_guard lock(askedMutex);
    asked.push_back(std::move(done));
}

bool SntpTimeCheck::IsQuerying() const { return stage != Stage::IDLE; }

std::string SntpTimeCheck::ServerName() const { return server + ":" + std::to_string(port); }

void SntpTimeCheck::Poll() {
    {
        // Held only while the callbacks are moved, never while one runs, so a callback may call
        // Check itself.
        std::lock_guard lock(askedMutex);
        for (Done& done : asked) {
            waiting.push_back(std::move(done));
        }
        asked.clear();
    }
    // Separate tests instead of a switch, so that one Poll can pass through several stages: a
    // literal address is sent to and its reply first looked for in the same call.
    if (stage == Stage::IDLE && !waiting.empty()) {
        Begin();
    }
    if (stage == Stage::RESOLVING) {
        PollResolution();
    }
    if (stage == Stage::AWAITING_REPLY) {
        PollReply();
    }
    // Tested last, so a reply already received is still used when Poll itself comes late. After a
    // Finish above, the stage is IDLE and this is skipped.
    if (stage != Stage::IDLE && std::chrono::steady_clock::now() >= deadline) {
        double seconds = std::chrono::duration<double>(timeout).count();
        Finish(false, "no answer from " + ServerName() + " within " + FormatSeconds(seconds) + " s");
    }
}

void SntpTimeCheck::Begin() {
    // One deadline covers lookup and reply together: with 3 s allowed, a lookup of 2 s leaves 1 s
    // for the answer.
    deadline = std::chrono::steady_clock::now() + timeout;
    std::string service = std::to_string(port);

    // A literal address needs no lookup, so nothing can block here.
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type the resolver would list the same address once for each type.
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* literal = nullptr;
    if (getaddrinfo(server.c_str(), service.c_str(), &hints, &literal) == 0) {
        Send(literal);
        freeaddrinfo(literal);
        return;
    }

    // The system resolver only blocks, and a name server may take long to answer: it gets a thread of its
    // own, which is left to finish alone if the check times out or goes away first.
    resolution = std::make_shared<Resolution>();
    // Captures copies and the shared Resolution, never this, because the thread may outlive the
    // check.
    std::thread([shared = resolution, host = server, service] {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_DGRAM;
        hints.ai_flags = AI_NUMERICSERV;
        addrinfo* addresses = nullptr;
        int error = getaddrinfo(host.c_str(), service.c_str(), &hints, &addresses);
        // Locked only after the lookup has returned, so PollResolution never waits for the name
        // server.
        std::lock_guard lock(shared->mutex);
        shared->error = error;
        shared->addresses = addresses;
        shared->done = true;
    }).detach();
    stage = Stage::RESOLVING;
}

void SntpTimeCheck::PollResolution() {
    int error = 0;
    addrinfo* addresses = nullptr;
    {
        std::lock_guard lock(resolution->mutex);
        if (!resolution->done) {
            return;
        }
        error = resolution->error;
        // Takes the list over and leaves null behind, so that the Resolution does not free it a
        // second time.
        std::swap(addresses, resolution->addresses);
    }
    resolution.reset();
    if (error != 0) {
        Finish(false, "cannot look up " + server + ": " + gai_strerror(error));
        return;
    }
    Send(addresses);
    freeaddrinfo(addresses);
}

void SntpTimeCheck::Send(const addrinfo* addresses) {
    uint8_t request[PACKET_SIZE] = {};
    request[0] = (0u << 6) | (4u << 3) | 3u; // no leap warning, version 4, client

    // The transmit stamp comes back as the reply's originate stamp: the seconds are ours, the fraction a
    // nonce, so a reply to some other request is told apart.
    sentAtSeconds = engine::Services::Clock().NowSeconds();
    // Keeps the low 32 bits, so the seconds wrap as NTP's do: Unix time 2085978496 is sent as 0.
    uint32_t seconds = static_cast<uint32_t>(static_cast<uint64_t>(sentAtSeconds + NTP_TO_UNIX));
    auto ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The counter changes the nonce even when the steady clock has not moved between two requests.
    uint32_t nonce = static_cast<uint32_t>(ticks ^ (ticks >> 32)) ^ (++nonceCounter * 0x9E3779B9u);
    WriteBig32(request + 40, seconds);
    WriteBig32(request + 44, nonce | 1u);
    std::memcpy(sentTransmitTime.data(), request + 40, sentTransmitTime.size());

    std::string lastError = "no address";
    // Takes the first address that can be sent to: where IPv6 has no route, connect fails and the
    // next address is tried. Once a send succeeds, the remaining addresses are not used, even if
    // no reply comes.
    for (const addrinfo* address = addresses; address != nullptr; address = address->ai_next) {
        int fd = ::socket(address->ai_family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            lastError = std::strerror(errno);
            continue;
        }
        // Connected, so the kernel drops datagrams from anyone but the server and reports a closed port.
        if (::connect(fd, address->ai_addr, address->ai_addrlen) != 0 ||
            ::send(fd, request, sizeof request, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof request)) {
            // Read before close, which may change errno.
            lastError = std::strerror(errno);
            ::close(fd);
            continue;
        }
        socketFd = fd;
        stage = Stage::AWAITING_REPLY;
        return;
    }
    Finish(false, "cannot send to " + ServerName() + ": " + lastError);
}

void SntpTimeCheck::PollReply() {
    // Larger than the 48 bytes needed, so a longer reply still passes; only its first 48 bytes are
    // looked at.
    uint8_t reply[512];
    ssize_t received;
    do {
        received = ::recv(socketFd, reply, sizeof reply, 0);
    } while (received < 0 && errno == EINTR);
    if (received < 0) {
        // Nothing has arrived yet on the non-blocking socket; the next Poll looks again until the
        // deadline.
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return;
        }
        Finish(false, "no answer from " + ServerName() + ": " + std::strerror(errno));
        return;
    }
    ReadReply(reply, static_cast<size_t>(received));
}

void SntpTimeCheck::ReadReply(const uint8_t* reply, size_t size) {
    int64_t receivedAtSeconds = engine::Services::Clock().NowSeconds();
    std::string bad = "bad reply from " + ServerName() + ": ";
    // Must come first: the fields read below reach up to byte 47.
    if (size < PACKET_SIZE) {
        Finish(false, bad + "only " + std::to_string(size) + " bytes");
        return;
    }
    // The first byte packs three fields: 0x24 is leap 0, version 4, mode 4, a normal server reply.
    unsigned leap = reply[0] >> 6;
    unsigned version = (reply[0] >> 3) & 7u;
    unsigned mode = reply[0] & 7u;
    unsigned stratum = reply[1];
    if (mode != 4 || version < 3 || version > 4) {
        Finish(false, bad + "not a server reply");
        return;
    }
    if (leap == 3 || stratum == 0 || stratum > 15) {
        Finish(false, bad + "server clock not synchronised (stratum " + std::to_string(stratum) + ")");
        return;
    }
    if (std::memcmp(reply + 24, sentTransmitTime.data(), sentTransmitTime.size()) != 0) {
        Finish(false, bad + "it does not answer our request");
        return;
    }
    if (IsZero(reply + 40, 8)) {
        Finish(false, bad + "no transmit time");
        return;
    }
    double serverTransmit = NtpToUnix(reply + 40);
    // A server that leaves out its receive time is taken to have answered at once.
    double serverReceive = IsZero(reply + 32, 8) ? serverTransmit : NtpToUnix(reply + 32);
    // The mean of both directions cancels the travel time when it is equal each way. Sent at 100
    // and received at 102, with both server stamps 105.5, it is (5.5 + 3.5) / 2 = 4.5: positive,
    // so the device is behind.
    double offset = ((serverReceive - static_cast<double>(sentAtSeconds)) +
                     (serverTransmit - static_cast<double>(receivedAtSeconds))) / 2.0;
    // An offset equal to the tolerance still passes: with 300, 300.0 is trusted and 300.5 is not.
    if (std::fabs(offset) > static_cast<double>(toleranceSeconds)) {
        Finish(false, "device clock is " + std::to_string(std::llround(std::fabs(offset))) + " s " +
                          (offset > 0 ? "behind " : "ahead of ") + ServerName() + " (tolerance " +
                          std::to_string(toleranceSeconds) + " s)");
        return;
    }
    Finish(true, {});
}

void SntpTimeCheck::Finish(bool trusted, std::string_view reason) {
    if (socketFd >= 0) {
        ::close(socketFd);
        socketFd = -1;
    }
    // Lets go of a lookup still running after a timeout; its late result is never read.
    resolution.reset();
    stage = Stage::IDLE;
    if (!trusted) {
        engine::Log::Warn("time check: " + std::string(reason) + "; device clock not trusted");
    }
    std::vector<Done> answered;
    // Emptied before any callback runs, so each gets one answer. A callback must not destroy this
    // object, since Poll reads the stage again afterwards.
    answered.swap(waiting);
    // Checks asked from inside a callback start a new query on the next Poll.
    for (Done& done : answered) {
        done(trusted);
    }
}

} // namespace platform
