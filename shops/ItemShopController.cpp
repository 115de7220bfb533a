/*
 * Sells two board items from one panel that is refilled for the item asked for.
 * ToggleItemShopCanvas copies the matching PAGES row into the texts and pictures and binds the two
 * buy buttons to that row's product ids. A touch then reaches HandleClick, which finds the id in
 * OFFERS, checks the diamonds, saves the new item count and balance, and only then applies them
 * and opens the announcement. An id in PAGES must therefore also stand in OFFERS, or its button
 * buys nothing.
 */
#include "shops/ItemShopController.h"

#include "economy/DiamondController.h"
#include "economy/Utils.h"
#include "engine/core/World.h"
#include "progress/LevelLoader.h"
#include "progress/StorageController.h"
#include "shops/AfterPurchaseEffectController.h"
#include "shops/PopupController.h"
#include "shops/Purchase.h"
#include "shops/ShopNames.h"
#include "special/ItemController.h"

namespace {

template <class T>
engine::Ref<T> TheOne() {
    return engine::RefOf(engine::World::Get().FindObjectOfType<T>(true));
}

using Item = ItemController::TYPE;

// One row for each item the panel can show; single and five are the product ids given to the first
// and the second buy button.
struct Page {
    std::string_view type;
    std::string_view title;
    std::string_view description;
    float lineSpacing;
    // A pointer to member, because the picture's name belongs to the shop instance while this
    // table is shared and constant.
    std::string ItemShopController::*illust;
    std::string_view single;
    std::string_view five;
};

const Page PAGES[] = {
    {Item::GOLD_MINE, ShopNames::TEXT::GOLD_MINE_ITEM_TITLE, ShopNames::TEXT::GOLD_MINE_ITEM_DESC, 1.4f,
     &ItemShopController::goldMineItemIllust, ShopNames::GOLD_MINE_1, ShopNames::GOLD_MINE_5},
    {Item::EXPLOSIVE_WAREHOUSE, ShopNames::TEXT::EXPLOSIVE_WAREHOUSE_ITEM_TITLE,
     ShopNames::TEXT::EXPLOSIVE_WAREHOUSE_ITEM_DESC, 1.1f, &ItemShopController::explosiveWarehouseItemIllust,
     ShopNames::EXPLOSIVE_WAREHOUSE_1, ShopNames::EXPLOSIVE_WAREHOUSE_5},
};

} // namespace

// Each row holds the id, item type, number of items, price in diamonds and announcement type. Five
// gold mines cost 40 together, against 50 when bought one by one.
const ItemShopController::Offer ItemShopController::OFFERS[4] = {
    {ShopNames::GOLD_MINE_1, Item::GOLD_MINE, 1, 10, ShopNames::ANNOUNCEMENT::GOLD_MINE},
    {ShopNames::GOLD_MINE_5, Item::GOLD_MINE, 5, 40, ShopNames::ANNOUNCEMENT::GOLD_MINE},
    {ShopNames::EXPLOSIVE_WAREHOUSE_1, Item::EXPLOSIVE_WAREHOUSE, 1, 10, ShopNames::ANNOUNCEMENT::EXPLOSIVE_WAREHOUSE},
    {ShopNames::EXPLOSIVE_WAREHOUSE_5, Item::EXPLOSIVE_WAREHOUSE, 5, 40, ShopNames::ANNOUNCEMENT::EXPLOSIVE_WAREHOUSE},
};

void ItemShopController::Initialize() {
    levelLoader = TheOne<LevelLoader>();
    diamondController = TheOne<DiamondController>();
    itemController = TheOne<ItemController>();
    afterPurchaseEffectController = TheOne<AfterPurchaseEffectController>();
    popupController = TheOne<PopupController>();
    // The listeners hold a reference and resolve it at each touch, so a touch that finds the shop
    // gone does nothing.
    engine::Ref<ItemShopController> self = SelfRef(this);
    for (const engine::Ref<engine::Button>& closer : {itemShopCanvas.panelSetting, closeButton})
        if (engine::Button* button = closer.Get())
            button->AddListener([self] {
                if (ItemShopController* shop = self.Get()) shop->ToggleItemShopCanvas(false, "");
            });
    // The empty type matches no page, so this call hides the shop without filling anything in.
    ToggleItemShopCanvas(false, "");
}

bool ItemShopController::ScriptProperty(std::string_view name, std::string& out) const {
    if (name != "page") return false;
    out = page_;
    return true;
}

void ItemShopController::SetListener(const engine::Ref<engine::Button>& button, std::string_view productId) {
    engine::Button* b = button.Get();
    if (!b) return;
    // a page switched back and forth keeps one listener: one touch, one purchase of the item shown
    b->RemoveAllListeners();
    engine::Ref<ItemShopController> self = SelfRef(this);
    // The id is copied into a string of the listener's own, since the listener outlives this call
    // and the text behind the view might not.
    b->AddListener([self, id = std::string(productId)] {
        if (ItemShopController* shop = self.Get()) shop->HandleClick(id);
    });
}

void ItemShopController::ToggleItemShopCanvas(bool isShow, std::string_view type) {
    for (const Page& page : PAGES) {
        if (page.type != type) continue;
        if (engine::Text* t = title.Get()) t->text = std::string(page.title);
        if (engine::Text* d = description.Get()) {
            d->text = std::string(page.description);
            d->lineSpacing = page.lineSpacing;
        }
        for (const engine::Ref<engine::Image>& picture : {itemImage1, itemImage2})
            if (engine::Image* image = picture.Get()) image->sprite = this->*page.illust;
        SetListener(itemButton1, page.single);
        SetListener(itemButton2, page.five);
        page_ = std::string(page.type);
    }
    if (engine::Image* background = itemShopCanvas.image.Get()) background->raycastTarget = isShow;
    gameObject->SetActive(isShow);
}

void ItemShopController::HandleClick(std::string_view targetProductId) {
    const Offer* offer = nullptr;
    for (const Offer& o : OFFERS)
        if (o.id == targetProductId) offer = &o;
    // An unknown id ends here, and so does a repeated touch, before the balance is looked at, so
    // neither opens the no-diamond popup.
    if (!offer || Purchase::IsEcho()) return;
    int diamonds = DiamondController::diamondAmount;
    if (diamonds < offer->price) {
        PopupController::ToggleNoDiamondPopup(true);
        return;
    }
    int held = ItemController::GetItemAmount(offer->itemType);
    // Holding 2 and buying five gives 7; the 64-bit sum cannot overflow before the clamp.
    int after = Utils::ClampToInt32(int64_t(held) + offer->items);
    std::string key(offer->itemType);
    // The item writer also needs the item type, while a Change passes only a number, so the lambda
    // carries the key. With 50 diamonds, five gold mines save a balance of 10. When Save returns
    // false it has already told the player, and the live amounts have not moved.
    if (!Purchase::Save(offer->id,
                        {{[key](int count) { return StorageController::SaveItemAmount(key, count); }, held, after},
                         {&StorageController::SaveDiamondAmount, diamonds, diamonds - offer->price}}))
        return;
    ItemController::AddItemAmount(offer->itemType, offer->items);
    DiamondController::diamondAmount = diamonds - offer->price;
    Purchase::Applied();
    if (AfterPurchaseEffectController* screen = afterPurchaseEffectController.Get())
        screen->ShowScreen(offer->announcement, offer->items);
}
