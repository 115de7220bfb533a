#pragma once
// The products, the texts and the announcement types of the shops and the reward announcement screen.
#include <string_view>

#include "progress/PanelLinks.h"

struct ShopNames {
    // The ids the buy buttons pass.
    static constexpr std::string_view SmallHeart = "smallheart";
    static constexpr std::string_view LargeHeart = "largeheart";
    static constexpr std::string_view GOLD_MINE_1 = "goldmine1";
    static constexpr std::string_view GOLD_MINE_5 = "goldmine5";
    static constexpr std::string_view EXPLOSIVE_WAREHOUSE_1 = "explosivewarehouse1";
    static constexpr std::string_view EXPLOSIVE_WAREHOUSE_5 = "explosivewarehouse5";

    // What the announcement screen is asked to show.
    struct ANNOUNCEMENT {
        static constexpr std::string_view HEART = "0";
        static constexpr std::string_view THREE_STARS = PanelLinks::ANNOUNCEMENT::THREE_STARS;
        static constexpr std::string_view SPECIAL_STAGE = PanelLinks::ANNOUNCEMENT::SPECIAL_STAGE;
        static constexpr std::string_view GOLD_MINE = "5";
        static constexpr std::string_view EXPLOSIVE_WAREHOUSE = "6";
    };

    struct TEXT {
        static constexpr std::string_view GOLD_MINE_ITEM_TITLE = "황금 광산";
        static constexpr std::string_view GOLD_MINE_ITEM_DESC =
            "선택한 땅(마왕성 제외)을 즉시 딱뎀으로 점령하고,\n그 땅의 방어력만큼 골드를 캐냅니다.";
        static constexpr std::string_view EXPLOSIVE_WAREHOUSE_ITEM_TITLE = "화약고";
        static constexpr std::string_view EXPLOSIVE_WAREHOUSE_ITEM_DESC =
            "선택한 땅과 그 가로줄과 세로줄을 폭파시켜 즉시 딱뎀으로 점령합니다.\n(마왕성 제외). 사용된 땅을 "
            "제외한 땅의 특수 효과는 얻을 수 없습니다.";

        static constexpr std::string_view HEART_CHARGED = "하트가 충전됐어요!";
        static constexpr std::string_view THREE_STARS_REWARD = "별 3개 랜덤 보상!";
        static constexpr std::string_view SPECIAL_STAGE_REWARD = "특별 스테이지 랜덤 보상!!";
        static constexpr std::string_view GOLD_MINE_CHARGED = "황금광산이 충전됐어요!";
        static constexpr std::string_view EXPLOSIVE_WAREHOUSE_CHARGED = "화약고가 충전됐어요!";

        // A purchase the store could not keep is called off, and the player is told why.
        static constexpr std::string_view PURCHASE_NOT_SAVED =
            "저장 공간에 기록하지 못해 구매를 취소했어요.\n다이아몬드는 그대로예요.";
    };
};
