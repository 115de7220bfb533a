#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/TimeCheck.h"

struct addrinfo;

namespace platform {

// The device-clock check over SNTP: one query to a time server, polled from the frame loop. Only a host
// name lookup runs on a thread of its own. The device clock is the installed clock service.
class SntpTimeCheck final : public engine::TimeCheck {
public:
    static constexpr const char* DEFAULT_SERVER = "pool.ntp.org";
    static constexpr uint16_t DEFAULT_PORT = 123;
    static constexpr double DEFAULT_TIMEOUT_SECONDS = 3.0;
    static constexpr int64_t DEFAULT_TOLERANCE_SECONDS = 300;
    static constexpr double MIN_TIMEOUT_SECONDS = 0.1;
    static constexpr double MAX_TIMEOUT_SECONDS = 60.0;
    static constexpr int64_t MAX_TOLERANCE_SECONDS = 24 * 60 * 60;

    // Built from time_server, time_server_port, time_check_timeout and time_tolerance; a value outside
    // its range is warned about and the default used.
    [[nodiscard]] static std::unique_ptr<SntpTimeCheck> FromSettings();

    // A timeout or tolerance outside its range is brought into it; a timeout that is not finite is the default.
    explicit SntpTimeCheck(std::string server = DEFAULT_SERVER, uint16_t port = DEFAULT_PORT,
                           double timeoutSeconds = DEFAULT_TIMEOUT_SECONDS,
                           int64_t toleranceSeconds = DEFAULT_TOLERANCE_SECONDS);
    ~SntpTimeCheck() override;
    SntpTimeCheck(const SntpTimeCheck&) = delete;
    SntpTimeCheck& operator=(const SntpTimeCheck&) = delete;

    // Checks asked while a query is under way share its answer.
    void Check(Done done) override;
    void Poll() override;
    [[nodiscard]] bool IsQuerying() const override;

    [[nodiscard]] const std::string& Server() const { return server; }
    [[nodiscard]] uint16_t Port() const { return port; }
    [[nodiscard]] double TimeoutSeconds() const { return std::chrono::duration<double>(timeout).count(); }
    [[nodiscard]] int64_t ToleranceSeconds() const { return toleranceSeconds; }

private:
    struct Resolution;
    enum class Stage { IDLE, RESOLVING, AWAITING_REPLY };
    static constexpr size_t PACKET_SIZE = 48;

    void Begin();
    void PollResolution();
    void Send(const addrinfo* addresses);
    void PollReply();
    void ReadReply(const uint8_t* reply, size_t size);
    void Finish(bool trusted, std::string_view reason);
    [[nodiscard]] std::string ServerName() const;

    std::string server;
    uint16_t port;
    std::chrono::steady_clock::duration timeout;
    int64_t toleranceSeconds;

    std::mutex askedMutex;
    std::vector<Done> asked;

    std::vector<Done> waiting;
    Stage stage = Stage::IDLE;
    std::chrono::steady_clock::time_point deadline{};
    std::shared_ptr<Resolution> resolution;
    int socketFd = -1;
    std::array<uint8_t, 8> sentTransmitTime{};
    int64_t sentAtSeconds = 0;
    uint32_t nonceCounter = 0;
};

} // namespace platform
