/*
 * Slides a panel in and out of view and sells two packs of hearts for diamonds. HandleClick
 * matches the id to a pack and hands it to Buy, which checks the balance, saves both new amounts,
 * and only then changes the live ones and opens the announcement. The diamond balance is a static
 * shared with the item shop, so both spend from the same amount.
 */
#include "shops/HeartShopController.h"

#include "core/Constants.h"
#include "economy/DiamondController.h"
#include "economy/EconomyLinks.h"
#include "economy/NewHeartController.h"
#include "economy/Utils.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/services/Log.h"
#include "progress/LevelLoader.h"
#include "progress/StorageController.h"
#include "shops/AfterPurchaseEffectController.h"
#include "shops/Purchase.h"
#include "shops/ShopNames.h"

namespace {

template <class T>
engine::Ref<T> TheOne() {
    return engine::RefOf(engine::World::Get().FindObjectOfType<T>(true));
}

bool InMap() { return engine::SceneManager::Get().IsActiveScene(Constants::SCENE_NAME::MAP_SYSTEM); }

} // namespace

void HeartShopController::Initialize() {
    levelLoader = TheOne<LevelLoader>();
    newHeartController = TheOne<NewHeartController>();
    diamondController = TheOne<DiamondController>();
    afterPurchaseEffectController = TheOne<AfterPurchaseEffectController>();
    popupController = TheOne<PopupController>();
    heartShopSiblingIndex = transform().GetSiblingIndex();
    engine::Log::Info(std::to_string(heartShopSiblingIndex) + ":heartShopSiblingIndex");
}

bool HeartShopController::ScriptProperty(std::string_view name, std::string& out) const {
    if (name != "shown") return false;
    out = shown_ ? "true" : "false";
    return true;
}

engine::Transform* HeartShopController::Mover() const {
    // outside the map only the panel, the first child, moves
    if (InMap()) return &transform();
    return transform().GetChild(0);
}

void HeartShopController::ToggleHeartShopCanvas(bool isShow) {
    if (isShow) {
        // the shop and the no-heart panel are never shown together
        EconomyLinks::ToggleNoHeartCanvas(false);
        transform().SetAsLastSibling();
    }
    // Set before the mover is looked up, so the property follows the last request even when there
    // is nothing to slide.
    shown_ = isShow;
    engine::Transform* mover = Mover();
    if (!mover) return;
    float height;
    if (InMap()) {
        height = isShow ? MAP_SHOWN_Y : MAP_HIDDEN_Y;
    } else {
        // Half the screen height up or down, cut to a whole number: a height of 1281 gives 640
        // when shown and -640 when hidden.
        int half = isShow ? engine::Screen::height / 2 : -engine::Screen::height / 2;
        height = float(half);
    }
    // A slide still running would go on pulling towards the old height, so it is stopped before
    // the new one starts.
    move_.Kill();
    move_ = engine::Tweens::MoveY(*mover, height, MOVE_SECONDS);
}

void HeartShopController::HandleClick(std::string_view targetProductId) {
    if (targetProductId == SMALL_PACK.id)
        Buy(SMALL_PACK);
    else if (targetProductId == LARGE_PACK.id)
        Buy(LARGE_PACK);
}

void HeartShopController::Buy(const Pack& pack) {
    // Tested before the balance, so the second half of a double touch neither buys again nor opens
    // the no-diamond popup.
    if (Purchase::IsEcho()) return;
    int diamonds = DiamondController::diamondAmount;
    if (diamonds < pack.price) {
        ToggleNoDiamondPopup(true);
        return;
    }
    int hearts = NewHeartController::GetHeartAmount();
    // Added in 64 bits so that the sum cannot overflow before it is clamped.
    int heartsAfter = Utils::ClampToInt32(int64_t(hearts) + pack.hearts);
    // With 20 diamonds and 3 hearts, the small pack saves 5 and 8. On failure the live amounts are
    // still untouched, so returning is enough.
    if (!Purchase::Save(pack.id,
                        {{&StorageController::SaveDiamondAmount, diamonds, diamonds - pack.price},
                         {[](int amount) { return NewHeartController::SaveHearts(amount); }, hearts, heartsAfter}}))
        return;
    DiamondController::diamondAmount = diamonds - pack.price;
    NewHeartController::AddHeartAmount(pack.hearts);
    // Starts the double-touch window only after a success, so a purchase that failed to save can
    // be tried again at once.
    Purchase::Applied();
    if (AfterPurchaseEffectController* screen = afterPurchaseEffectController.Get())
        screen->ShowScreen(ShopNames::ANNOUNCEMENT::HEART, pack.hearts);
}

void HeartShopController::SetCanvasOrder(int order) {
    if (engine::Canvas* layer = heartShopCanvas.canvas.Get()) layer->sortingOrder = order;
}
