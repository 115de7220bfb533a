#pragma once
// The heart shop: a panel that slides into view, where diamonds buy a small or a large pack of hearts.
#include <string>
#include <string_view>

#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "shops/PopupController.h"
#include "shops/ShopNames.h"

class LevelLoader;
class NewHeartController;
class DiamondController;
class AfterPurchaseEffectController;

class HeartShopController : public PopupController {
    ENGINE_COMPONENT(HeartShopController)
public:
    struct HeartShopCanvas {
        engine::Ref<engine::Image> image;
        engine::Ref<engine::Canvas> canvas;
        engine::Ref<engine::CanvasGroup> canvasGroup;
    };

    struct Pack {
        std::string_view id;
        int price;
        int hearts;
    };
    static constexpr Pack SMALL_PACK{ShopNames::SmallHeart, 15, 5};
    static constexpr Pack LARGE_PACK{ShopNames::LargeHeart, 120, 50};

    static constexpr float MOVE_SECONDS = 0.25f;
    // On the map the shop itself moves, in the camera's world units.
    static constexpr float MAP_SHOWN_Y = 0;
    // four units under the view of half-height 2 the shop was drawn for; the map shows 2.25, so lower
    static constexpr float MAP_HIDDEN_Y = -4.5f;

    HeartShopCanvas heartShopCanvas;

    // Looked up when the shop is created; none of them is the shop's.
    engine::Ref<LevelLoader> levelLoader;
    engine::Ref<NewHeartController> newHeartController;
    engine::Ref<DiamondController> diamondController;
    engine::Ref<AfterPurchaseEffectController> afterPurchaseEffectController;
    engine::Ref<PopupController> popupController;

    void Awake() override { Initialize(); }
    // "shown": whether the panel stands where it is seen (or is on its way there).
    bool ScriptProperty(std::string_view name, std::string& out) const override;
    [[nodiscard]] bool Shown() const { return shown_; }

    void Initialize();
    // Slides the shop into view (closing the no-heart panel first) or out of it.
    void ToggleHeartShopCanvas(bool isShow);
    // Buys the pack with this id; without the diamonds for it, the no-diamond popup says so.
    void HandleClick(std::string_view targetProductId);
    void SetCanvasOrder(int order);

private:
    [[nodiscard]] engine::Transform* Mover() const;
    void Buy(const Pack& pack);

    engine::TweenRef move_;
    bool shown_ = false;
};
