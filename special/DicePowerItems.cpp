/*
 * Carries a dice item from the land that gives it to the dice it changes. PutItemInSlot takes a
 * slot from GetSelectedSlot and wires its button to one of the two use methods, which change the
 * dice, start the animation and then call ResetSelectedSlot. The fill counters Block::slotOrder1
 * and Block::slotOrder2 decide which slot is next, and the icon's alpha doubles as the mark of a
 * full slot, so filling and emptying must go through these methods. Delayed callbacks hold
 * handles, not pointers, because a land or picture may be gone when they run.
 */
#include "special/DicePowerItems.h"

#include "audio/EffectSoundController.h"
#include "core/AttackGageDisplay.h"
#include "core/Block.h"
#include "core/Constants.h"
#include "core/Dice.h"
#include "core/DiceController.h"
#include "core/ResetDiceController.h"
#include "core/StageLinks.h"
#include "engine/anim/Animator.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "special/ItemSlotPanel.h"
#include "special/LandKindNames.h"
#include "special/SpeicalBlockController.h"

namespace {

using Type = Constants::BLOCK_TYPE;
using Object = LandKindNames::OBJECT;

// The size of a full hand: once this many dice are used, no die is left to strengthen.
constexpr int HAND_SIZE = 6;
constexpr int ICON_CHILD = 1;

engine::GameObject* ItemSlot() { return engine::World::Get().FindIncludingInactive(Object::ITEM_SLOT); }

ItemSlotPanel* Panel() {
    engine::GameObject* slots = ItemSlot();
    return slots ? slots->GetComponent<ItemSlotPanel>() : nullptr;
}

// 0 for "Slot 1", 1 for the other.
size_t SlotIndex(engine::GameObject* slot) { return slot->name == Object::SLOT_1 ? 0 : 1; }

// The alpha is also state: ResetSelectedSlot reads the first slot's to learn whether that slot is
// still full. An icon without a CanvasGroup is left as it is.
void SetIconAlpha(engine::GameObject* icon, float alpha) {
    if (auto* group = icon->GetComponent<engine::CanvasGroup>()) group->alpha = alpha;
}

void RecomputeGage() {
    if (auto* gage = engine::World::Get().FindObjectOfType<AttackGageDisplay>()) gage->SumAttackGage();
}

// A used die is one whose IsDestroyed is true. Both use methods test this count before they spend
// an item.
int UsedDice() {
    int used = 0;
    for (Dice* dice : DiceController::AllDice())
        if (dice->IsDestroyed()) ++used;
    return used;
}

// Shows an item picture for a moment: alpha 1 and its trigger at once, back to nothing `seconds` later.
void FlashAnimationImage(Block& land, bool army) {
    engine::GameObject* image = (army ? land.armyAnimationImage : land.wizardAnimationImage).Get();
    if (!image) return;
    if (auto* group = image->GetComponent<engine::CanvasGroup>()) group->alpha = 1;
    if (auto* animator = image->GetComponent<engine::Animator>())
        animator->SetTrigger(std::string(Constants::ANIMATOR_PARAMETER::IS_ANIMATED));
    // Looked up again when the timer fires, so the reset is skipped if the land is gone by then.
    engine::Ref<Block> self = land.SelfRef(&land);
    float seconds = army ? DicePowerItems::ARMY_ANIMATION_SECONDS : DicePowerItems::WIZARD_ANIMATION_SECONDS;
    land.Invoke(seconds, [self, army] {
        if (Block* b = self.Get()) {
            if (army)
                DicePowerItems::ResetArmyAnimation(*b);
            else
                DicePowerItems::ResetWizardAnimation(*b);
        }
    });
}

void ClearAnimationImage(const engine::Ref<engine::GameObject>& imageRef) {
    engine::GameObject* image = imageRef.Get();
    if (!image) return;
    if (auto* group = image->GetComponent<engine::CanvasGroup>()) group->alpha = 0;
    if (auto* animator = image->GetComponent<engine::Animator>())
        animator->ResetTrigger(std::string(Constants::ANIMATOR_PARAMETER::IS_ANIMATED));
}

} // namespace

engine::GameObject* DicePowerItems::IconOf(engine::GameObject* slot) {
    if (!slot) return nullptr;
    engine::Transform* icon = slot->transform.GetChild(ICON_CHILD);
    return icon ? icon->gameObject : nullptr;
}

engine::GameObject* DicePowerItems::GetSelectedSlot() {
    engine::GameObject* slots = ItemSlot();
    // Either child may be returned, so both must exist. The check comes before the counters move,
    // so a failed call does not count as a fill.
    if (!slots || slots->transform.ChildCount() < 2) return nullptr;
    // A tie goes to the first slot. Starting from 0 and 0, the calls give slot 1 (1, 0), slot 2
    // (1, 1), then slot 1 again (2, 1), so with nothing used the third item replaces the first.
    if (Block::slotOrder1 <= Block::slotOrder2) {
        ++Block::slotOrder1;
        return slots->transform.GetChild(0)->gameObject;
    }
    ++Block::slotOrder2;
    return slots->transform.GetChild(1)->gameObject;
}

void DicePowerItems::PutItemInSlot(Block& land) {
    const std::string& type = land.blocksType;
    const std::string_view* picture = type == Type::ARMY     ? &land.armySlotImage
                                      : type == Type::WIZARD ? &land.wizardSlotImage
                                      : type == Type::RELICS ? &land.relicsSlotImage
                                                             : nullptr;
    // Must come before GetSelectedSlot, which counts as it chooses: a land of another kind would
    // otherwise use up a turn.
    if (!picture) return;
    engine::GameObject* slot = GetSelectedSlot();
    engine::GameObject* icon = IconOf(slot);
    if (!icon) return;

    if (auto* button = icon->GetComponent<engine::Button>()) {
        // The button outlives the item. Without this, a touch after a replacement would also use
        // the item that was replaced.
        button->RemoveAllListeners();
        engine::Ref<Block> giver = land.SelfRef(&land);
        engine::Ref<engine::GameObject> slotRef = slot->Handle();
        // The gage picks the effect in IncreaseDiceNumberBySpeicalBlock: 1 for ARMY, 2 for WIZARD.
        // RELICS gets 2 as well, but its branch does not read it.
        int gage = type == Type::ARMY ? 1 : 2;
        bool relics = type == Type::RELICS;
        button->AddListener([giver, slotRef, gage, relics] {
            Block* b = giver.Get();
            engine::GameObject* s = slotRef.Get();
            if (!b || !s) return;
            if (relics)
                MultiplyDiceNumberBySpeicalBlock(*b, s);
            else
                IncreaseDiceNumberBySpeicalBlock(*b, gage, s);
        });
        button->interactable = true;
    }
    if (auto* image = icon->GetComponent<engine::Image>()) image->sprite = *picture;
    SetIconAlpha(icon, 1);
    if (ItemSlotPanel* panel = Panel()) panel->items[SlotIndex(slot)] = type;
}

void DicePowerItems::ResetSelectedSlot(engine::GameObject* slot) {
    engine::GameObject* icon = IconOf(slot);
    if (!icon) return;
    SetIconAlpha(icon, 0);
    if (auto* button = icon->GetComponent<engine::Button>()) button->interactable = false;
    if (ItemSlotPanel* panel = Panel()) panel->items[SlotIndex(slot)].clear();

    if (slot->name == Object::SLOT_1) {
        // Level counters send the next item to slot 1, even while slot 2 is still full.
        Block::slotOrder1 = Block::slotOrder2 = 0;
        return;
    }
    Block::slotOrder2 = 0;
    engine::GameObject* first = slot->transform.Parent() ? slot->transform.Parent()->GetChild(0)->gameObject : nullptr;
    engine::GameObject* firstIcon = IconOf(first);
    auto* firstGroup = firstIcon ? firstIcon->GetComponent<engine::CanvasGroup>() : nullptr;
    // With slot 1 full the counters become 1 and 0, so the next item goes to slot 2. With slot 1
    // empty they become 0 and 0, and slot 1 is filled first.
    Block::slotOrder1 = firstGroup && firstGroup->alpha != 0 ? 1 : 0;
}

void DicePowerItems::IncreaseDiceNumberBySpeicalBlock(Block& land, int powerUpGage, engine::GameObject* slot) {
    // Leaves before anything is spent, so the item stays in its slot for a later touch.
    if (UsedDice() >= HAND_SIZE) return;
    SpeicalBlockController::IncreaseDiceNumber(powerUpGage);
    RecomputeGage();
    if (powerUpGage == 1) {
        StageLinks::PlaySound(EffectSoundController::SOUND_NAME::USE_ARMY);
        SetArmyAnimation(land);
    } else {
        StageLinks::PlaySound(EffectSoundController::SOUND_NAME::USE_WIZARD_ITEM);
        SetWizardAnimation(land);
    }
    ResetSelectedSlot(slot);
}

void DicePowerItems::MultiplyDiceNumberBySpeicalBlock(Block& land, engine::GameObject* slot) {
    // Relics need a used die to bring back; without one the item is kept.
    if (UsedDice() == 0) return;
    StageLinks::PlaySound(EffectSoundController::SOUND_NAME::USE_RELICS_ITEM);
    RecomputeGage();
    AnimateRelics(land);
    if (ResetDiceController* reroll = ControllerManager::resetDiceController.Get()) reroll->ResetOneDice(RELICS_TIMES);
    ResetSelectedSlot(slot);
}

void DicePowerItems::SetArmyAnimation(Block& land) { FlashAnimationImage(land, true); }
void DicePowerItems::ResetArmyAnimation(Block& land) { ClearAnimationImage(land.armyAnimationImage); }
void DicePowerItems::SetWizardAnimation(Block& land) { FlashAnimationImage(land, false); }
void DicePowerItems::ResetWizardAnimation(Block& land) { ClearAnimationImage(land.wizardAnimationImage); }

// The picture itself flies off and is destroyed, while a copy made beforehand stays at the resting
// place and inherits the name, so the next use finds a picture again.
void DicePowerItems::AnimateRelics(Block& land) {
    engine::World& world = engine::World::Get();
    engine::GameObject* picture = world.FindIncludingInactive(Object::RELICS_IMAGE);
    if (!picture) return;
    // Copied before the picture is shown and moved, so the copy starts with the resting alpha.
    engine::GameObject* copy = world.Instantiate(picture);
    copy->transform.SetPosition(land.transform().Position());
    copy->transform.localEulerAngles = {0, 0, land.transform().WorldRotationZ()};
    if (engine::GameObject* rightArea = world.FindIncludingInactive(Object::RIGHT_AREA))
        copy->transform.SetParent(&rightArea->transform, false);
    // Comes after SetParent because a local position is relative to the parent.
    copy->transform.localPosition = picture->transform.localPosition;
    picture->SetName(std::string(Object::RELICS_IMAGE_UPDATED));

    auto* group = picture->GetComponent<engine::CanvasGroup>();
    if (group) group->alpha = 1;
    engine::Ref<engine::GameObject> pictureRef = picture->Handle();
    engine::Ref<engine::GameObject> copyRef = copy->Handle();
    engine::Transform& t = picture->transform;
    // A full turn about z, so the picture ends at the angle it started from while it moves
    // sideways.
    engine::Vec3 turned = t.localEulerAngles + engine::Vec3(0, 0, 360);
    engine::Sequence flight = engine::Tweens::NewSequence(picture->Id());
    flight.Append(engine::Tweens::Rotate(t, turned, RELICS_FLIGHT_SECONDS))
        .Join(engine::Tweens::LocalMoveX(t, RELICS_FLIGHT_X, RELICS_FLIGHT_SECONDS));
    flight.AppendCallback([pictureRef] {
        if (engine::GameObject* p = pictureRef.Get())
            if (auto* g = p->GetComponent<engine::CanvasGroup>()) g->alpha = 0;
    });
    flight.OnComplete([pictureRef, copyRef] {
        if (engine::GameObject* p = pictureRef.Get()) engine::World::Get().Destroy(p);
        if (engine::GameObject* c = copyRef.Get()) c->SetName(std::string(Object::RELICS_IMAGE));
    });
}

void DicePowerItems::AddNewOneDice() {
    for (Dice* dice : DiceController::AllDice()) {
        // Stops at the first used die in AllDice order; with none used, nothing changes.
        if (!dice->IsDestroyed()) continue;
        dice->ResetDice();
        return;
    }
}
