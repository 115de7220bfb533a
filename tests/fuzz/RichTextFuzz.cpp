// Any bytes as a rich text: its tags are read, laid out in a box and paged without a crash, one placed letter
// for each letter, and every page within the letters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/richtext/RichMarkup.h"
#include "engine/richtext/RichTextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // the first byte picks the box, so that wrapping and paging are fuzzed too
    if (size == 0) return 0;
    std::string_view markup(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<engine::RichLetter> letters = engine::RichMarkup::Parse(markup);
    for (const engine::RichLetter& letter : letters)
        if (letter.pauseBefore < 0 || letter.pauseBefore > engine::RichMarkup::LONGEST_PAUSE) std::abort();
    (void)engine::RichMarkup::PlainText(letters);
    (void)engine::RichMarkup::PlainText(letters, letters.size() / 2, letters.size() / 3);

    engine::RichLayoutSettings box;
    box.width = static_cast<float>(data[0] & 0x0F) * 40;
    box.height = static_cast<float>(data[0] >> 4) * 30;
    engine::RichLayout layout = engine::LayOutRichText(letters, box);
    if (layout.letters.size() != letters.size()) std::abort();
    for (int page = 0; page < layout.PageCount(); ++page) {
        int begin = layout.PageBegin(page), end = layout.PageEnd(page);
        if (begin < 0 || begin > end || end > static_cast<int>(letters.size())) std::abort();
    }
    return 0;
}
