#pragma once
// Base of the shop panels: finds and toggles the shared no-diamond popup.
#include "engine/core/Behaviour.h"

class PopupController : public engine::Behaviour {
    ENGINE_COMPONENT(PopupController)
public:
    // Shared by every popup controller of the scene.
    static inline engine::Ref<engine::GameObject> noDiamondPopup;
    static inline int heartShopSiblingIndex = 0;
    static void ResetStatics(); // a fresh run

    void Start() override;
    static void ToggleNoDiamondPopup(bool isActive);
};
