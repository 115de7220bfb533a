#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// The analytics service: each event becomes one JSON line, and this run's lines stay readable.
class Analytics {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;

    virtual ~Analytics() = default;

    // Writes {"time":T,"event":NAME,"params":{KEY:VALUE,...}} with T from the clock service.
    void Log(std::string_view eventName, const Params& params = {});
    [[nodiscard]] std::vector<std::string> Lines() const;
    [[nodiscard]] bool Contains(std::string_view text) const;
    void ClearLines();

    [[nodiscard]] static std::string FormatLine(int64_t time, std::string_view eventName, const Params& params);

protected:
    virtual void Write(const std::string& line) = 0;

private:
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

} // namespace engine
