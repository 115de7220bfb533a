#pragma once
// The two board items, the gold mine and the explosive warehouse: their counts, which outlive
// scenes and are stored, arming one from the item bar, its effect on the land it takes, and the
// random item reward.
#include <array>
#include <string>
#include <string_view>

#include "economy/ProductController.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "special/ExplosiveWarehouseEffect.h"

class Block;

class ItemController : public ProductController {
    ENGINE_COMPONENT(ItemController)
public:
    struct TYPE {
        static constexpr std::string_view GOLD_MINE = "GOLD_MINE";
        static constexpr std::string_view EXPLOSIVE_WAREHOUSE = "EXPLOSIVE_WAREHOUSE";
    };
    static constexpr std::array<std::string_view, 2> types = {TYPE::GOLD_MINE, TYPE::EXPLOSIVE_WAREHOUSE};

    // Shared by every instance, for the whole run.
    static inline int goldMineAmount = 0;
    static inline int explosiveWarehouseAmount = 0;
    static void ResetStatics(); // a fresh run

    // Opens the item shop on an item's page; set by the shop's folder, empty while there is no shop.
    using ItemShopOpener = void (*)(std::string_view type);
    static inline ItemShopOpener openItemShop = nullptr;
    // Shakes the board cameras: the HUD does it, and its folder sets this; empty while there is no HUD.
    static inline void (*shakeCamera)() = nullptr;

    std::string onClickedType; // the armed item, "" when none

    engine::Ref<engine::GameObject> itemGuideCanvas;
    engine::Ref<engine::Image> guideCharacter;
    engine::Ref<engine::Text> guideTitle;
    engine::Ref<engine::Text> guideDescription;
    std::string goldMineIllust;
    std::string explosiveWarehouseIllust;
    engine::Ref<engine::Image> goldMineCircle;
    engine::Ref<engine::Image> coin;
    engine::Ref<engine::GameObject> coins;
    engine::Ref<engine::Text> moneyText;
    ExplosiveWarehouseEffect explosiveWarehouseEffect;

    // Its own creation step, in place of the registry's: it loads the counts and fills no slot.
    void Awake() override { LoadItem(); }
    void OnDestroy() override { SaveItem(); }
    void OnApplicationPause(bool paused) override { SaveItem(); }
    void OnApplicationQuit() override { SaveItem(); }
    // "gold-mine", "explosive-warehouse": the counts; "armed": the armed item or "".
    bool ScriptProperty(std::string_view name, std::string& out) const override;

    // Reads both counts from the store; a key that is missing leaves its count as it is.
    static void LoadItem();
    static void SaveItem();
    [[nodiscard]] static int GetItemAmount(std::string_view type);
    static void AddItemAmount(std::string_view type, int targetAmount);
    static void SubtractItemAmount(std::string_view type, int targetAmount);

    void OnClickedGoldMine() { Arm(TYPE::GOLD_MINE); }
    void OnClickedExplosiveWarehouse() { Arm(TYPE::EXPLOSIVE_WAREHOUSE); }
    void CloseItemGuide();

    // The armed item has just taken the land with an exact hit.
    void GetItemReward(Block& targetBlock);
    void EffectGoldMine(Block& targetBlock);
    void EffectExplosiveWarehouse(Block& targetBlock);
    // N coins fly from the land to the gold counter within 0.2 s, N being its defence.
    engine::Routine CloneCoin(engine::Ref<Block> targetBlock);
    // Shakes every board camera (the explosive warehouse's blow), through the HUD.
    void ShakeCamera() {
        if (shakeCamera) shakeCamera();
    }

    // One item of a random type, saved at once; names it for the announcement. The amount asked for is not used.
    void GetReward(int targetAmount) override;

private:
    void Arm(std::string_view type);
    static int* CountOf(std::string_view type);
};
