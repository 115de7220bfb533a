/*
 * Turns a BalanceResult into two CSV texts and one HTML page, and writes them to a folder. The
 * page takes one pass over the stages to fill three bar charts, then strings together the
 * headings, the SVG of each chart, the effect chart and a table. Write builds all three texts
 * before it opens a file. Numbers go through Fixed, which leaves a NaN blank, so an unmeasured
 * figure becomes an empty cell in the CSV files and in the table.
 */
#include "tools/balance/BalanceReport.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// The empty text for NaN keeps "nan" out of the CSV cells and the table. Otherwise it rounds to
// the given decimals: 0.1234 with 3 gives "0.123".
std::string Fixed(double value, int decimals) {
    if (std::isnan(value)) return "";
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Works one character at a time, so the ampersands it adds are not escaped again. It is for text
// that has not been escaped yet; a second pass would turn "&lt;" into "&amp;lt;".
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

constexpr const char* INK = "#3b2f2a";
constexpr const char* GRID = "#e4dccf";
constexpr const char* WIN = "#4f9a3a";
constexpr const char* FLAGGED = "#d0632a";
constexpr const char* TURNS = "#5b7fb8";
constexpr const char* STAR_COLOURS[3] = {"#e8c46b", "#d99a2b", "#a65e12"};

// A bar chart over the stages: each bar a stack of segments, an optional mark on each bar and an optional
// line across the chart.
struct BarChart {
    // The value is a height in the units of the y axis, not a running total; Svg does the
    // stacking.
    struct Segment {
        double value;
        const char* colour;
    };
    struct Bar {
        std::string label; // under the bar (shown for some)
        std::string title; // shown on hover
        std::vector<Segment> segments;
        // In y axis units like the segments, but measured from zero and not from the top of the
        // stack. NaN draws no mark.
        double mark = NAN;
    };
    std::string id;
    std::string yUnit;
    double yMax = 1;
    int yTicks = 4;
    // A height in y axis units; NaN leaves out both the line and its label.
    double line = NAN;
    std::string lineLabel;
    std::vector<Bar> bars;

    // The margins leave a plot of 980 - 56 - 12 = 912 by 280 - 16 - 34 = 230. The left one holds
    // the tick labels, the bottom one the bar labels and the axis name.
    static constexpr double W = 980, H = 280, LEFT = 56, RIGHT = 12, TOP = 16, BOTTOM = 34;

    [[nodiscard]] std::string Svg() const {
        std::ostringstream s;
        double plotW = W - LEFT - RIGHT, plotH = H - TOP - BOTTOM;
        // SVG counts y downwards, so the share is flipped: 0 lands at 246 and yMax at 16. Values
        // outside the axis are held at its edge. yMax must be above zero, as it is the divisor.
        auto y = [&](double v) { return TOP + plotH * (1 - std::clamp(v / yMax, 0.0, 1.0)); };
        s << "<svg id=\"" << id << "\" class=\"chart\" viewBox=\"0 0 " << W << " " << H << "\" width=\"" << W
          << "\" height=\"" << H << "\" role=\"img\">\n";
        // Draws yTicks + 1 lines, both ends included: 100 with 4 ticks gives 0, 25, 50, 75 and
        // 100. Labels have no decimals, so yMax should divide evenly. The grid comes first because
        // later SVG elements cover earlier ones.
        for (int t = 0; t <= yTicks; ++t) {
            double v = yMax * t / yTicks;
            s << "<line x1=\"" << LEFT << "\" x2=\"" << W - RIGHT << "\" y1=\"" << y(v) << "\" y2=\"" << y(v)
              << "\" stroke=\"" << GRID << "\"/>";
            s << "<text x=\"" << LEFT - 6 << "\" y=\"" << y(v) + 4 << "\" text-anchor=\"end\" font-size=\"11\" fill=\""
              << INK << "\">" << Fixed(v, 0) << yUnit << "</text>\n";
        }
        // Bars share the plot width evenly: 57 bars get 16 units each, of which 11.2 are bar and
        // 2.4 are gap on either side. Without bars the step stays 0 and nothing is divided by
        // zero.
        double step = bars.empty() ? 0 : plotW / double(bars.size());
        for (size_t k = 0; k < bars.size(); ++k) {
            const Bar& bar = bars[k];
            double x = LEFT + step * double(k) + step * 0.15, w = step * 0.7;
            double base = 0;
            // The title sits in a group with the bar's segments and mark, so hovering over any of
            // them shows it.
            s << "<g><title>" << Escape(bar.title) << "</title>";
            for (const Segment& seg : bar.segments) {
                // Both edges go through y and the height is their difference, so a stack reaching
                // past yMax is cut off at the top of the plot. Segments of 20, 50 and 30 start at
                // 0, 20 and 70.
                double top = y(base + seg.value), bottom = y(base);
                s << "<rect x=\"" << x << "\" y=\"" << top << "\" width=\"" << w << "\" height=\""
                  << std::max(0.0, bottom - top) << "\" fill=\"" << seg.colour << "\"/>";
                base += seg.value;
            }
            // Drawn after the segments to lie on top of them, and one unit wider than the bar on
            // each side.
            if (!std::isnan(bar.mark))
                s << "<line x1=\"" << x - 1 << "\" x2=\"" << x + w + 1 << "\" y1=\"" << y(bar.mark) << "\" y2=\""
                  << y(bar.mark) << "\" stroke=\"" << INK << "\" stroke-width=\"2\"/>";
            s << "</g>";
            if (!bar.label.empty())
                s << "<text x=\"" << x + w / 2 << "\" y=\"" << H - BOTTOM + 16
                  << "\" text-anchor=\"middle\" font-size=\"11\" fill=\"" << INK << "\">" << Escape(bar.label)
                  << "</text>";
            s << "\n";
        }
        // Comes after the bars so that they do not hide it.
        if (!std::isnan(line)) {
            s << "<line x1=\"" << LEFT << "\" x2=\"" << W - RIGHT << "\" y1=\"" << y(line) << "\" y2=\"" << y(line)
              << "\" stroke=\"#c0392b\" stroke-dasharray=\"6 4\" stroke-width=\"1.5\"/>";
            s << "<text x=\"" << W - RIGHT - 4 << "\" y=\"" << y(line) - 5
              << "\" text-anchor=\"end\" font-size=\"11\" fill=\"#c0392b\">" << Escape(lineLabel) << "</text>\n";
        }
        s << "<text x=\"" << LEFT + plotW / 2 << "\" y=\"" << H - 4
          << "\" text-anchor=\"middle\" font-size=\"12\" fill=\"" << INK << "\">stage</text>\n</svg>\n";
        return s.str();
    }
};

// Bars to the left (fewer turns) and right (more) of zero, one per effect.
std::string EffectChart(const std::vector<TurnEffect>& effects) {
    constexpr double W = 980, ROW = 30, LEFT = 250, RIGHT = 60, TOP = 24;
    double H = TOP + ROW * double(effects.size()) + 30;
    // Starting from 1 keeps the scale from dividing by zero when no effect was measured or all of
    // them are 0.
    double reach = 1;
    for (const TurnEffect& e : effects)
        if (!std::isnan(e.turns)) reach = std::max(reach, std::abs(e.turns));
    // A whole reach lets the ticks at half of it print exactly with one decimal. A largest effect
    // of 2.3 gives 3, with ticks at -3, -1.5, 0, 1.5 and 3.
    reach = std::ceil(reach);
    double plotW = W - LEFT - RIGHT;
    // Zero lies in the middle of the 670 units of plot, at 585; -reach falls on 250 and +reach on
    // 920.
    auto x = [&](double v) { return LEFT + plotW * (0.5 + 0.5 * v / reach); };
    std::ostringstream s;
    s << "<svg id=\"effects-chart\" class=\"chart\" viewBox=\"0 0 " << W << " " << H << "\" width=\"" << W
      << "\" height=\"" << H << "\" role=\"img\">\n";
    for (int t = -2; t <= 2; ++t) {
        double v = reach * t / 2;
        s << "<line x1=\"" << x(v) << "\" x2=\"" << x(v) << "\" y1=\"" << TOP - 6 << "\" y2=\"" << H - 24
          << "\" stroke=\"" << (t == 0 ? INK : GRID) << "\"/>";
        s << "<text x=\"" << x(v) << "\" y=\"" << H - 8 << "\" text-anchor=\"middle\" font-size=\"11\" fill=\"" << INK
          << "\">" << (v > 0 ? "+" : "") << Fixed(v, 1) << "</text>\n";
    }
    for (size_t k = 0; k < effects.size(); ++k) {
        const TurnEffect& e = effects[k];
        double top = TOP + ROW * double(k);
        s << "<text x=\"" << LEFT - 10 << "\" y=\"" << top + ROW / 2 + 4
          << "\" text-anchor=\"end\" font-size=\"13\" fill=\"" << INK << "\">" << Escape(e.name) << "</text>";
        // A row without a figure keeps its name and its place, so the reader sees that the effect
        // was looked for. Its NaN must not reach the bar below, where it would end up in the
        // coordinates.
        if (std::isnan(e.turns)) {
            s << "<text x=\"" << x(0) + 6 << "\" y=\"" << top + ROW / 2 + 4 << "\" font-size=\"11\" fill=\"#888\">"
              << "not measured</text>\n";
            continue;
        }
        // The smaller of zero and the effect gives the left edge, so the width is not negative on
        // either side of zero. The least width of 1 keeps an effect of 0 visible.
        double a = x(std::min(0.0, e.turns)), b = x(std::max(0.0, e.turns));
        s << "<g><title>" << Escape(e.name) << ": " << Fixed(e.turns, 2) << " turns over " << e.stages
          << " stages</title><rect x=\"" << a << "\" y=\"" << top + 5 << "\" width=\"" << std::max(1.0, b - a)
          << "\" height=\"" << ROW - 10 << "\" fill=\"" << (e.turns < 0 ? WIN : FLAGGED) << "\"/></g>";
        // the figure beside the bar's far end, inside it when outside there is no room before the names
        bool inside = e.turns < 0 && a - 48 < LEFT;
        // With a reach of 3, an effect of -1 has its bar start near 473 and the figure ends just
        // left of it. An effect of -2.9 starts near 261, less than 48 from the names, so its
        // figure goes inside in white.
        double at = e.turns < 0 ? (inside ? a + 6 : a - 4) : b + 4;
        s << "<text x=\"" << at << "\" y=\"" << top + ROW / 2 + 4 << "\" text-anchor=\""
          << (e.turns < 0 && !inside ? "end" : "start") << "\" font-size=\"11\" fill=\"" << (inside ? "#fff" : INK)
          << "\">" << (e.turns > 0 ? "+" : "") << Fixed(e.turns, 2) << "</text>\n";
    }
    s << "</svg>\n";
    return s.str();
}

// The flag is chosen by a pointer to member, so one function serves both lists of the page. It
// gives text such as "4, 9, 17", or "none" when no stage has the flag set.
std::string StageList(const BalanceResult& r, bool StageFigures::*flag) {
    std::string out;
    for (const StageFigures& f : r.stages)
        if (f.*flag) out += (out.empty() ? "" : ", ") + std::to_string(f.stage);
    return out.empty() ? "none" : out;
}

} // namespace

// The columns of the header and of the rows are matched by position only, so a new figure has to
// go into both at the same place. Shares are written as fractions from 0 to 1, while the page
// shows percentages. A stage without a win has 0 for both turn figures, as that is what Summarise
// gives, whereas an unmeasured item effect is an empty cell.
std::string BalanceReport::StagesCsv(const BalanceResult& r) {
    std::ostringstream s;
    s << "stage,width,plays,win_rate,turns_median,turns_p90,stars_1,stars_2,stars_3,perfect_share,stuck_share,"
         "gold_mine_turns,explosive_warehouse_turns,three_stars_out_of_reach,easier_than_before\n";
    for (const StageFigures& f : r.stages) {
        const BotSummary& b = f.bot;
        s << f.stage << "," << f.width << "," << b.plays << "," << Fixed(b.winRate, 3) << "," << Fixed(b.turnsMedian, 0)
          << "," << Fixed(b.turnsP90, 0) << "," << Fixed(b.starShares[0], 3) << "," << Fixed(b.starShares[1], 3) << ","
          << Fixed(b.starShares[2], 3) << "," << Fixed(b.perfectShare, 3) << "," << Fixed(b.stuckShare, 3) << ","
          << Fixed(f.goldMineTurns, 2) << "," << Fixed(f.explosiveWarehouseTurns, 2) << ","
          << (f.threeStarsOutOfReach ? 1 : 0) << "," << (f.easierThanBefore ? 1 : 0) << "\n";
    }
    return s.str();
}

std::string BalanceReport::EffectsCsv(const BalanceResult& r) {
    std::ostringstream s;
    s << "effect,turns,stages\n";
    // Names are written without quotes, so an effect name must not hold a comma, a quote or a line
    // break.
    for (const TurnEffect& e : r.effects) s << e.name << "," << Fixed(e.turns, 2) << "," << e.stages << "\n";
    return s.str();
}

std::string BalanceReport::Page(const BalanceResult& r) {
    // The values follow the order of BarChart's fields: id, unit, yMax, ticks, line, line label,
    // bars. Reordering those fields would change what is set here.
    BarChart win{"win-chart", "%", 100, 4, NAN, "", {}};
    BarChart turns{"turns-chart", "", 10, 5, 30, "three-star limit: 30 turns", {}};
    BarChart stars{"stars-chart", "%", 100, 4, NAN, "", {}};
    for (const StageFigures& f : r.stages) {
        const BotSummary& b = f.bot;
        // Labels go to the first stage and to multiples of five, as the bars are too narrow for
        // one each: stages 2 to 60 show 2, 5, 10 and so on to 60. Comparing addresses finds the
        // first stage because f is a reference into the vector.
        std::string label = f.stage % 5 == 0 || &f == &r.stages.front() ? std::to_string(f.stage) : "";
        std::string name =
            "stage " + std::to_string(f.stage) + " (" + std::to_string(f.width) + " x " + std::to_string(f.width) + ")";
        // The rate is scaled by 100 to fit the axis, which runs to 100.
        win.bars.push_back({label,
                            name + ": " + Fixed(b.winRate * 100, 1) + " % won",
                            {{b.winRate * 100, f.easierThanBefore ? FLAGGED : WIN}}});
        // Leaves 5 turns of room above the highest 90th percentile, so its mark stays clear of the
        // top edge.
        turns.yMax = std::max(turns.yMax, b.turnsP90 + 5);
        // Without a win the percentile is 0, and the NaN keeps a mark from appearing on the zero
        // line as if it were a result.
        turns.bars.push_back(
            {label,
             name + ": median " + Fixed(b.turnsMedian, 0) + " turns, 90th percentile " + Fixed(b.turnsP90, 0),
             {{b.turnsMedian, TURNS}},
             b.won > 0 ? b.turnsP90 : NAN});
        // The shares are of the plays won, so a stage with few wins can still fill the whole bar.
        // The segments go in from one star at the bottom to three at the top.
        stars.bars.push_back({label,
                              name + ": 1 star " + Fixed(b.starShares[0] * 100, 0) + " %, 2 stars " +
                                  Fixed(b.starShares[1] * 100, 0) + " %, 3 stars " + Fixed(b.starShares[2] * 100, 0) +
                                  " %",
                              {{b.starShares[0] * 100, STAR_COLOURS[0]},
                               {b.starShares[1] * 100, STAR_COLOURS[1]},
                               {b.starShares[2] * 100, f.threeStarsOutOfReach ? FLAGGED : STAR_COLOURS[2]}}});
    }
    // Rounded up to a multiple of ten, which the 5 ticks divide into whole numbers: a highest
    // percentile of 38 makes 43, then 50, with a line every 10 turns.
    turns.yMax = std::ceil(turns.yMax / 10) * 10;

    std::ostringstream s;
    // A result without stages gives 0 to 0, since front and back may not be called on an empty
    // vector.
    int first = r.stages.empty() ? 0 : r.stages.front().stage, last = r.stages.empty() ? 0 : r.stages.back().stage;
    // The style is part of the page, which therefore needs no other file beside it. The charset
    // has to match the effect names, which hold Korean text.
    s << "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Dice Siege balance, stages " << first
      << " to " << last << "</title>\n<style>\n"
      << "body{font-family:'NanumGothic','Noto Sans KR',sans-serif;color:" << INK
      << ";background:#fbf7ef;margin:24px auto;max-width:1000px}\n"
         "h1{font-size:24px;margin:0 0 4px}h2{font-size:17px;margin:28px 0 6px}p{margin:4px 0}\n"
         ".note{font-size:13px;color:#6d625a}.flag{color:"
      << FLAGGED
      << ";font-weight:bold}\n.chart{background:#fff;border:1px solid #e4dccf;border-radius:6px;max-width:100%;"
         "height:auto}\n.key span{display:inline-block;width:12px;height:12px;margin:0 4px 0 "
         "14px;vertical-align:-1px}\n"
         "table{border-collapse:collapse;font-size:12px;margin-top:8px}td,th{border-bottom:1px solid #e4dccf;padding:"
         "3px 8px;text-align:right}\n</style></head><body>\n";
    s << "<h1>Dice Siege balance: stages " << first << " to " << last << "</h1>\n";
    // The number of plays includes those holding an item, while the win rates, turns and stars of
    // the stages come from the plain plays alone.
    s << "<p class=\"note\">" << r.plays << " plays by the bot (the solver of the in-game hint, playing the real "
      << "stage), seed " << r.seed << ". Turns and stars are those of the plays won.</p>\n";
    s << "<h2>Stages to look at</h2>\n<p><span class=\"flag\">Three stars out of the bot's reach:</span> "
      << StageList(r, &StageFigures::threeStarsOutOfReach) << "</p>\n";
    // The points are taken from the constant that Figures compares with, so the sentence follows
    // when it is changed; 0.05 reads as 5.
    s << "<p><span class=\"flag\">Easier than the stage before</span> (win rate up by "
      << Fixed(Balance::EASIER_BY * 100, 0)
      << " points or more, in no more turns): " << StageList(r, &StageFigures::easierThanBefore) << "</p>\n";
    s << "<h2>Win rate</h2>\n<p class=\"key\"><span style=\"background:" << WIN
      << "\"></span>won<span style=\"background:" << FLAGGED << "\"></span>easier than the stage before</p>\n"
      << win.Svg();
    s << "<h2>Turns to win</h2>\n<p class=\"key\"><span style=\"background:" << TURNS
      << "\"></span>median (bar) and 90th percentile (mark)</p>\n"
      << turns.Svg();
    s << "<h2>Stars</h2>\n<p class=\"key\">";
    // Runs in the same order as the segments of the stars chart, from the bottom up.
    for (int k = 0; k < 3; ++k)
        s << "<span style=\"background:" << STAR_COLOURS[k] << "\"></span>" << k + 1 << (k ? " stars" : " star");
    s << "<span style=\"background:" << FLAGGED << "\"></span>no three stars</p>\n" << stars.Svg();
    s << "<h2>What the items and the special lands do to the turns</h2>\n<p class=\"note\">Board items: the same "
         "plays (same seeds) holding one item, against not. Special lands: won plays that took one, against won "
         "plays of the same stage that did not; a mean over the stages where both were seen.</p>\n"
      << EffectChart(r.effects);
    // The twelve headings and the twelve cells of each row below are matched by position, so a
    // column must be added to both.
    s << "<h2>Every stage</h2>\n<table><tr><th>stage</th><th>board</th><th>won</th><th>median turns</th><th>90th</th>"
         "<th>1 star</th><th>2</th><th>3</th><th>perfect hits</th><th>no dice no coin</th><th>gold mine</th>"
         "<th>explosive warehouse</th></tr>\n";
    for (const StageFigures& f : r.stages) {
        const BotSummary& b = f.bot;
        // The flagged cells are the ones the flags are about: the win rate for an easier stage,
        // the three-star share for one out of reach.
        s << "<tr><td>" << f.stage << "</td><td>" << f.width << "&times;" << f.width << "</td><td"
          << (f.easierThanBefore ? " class=\"flag\"" : "") << ">" << Fixed(b.winRate * 100, 0) << " %</td><td>"
          << Fixed(b.turnsMedian, 0) << "</td><td>" << Fixed(b.turnsP90, 0) << "</td><td>"
          << Fixed(b.starShares[0] * 100, 0) << " %</td><td>" << Fixed(b.starShares[1] * 100, 0) << " %</td><td"
          << (f.threeStarsOutOfReach ? " class=\"flag\"" : "") << ">" << Fixed(b.starShares[2] * 100, 0)
          << " %</td><td>" << Fixed(b.perfectShare * 100, 0) << " %</td><td>" << Fixed(b.stuckShare * 100, 0)
          << " %</td><td>" << Fixed(f.goldMineTurns, 1) << "</td><td>" << Fixed(f.explosiveWarehouseTurns, 1)
          << "</td></tr>\n";
    }
    s << "</table>\n";
    // tells a headless browser that every chart was laid out with its bars
    s << "<script>addEventListener('load',()=>{let n=0;for(const c of document.querySelectorAll('svg.chart')){"
         "const b=c.getBBox();if(b.width>0&&b.height>0&&c.querySelector('rect'))n++;}"
         "document.body.setAttribute('data-charts-drawn',n);});</script>\n";
    s << "</body></html>\n";
    return s.str();
}

// Stops at the first failure and leaves the files already written in place. The message in error
// is set only when the result is false.
bool BalanceReport::Write(const BalanceResult& result, const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    // With the error code argument a failure is reported in ec instead of thrown, and a folder
    // that already exists is not an error.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot make " + folder.string() + ": " + ec.message();
        return false;
    }
    const std::pair<const char*, std::string> files[] = {
        {STAGES_CSV, StagesCsv(result)}, {EFFECTS_CSV, EffectsCsv(result)}, {PAGE, Page(result)}};
    for (const auto& [name, text] : files) {
        std::filesystem::path path = folder / name;
        // Binary mode keeps the line ends as they were built, and an earlier report of the same
        // name is replaced.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes the buffer, so a full disk may show only now; the stream has to be
        // tested after this and not before.
        out.close();
        if (!out) {
            error = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}
