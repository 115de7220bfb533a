#pragma once

#include <filesystem>

#include "engine/services/Analytics.h"

namespace engine {

// Analytics appended as JSON lines to a file (analytics.jsonl in the data directory).
class FileAnalytics final : public Analytics {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    // When the file cannot be opened the events are kept in memory only, with a log line.
    explicit FileAnalytics(const std::filesystem::path& file);
    ~FileAnalytics() override;
    FileAnalytics(const FileAnalytics&) = delete;
    FileAnalytics& operator=(const FileAnalytics&) = delete;

protected:
    void Write(const std::string& line) override;

private:
    int fileDescriptor = -1;
};

} // namespace engine
