#pragma once
// Base of the controllers that share the class-level registry of the scene's controllers.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

class LevelLoader;
class DiceController;
class BlockController;
class ItemController;
class NoDiceNoCoinController;
class SpeicalBlockController;
class StatisticsController;
class ResetDiceController;
class UIController;
class HeartShopController;
class ItemShopController;
class StartController;
class NewHeartController;
class DiamondController;
class RewardController;
class CameraShaker;

class ControllerManager : public engine::Behaviour {
public:
    // The registry, in the order its slots are filled. A slot whose object was destroyed reads as empty.
    static inline engine::Ref<LevelLoader> levelLoader;
    static inline engine::Ref<DiceController> diceController;
    static inline engine::Ref<BlockController> blockController;
    static inline engine::Ref<ItemController> itemController;
    static inline engine::Ref<NoDiceNoCoinController> noDiceNoCoinController;
    static inline engine::Ref<SpeicalBlockController> speicalBlockController;
    static inline engine::Ref<StatisticsController> statisticsController;
    static inline engine::Ref<ResetDiceController> resetDiceController;
    static inline engine::Ref<UIController> uiController;
    static inline engine::Ref<HeartShopController> heartShopController;
    static inline engine::Ref<ItemShopController> itemShopController;
    static inline engine::Ref<StartController> startController;
    static inline engine::Ref<NewHeartController> newHeartController;
    static inline engine::Ref<DiamondController> diamondController;
    static inline engine::Ref<RewardController> rewardController;
    static inline std::vector<engine::Ref<CameraShaker>> cameraShakersForPlate;

    // Creation step: fill the empty slots, renew the shaker list unless this is a land copy, set up.
    void Awake() override;
    void Update() override { _update(); }

    virtual void _initialize() {}
    virtual void _update() {}

    static void FillRegistry();
    static void RenewCameraShakers();
    static void ResetRegistry();  // empties every slot (a fresh run)

    // The slots, in the order they are filled. The core fills its own kinds; the folder that owns
    // any other kind hands the registry a filler for its slot (the core never sees those classes).
    enum class Slot {
        LEVEL_LOADER,
        DICE_CONTROLLER,
        BLOCK_CONTROLLER,
        ITEM_CONTROLLER,
        NO_DICE_NO_COIN_CONTROLLER,
        SPEICAL_BLOCK_CONTROLLER,
        STATISTICS_CONTROLLER,
        RESET_DICE_CONTROLLER,
        UI_CONTROLLER,
        HEART_SHOP_CONTROLLER,
        ITEM_SHOP_CONTROLLER,
        START_CONTROLLER,
        NEW_HEART_CONTROLLER,
        DIAMOND_CONTROLLER,
        REWARD_CONTROLLER,
        COUNT
    };
    using Filler = void (*)();
    static void SetSlotFiller(Slot slot, Filler filler);
    // Finds every camera shaker of the scene (the audio folder owns the kind).
    using ShakerFinder = std::vector<engine::Ref<CameraShaker>> (*)();
    static void SetCameraShakerFinder(ShakerFinder finder);

    // Stores the one active object of kind T in the scene, if the slot is empty.
    template <class T>
    static void FillSlot(engine::Ref<T>& slot) {
        if (slot) return;
        if (T* found = engine::World::Get().FindObjectOfType<T>()) slot = engine::Ref<T>(found->gameObject->Id(), found);
    }
    // A filler for a slot: FillerOf<&ControllerManager::levelLoader>().
    template <auto SlotField>
    static Filler FillerOf() {
        return [] { FillSlot(*SlotField); };
    }
    // The object in the slot, or else the scene's one of kind T, active or not: a panel that starts hidden
    // may not have joined the registry yet.
    template <class T>
    [[nodiscard]] static T* InSlotOrScene(const engine::Ref<T>& slot) {
        if (T* held = slot.Get()) return held;
        return engine::World::Get().FindObjectOfType<T>(true);
    }

protected:
    ControllerManager() = default;
};
