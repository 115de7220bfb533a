#pragma once
// The ALSA library's own error messages, which it would print straight to the terminal: held while
// the sound device opens, so that a machine without a sound card gets one line of ours instead.
#include <string>
#include <vector>

namespace audio {

class AlsaMessages {
public:
    // From now on the library's messages are held rather than printed; nothing where the library
    // is absent. One opening at a time.
    static void Hold();
    // Ends holding and hands over what was held; later messages go to the log.
    [[nodiscard]] static std::vector<std::string> Release();
};

} // namespace audio
