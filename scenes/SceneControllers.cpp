/*
 * Puts the shared controllers on root objects of their own, and makes listeners that look up the
 * advert controller only when pressed.
 */
#include "scenes/SceneControllers.h"

#include <string>

#include "economy/AdsController.h"
#include "economy/DiamondController.h"
#include "economy/NewHeartController.h"
#include "scenes/SceneKit.h"

void AddWallets() {
    scenekit::Node(nullptr, "Heart Controller")->AddComponent<NewHeartController>();
    scenekit::Node(nullptr, "Diamond Controller")->AddComponent<DiamondController>();
}

void AddAdsController() { scenekit::Node(nullptr, "Ads Controller")->AddComponent<AdsController>(); }

std::function<void()> PlayAdsFor(std::string_view reward) {
    // The reward is copied, as the characters behind the view may be gone by the time of a press.
    return [type = std::string(reward)] {
        if (AdsController* ads = AdsController::instance.Get()) ads->PlayAds(type);
    };
}
