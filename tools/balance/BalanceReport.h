#pragma once
// The balance report as files: a CSV of each stage's figures, one of the turn effects, and a page with
// SVG charts of the same.
#include <filesystem>
#include <string>

#include "tools/balance/Balance.h"

class BalanceReport {
public:
    static constexpr const char* STAGES_CSV = "balance.csv";
    static constexpr const char* EFFECTS_CSV = "effects.csv";
    static constexpr const char* PAGE = "balance.html";

    [[nodiscard]] static std::string StagesCsv(const BalanceResult& result);
    [[nodiscard]] static std::string EffectsCsv(const BalanceResult& result);
    [[nodiscard]] static std::string Page(const BalanceResult& result);
    // Writes the three files into `folder` (made when missing); false with a message when one cannot be.
    [[nodiscard]] static bool Write(const BalanceResult& result, const std::filesystem::path& folder,
                                    std::string& error);
};
