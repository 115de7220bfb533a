#pragma once

#include <filesystem>
#include <memory>

#include "engine/services/Analytics.h"
#include "engine/services/System.h"

namespace engine {

// Analytics appended as JSON lines to a file (analytics.jsonl in the data directory), through the installed
// system.
class FileAnalytics final : public Analytics {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    // When the file cannot be opened the events are kept in memory only, with a log line.
    explicit FileAnalytics(const std::filesystem::path& file);
    FileAnalytics(const FileAnalytics&) = delete;
    FileAnalytics& operator=(const FileAnalytics&) = delete;

protected:
    void Write(const std::string& line) override;

private:
    std::unique_ptr<AppendFile> file;
};

} // namespace engine
