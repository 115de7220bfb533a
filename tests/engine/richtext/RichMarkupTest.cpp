#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/richtext/RichMarkup.h"

using namespace engine;

namespace {

// A letter's style as one character: '.' plain, 'W' white, 'F' fire; then '~' for a wave and '*' for jitter.
std::string Styles(const std::vector<RichLetter>& letters) {
    std::string out;
    for (const RichLetter& l : letters) {
        if (l.lineBreak) {
            out += '|';
            continue;
        }
        out += l.colour == RichColour::White ? 'W' : l.colour == RichColour::Fire ? 'F' : '.';
        if (l.wave == RichWave::Seasick) out += '~';
        if (l.jitter) out += '*';
        out += ' ';
    }
    return out;
}

struct Case {
    const char* markup;
    const char* shown;  // the letters a reader sees
    const char* styles; // as Styles() writes them
};

class RichMarkupTest : public ::testing::TestWithParam<Case> {};

TEST_P(RichMarkupTest, ShowsTheLettersWithTheirStyles) {
    const Case& c = GetParam();
    std::vector<RichLetter> letters = RichMarkup::Parse(c.markup);
    EXPECT_EQ(RichMarkup::PlainText(letters), c.shown) << c.markup;
    EXPECT_EQ(Styles(letters), c.styles) << c.markup;
}

INSTANTIATE_TEST_SUITE_P(Tags, RichMarkupTest,
                         ::testing::Values(Case{"ab", "ab", ". . "}, Case{"a<br>b", "a\nb", ". |. "},
                                           Case{"<c=white>a</c>b", "ab", "W . "},
                                           // nested: the inner style holds inside, the outer one comes back after it
                                           Case{"<c=white>a<c=fire>b</c>c</c>", "abc", "W F W "},
                                           Case{"<w=seasick><c=fire>ab</c></w>c", "abc", "F~ F~ . "},
                                           Case{"<j>a<w=seasick>b</w></j>", "ab", ".* .~* "},
                                           // tags of different kinds may cross
                                           Case{"<c=fire>a<j>b</c>c</j>", "abc", "F F* .* "},
                                           // unclosed: the tag is shown as it is written, and styles nothing
                                           Case{"<c=fire>ab", "<c=fire>ab", ". . . . . . . . . . "},
                                           Case{"<j>a<j>b</j>", "<j>ab", ". . . . .* "},
                                           // a closing tag with nothing open is shown too
                                           Case{"a</c>", "a</c>", ". . . . . "},
                                           // unknown tags and unknown names are letters
                                           Case{"<b>a</b>", "<b>a</b>", ". . . . . . . . "},
                                           Case{"<c=blue>a</c>", "<c=blue>a</c>", ". . . . . . . . . . . . . "},
                                           Case{"<d=x>a", "<d=x>a", ". . . . . . "},
                                           // a bracket that never closes, or opens again first, is a letter
                                           Case{"a<b", "a<b", ". . . "}, Case{"<<br>", "<\n", ". |"},
                                           Case{"마<c=fire>왕성</c>", "마왕성", ". F F "}));

TEST(RichMarkupPauseTest, APauseWaitsBeforeTheLetterAfterItAndAddsUp) {
    std::vector<RichLetter> letters = RichMarkup::Parse("<d=5>a<d=2><d=3>b");
    ASSERT_EQ(letters.size(), 2u);
    EXPECT_FLOAT_EQ(letters[0].pauseBefore, 0.5f);
    EXPECT_FLOAT_EQ(letters[1].pauseBefore, 0.5f);
    // a pause with nothing after it waits for nothing
    EXPECT_TRUE(RichMarkup::Parse("<d=5>").empty());
}

TEST(RichMarkupUtf8Test, EveryBrokenByteReadsAsAReplacementLetter) {
    // a lead byte cut short, a lone continuation byte, a byte that is never UTF-8
    std::vector<RichLetter> letters = RichMarkup::Parse(std::string("a\xE1\x80") + "b\xFF");
    std::vector<uint32_t> codepoints;
    for (const RichLetter& l : letters) codepoints.push_back(l.codepoint);
    EXPECT_EQ(codepoints, (std::vector<uint32_t>{'a', 0xFFFD, 0xFFFD, 'b', 0xFFFD}));
    EXPECT_EQ(RichMarkup::Parse("땅")[0].codepoint, 0xB545u);
}

} // namespace
