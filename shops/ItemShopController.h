#pragma once
// The item shop of a stage: one page per board item, where diamonds buy one item or five.
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class LevelLoader;
class DiamondController;
class ItemController;
class AfterPurchaseEffectController;
class PopupController;

class ItemShopController : public engine::Behaviour {
    ENGINE_COMPONENT(ItemShopController)
public:
    struct ItemShopCanvas {
        engine::Ref<engine::Image> image; // the full-screen background, which takes the touches while open
        engine::Ref<engine::CanvasGroup> canvasGroup;
        engine::Ref<engine::Canvas> canvas;
        engine::Ref<engine::Button> panelSetting; // over the background: a touch there closes the shop
    };

    struct Offer {
        std::string_view id;
        std::string_view itemType;
        int items;
        int price;
        std::string_view announcement;
    };
    static const Offer OFFERS[4];

    ItemShopCanvas itemShopCanvas;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> description;
    engine::Ref<engine::Image> itemImage1;
    engine::Ref<engine::Image> itemImage2;
    engine::Ref<engine::Button> itemButton1;
    engine::Ref<engine::Button> itemButton2;
    std::string goldMineItemIllust;
    std::string explosiveWarehouseItemIllust;
    engine::Ref<engine::Button> closeButton;

    // Looked up when the shop starts; none of them is the shop's.
    engine::Ref<LevelLoader> levelLoader;
    engine::Ref<DiamondController> diamondController;
    engine::Ref<ItemController> itemController;
    engine::Ref<AfterPurchaseEffectController> afterPurchaseEffectController;
    engine::Ref<PopupController> popupController;

    void Start() override { Initialize(); }
    // "page": the item type of the page last filled, "" before the first.
    bool ScriptProperty(std::string_view name, std::string& out) const override;

    void Initialize();
    // Fills the page for "GOLD_MINE" or "EXPLOSIVE_WAREHOUSE" (any other type, "" included, leaves the page as
    // it was) and shows or hides the shop.
    void ToggleItemShopCanvas(bool isShow, std::string_view type);
    // Buys the offer with this id; without the diamonds for it, the no-diamond popup says so.
    void HandleClick(std::string_view targetProductId);

private:
    void SetListener(const engine::Ref<engine::Button>& button, std::string_view productId);

    std::string page_;
};
