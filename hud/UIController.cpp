/*
 * Keeps a scene's HUD in step with the heart, diamond and item counts, and runs the no-heart
 * panel, the toast, the camera shakes and the reward effect when asked. _initialize stores the
 * scene's name and finds the texts; _update then picks its work by that name, so _initialize has
 * to run first. The texts are polled instead of pushed: the counts are read anew on each update
 * and written through Show. References that point at nothing are skipped, so a scene may lack
 * parts of the HUD.
 */
#include "hud/UIController.h"

#include <algorithm>

#include "audio/CameraShaker.h"
#include "core/Constants.h"
#include "economy/AdsController.h"
#include "economy/DiamondController.h"
#include "economy/NewHeartController.h"
#include "economy/Utils.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/services/Log.h"
#include "hud/HudLinks.h"
#include "shops/HeartShopController.h"
#include "special/ItemController.h"

namespace {

using Scene = Constants::SCENE_NAME;

// Inactive objects are searched too, both for the named object and for the text under it, so a
// panel that starts hidden is still found. A name not in the scene gives an empty reference, which
// Show and FontSize ignore.
engine::Ref<engine::Text> TextNamed(std::string_view name) {
    engine::GameObject* object = engine::World::Get().FindIncludingInactive(name);
    if (!object) return {};
    return engine::RefOf(object->GetComponentInChildren<engine::Text>(true));
}

// Texts are written every frame; only a change is stored, so an unchanged text costs nothing to draw.
void Show(const engine::Ref<engine::Text>& ref, std::string_view text) {
    if (engine::Text* t = ref.Get(); t && t->text != text) t->text = std::string(text);
}

void FontSize(const engine::Ref<engine::Text>& ref, int size) {
    if (engine::Text* t = ref.Get()) t->fontSize = size;
}

} // namespace

std::string UIController::FormatTime(int64_t seconds) {
    // Clamped before the division: -5 would leave a rest of -5 and print "0:0-5". There is no
    // hours part, so 65 gives "1:05" and 3600 gives "60:00".
    seconds = std::max<int64_t>(seconds, 0);
    int64_t rest = seconds % 60;
    return std::to_string(seconds / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

void UIController::_initialize() {
    sceneName_ = engine::SceneManager::Get().ActiveSceneName();
    // In the tutorial these two references stay empty; UpdateTimerText and _update leave the heart
    // bar alone there as well.
    if (sceneName_ != Scene::TUTORIAL) {
        heartTimerText = TextNamed(OBJECT_NAME::HEART_TIMER_TEXT);
        heartAmountText = TextNamed(OBJECT_NAME::HEART_STATUS);
    }
    heartTimerTextInNoHeartCanvas = TextNamed(OBJECT_NAME::HEART_TIMER_TEXT_IN_NO_HEART_CANVAS);
    heartTimerTextInShop = TextNamed(OBJECT_NAME::HEART_TIMER_TEXT_IN_SHOP);
    timerTitle = TextNamed(OBJECT_NAME::TIMER_TITLE_IN_SHOP);
    titleInHeartShop = TextNamed(OBJECT_NAME::TITLE_IN_SHOP);
}

void UIController::_update() {
    UpdateTimerText();
    if (sceneName_ == Scene::MAP_SYSTEM) UpdateRewardTimerText();
    if (sceneName_ != Scene::TUTORIAL) {
        HandleHeartBarUI();
        HandleDiamondBar();
    }
    if (sceneName_ == Scene::LEVEL) HandleItemBar();
    // Holding a heart sends the panel out again on each update, so a panel opened with hearts left
    // is turned back by the next one.
    if (NewHeartController::GetHeartAmount() > 0) ToggleNoHeartCanvas(false);
}

bool UIController::ScriptProperty(std::string_view name, std::string& out) const {
    if (name != "no-heart-shown") return false;
    out = noHeartShown_ ? "true" : "false";
    return true;
}

void UIController::UpdateTimerText() {
    const int hearts = NewHeartController::GetHeartAmount();
    const bool inMap = sceneName_ == Scene::MAP_SYSTEM;
    const bool inTutorial = sceneName_ == Scene::TUTORIAL;
    // Seconds to the next heart, counted only below the maximum. At the maximum the target is not
    // read and 0 stands for "no timer", which empties the panel texts further down.
    const int64_t left = hearts <= Constants::HEART_MAX_CHARGE_COUNT - 1
                             ? NewHeartController::GetHeartTargetTimeStamp() - Utils::GetTimeStamp()
                             : 0;
    // Offline ends the method early, so the shop title and the line above its timer keep what the
    // last online update gave them.
    if (!Utils::IsNetworkConnected()) {
        if (inMap) {
            FontSize(heartTimerText, HEART_BAR_OFFLINE_FONT_IN_MAP);
        } else {
            FontSize(heartTimerTextInNoHeartCanvas, PANEL_TIMER_OFFLINE_FONT);
            FontSize(heartTimerTextInShop, PANEL_TIMER_OFFLINE_FONT);
        }
        if (!inTutorial) Show(heartTimerText, TEXT::OFFLINE);
        Show(heartTimerTextInNoHeartCanvas, TEXT::OFFLINE);
        Show(heartTimerTextInShop, TEXT::OFFLINE);
        return;
    }
    // a target already passed reads 0:00 until the recharge's next tick moves it
    const std::string shown = FormatTime(left);
    if (!inTutorial) {
        Show(heartTimerText, hearts < Constants::HEART_MAX_CHARGE_COUNT ? std::string_view(shown) : TEXT::FULL);
        FontSize(heartTimerText, HEART_BAR_FONT);
    }
    // The height is rebuilt from its base on each update, so the rise for the timer never adds up:
    // 24 + 3 = 27 on the map, 27 + 3 = 30 elsewhere, and back to the base once no time is left.
    float titleHeight = inMap ? SHOP_TITLE_HEIGHT_IN_MAP : SHOP_TITLE_HEIGHT;
    if (left <= 0) {
        Show(heartTimerTextInNoHeartCanvas, "");
        Show(heartTimerTextInShop, "");
        Show(timerTitle, "");
    } else {
        Show(heartTimerTextInNoHeartCanvas, shown);
        Show(heartTimerTextInShop, shown);
        Show(timerTitle, TEXT::NEXT_HEART);
        titleHeight += SHOP_TITLE_RISE_FOR_TIMER;
        int size = inMap ? PANEL_TIMER_FONT_IN_MAP : PANEL_TIMER_FONT;
        FontSize(heartTimerTextInNoHeartCanvas, size);
        FontSize(heartTimerTextInShop, size);
    }
    if (engine::Text* title = titleInHeartShop.Get()) {
        engine::Vec3& at = title->transform().localPosition;
        at = {at.x, titleHeight, 0};
    }
}

void UIController::UpdateRewardTimerText() {
    if (!Utils::IsNetworkConnected()) {
        Show(rewardTimerText, TEXT::OFFLINE);
        return;
    }
    std::optional<int64_t> target = HudLinks::RewardTargetTimeStamp();
    // Without a reward box there is no target, and the text keeps what it showed.
    if (!target) return;
    Show(rewardTimerText, FormatTime(*target - Utils::GetTimeStamp()));
}

void UIController::HandleHeartBarUI() {
    const int hearts = NewHeartController::GetHeartAmount();
    // The text and the picture are touched only when the count changes. A count above the maximum
    // still takes the full picture.
    if (hearts == prevHeartAmount) return;
    engine::Log::Info("heart updated");
    prevHeartAmount = hearts;
    Show(heartAmountText, std::to_string(hearts));
    if (engine::Image* image = heartImage.Get()) {
        if (hearts <= 0)
            image->sprite = heartSpriteEmpty;
        else if (hearts < Constants::HEART_MAX_CHARGE_COUNT)
            image->sprite = heartSpriteNormal;
        else
            image->sprite = heartSpriteFull;
    }
}

void UIController::HandleDiamondBar() { Show(diamondAmount, std::to_string(DiamondController::diamondAmount)); }

void UIController::HandleItemBar() {
    Show(goldMineAmountText, std::to_string(ItemController::GetItemAmount(ItemController::TYPE::GOLD_MINE)));
    Show(explosiveWarehouseAmountText,
         std::to_string(ItemController::GetItemAmount(ItemController::TYPE::EXPLOSIVE_WAREHOUSE)));
}

void UIController::ToggleNoHeartCanvas(bool isShow) {
    // Looked up on each call, hidden or not, instead of being kept from _initialize.
    engine::GameObject* panel = engine::World::Get().FindIncludingInactive(OBJECT_NAME::NO_HEART_CANVAS);
    noHeartCanvas = panel ? panel->Handle() : engine::Ref<engine::GameObject>();
    const bool inMap = sceneName_ == Scene::MAP_SYSTEM;
    // Done before the check for a panel, so the shop closes and the start screen steps aside even
    // in a scene that has none.
    if (isShow) {
        if (HeartShopController* shop = heartShopController.Get()) shop->ToggleHeartShopCanvas(false);
        HudLinks::HideStartScreen();
    }
    // Holds what was asked for, not where the slide has got to: it turns false as soon as the
    // panel is sent away, and stays false without a panel.
    noHeartShown_ = isShow && panel;
    if (!panel) return;
    engine::Transform* mover = inMap ? &panel->transform : panel->transform.GetChild(0);
    if (!mover) return;
    // Off the map the heights follow the screen: at a height of 1280 the panel is shown at 640 -
    // 20 = 620 and hidden at -640.
    const int half = engine::Screen::height / 2;
    float target;
    if (inMap)
        target = isShow ? NO_HEART_SHOWN_Y_IN_MAP : NO_HEART_HIDDEN_Y_IN_MAP;
    else
        target = isShow ? float(half) - NO_HEART_BELOW_MIDDLE : float(-engine::Screen::height / 2);
    // sent out of view every frame while a heart is held: a panel already there, or on its way, stays as it goes
    bool same = noHeartMover_ == mover->gameObject->Id() && noHeartTarget_ == target;
    // Both the mover and the target must match the last slide. Without this check the call from
    // _update would restart the slide every time and the panel would hardly move. A panel found
    // off its target with no slide running is sent again.
    if (same && (noHeartMove_.IsActive() || mover->Position().y == target)) return;
    // The old slide ends before the new one starts, or an opening and a closing slide would pull
    // the same transform two ways.
    noHeartMove_.Kill();
    noHeartMover_ = mover->gameObject->Id();
    noHeartTarget_ = target;
    noHeartMove_ = engine::Tweens::MoveY(*mover, target, PANEL_MOVE_SECONDS);
}

void UIController::ShowToast(std::string_view text, int lineCount) {
    engine::GameObject* shown = toast.Get();
    // The active flag doubles as the busy flag: a toast asked for meanwhile is dropped, not
    // queued, until the callback below switches the object off.
    if (!shown || shown->ActiveSelf()) return;
    shown->SetActive(true);
    if (engine::Text* description = toastDescription.Get()) {
        description->text = std::string(text);
        // lineCount matters on the map alone; in other scenes the font size is left as it is.
        if (sceneName_ == Scene::MAP_SYSTEM)
            description->fontSize = lineCount == 2 ? TOAST_TWO_LINES_FONT_IN_MAP : TOAST_FONT_IN_MAP;
    }
    engine::GameObject* mover = toastTransform.Get();
    // With no separate transform set, the toast object moves itself.
    if (!mover) mover = shown;
    // The callback runs 0.2 + 3 = 3.2 s later, when the scene may be gone, so it holds references
    // and checks them instead of keeping pointers.
    engine::Ref<engine::GameObject> toastRef = toast, moverRef = mover->Handle();
    engine::Sequence sequence = engine::Tweens::NewSequence(shown->Id());
    // Rises to local height 0. The callback hides the toast first and then puts it back at -20, so
    // that the next one has a way to rise and the drop is not seen.
    sequence.Append(engine::Tweens::LocalMoveY(mover->transform, 0, TOAST_RISE_SECONDS))
        .AppendInterval(TOAST_SECONDS)
        .AppendCallback([toastRef, moverRef] {
            if (engine::GameObject* t = toastRef.Get()) t->SetActive(false);
            if (engine::GameObject* m = moverRef.Get()) {
                engine::Vec3& at = m->transform.localPosition;
                at = {at.x, TOAST_REST_Y, at.z};
            }
        });
}

void UIController::ShakeCamera() {
    // One coroutine for each camera, all started on this controller, so the shakes run side by
    // side.
    for (const engine::Ref<CameraShaker>& ref : cameraShakersForPlate)
        if (CameraShaker* shaker = ref.Get())
            StartCoroutine(shaker->ShakeCamera(PLATE_SHAKE_DURATION, PLATE_SHAKE_MAGNITUDE));
}

void UIController::ShowRewardEffect() {
    // Only switches the effect on; nothing in this class switches it off.
    if (engine::GameObject* effect = rewardEffect.Get()) effect->SetActive(true);
}

void UIController::OnClickAds(std::string_view type) {
    // Without an adverts controller the touch does nothing.
    if (AdsController* ads = AdsController::instance.Get()) ads->PlayAds(type);
}
