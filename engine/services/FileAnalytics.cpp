#include "engine/services/FileAnalytics.h"

#include "engine/services/Log.h"
#include "engine/services/Services.h"

namespace engine {

FileAnalytics::FileAnalytics(const std::filesystem::path& path) {
    std::string error;
    file = Services::System().OpenAppend(path, error);
    if (!file) Log::Warn("analytics: cannot open " + path.string() + ": " + error + "; events are kept in memory only");
}

void FileAnalytics::Write(const std::string& line) {
    if (!file) return;
    // one append per line: it lands whole at the end even if a second instance writes too
    std::string error;
    if (!file->Append(line + "\n", error)) Log::Warn("analytics: cannot write event: " + error);
}

} // namespace engine
