/*
 * Applies what a taken special land gives and plays the matching animation. GetSpecialBlockReward
 * is the entry: it branches on the land's type text, changes the re-roll cost, the dice or the
 * other lands' defence, or passes the land on to the item code. The animations are tween sequences
 * that run on after the call returns, so the delayed steps mostly hold Refs and check them again
 * when they run. A missing scene object skips an animation but does not hold back the reward
 * itself.
 */
#include "special/LandRewards.h"

#include <algorithm>
#include <cstdlib>

#include "audio/CameraShaker.h"
#include "audio/EffectSoundController.h"
#include "core/Block.h"
#include "core/BlockController.h"
#include "core/Constants.h"
#include "core/Dice.h"
#include "core/DiceController.h"
#include "core/ResetDiceController.h"
#include "core/StageLinks.h"
#include "core/TextNumber.h"
#include "engine/anim/Animator.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "special/DicePowerItems.h"
#include "special/LandKindNames.h"

namespace {

using Type = Constants::BLOCK_TYPE;
using Object = LandKindNames::OBJECT;

constexpr float POP_SECONDS = 0.1f;
constexpr float POP_SCALE = 0.4f;
// The time a finished pop-up stays readable before it fades out.
constexpr float POP_HOLD = 0.25f;
constexpr float WAIT_FOR_DDACK = 0.7f;
constexpr float SWEEP_SECONDS = 1;
constexpr float SWEEP_START_OFFSET = 100;
constexpr float CAVALRY_END_OFFSET = 80;
constexpr float AIR_RAID_END_OFFSET = 180;
constexpr float BLAST_FROM = 0.15f;
constexpr float BLAST_TO = 0.27f;
constexpr float BLAST_SECONDS = 0.3f;
constexpr int CAVALRY_IMAGE = 0;
constexpr int AIR_RAID_IMAGE = 1;
constexpr int BLAST_IMAGE = 2;

// A scene object by name with its fade group; either may be missing.
struct Faded {
    engine::GameObject* object = nullptr;
    engine::CanvasGroup* group = nullptr;
};

// Group stays null when the object is missing or has no CanvasGroup, so callers test both fields
// before they animate.
Faded FindFaded(std::string_view name) {
    Faded found;
    found.object = engine::World::Get().FindIncludingInactive(name);
    if (found.object) found.group = found.object->GetComponent<engine::CanvasGroup>();
    return found;
}

// Prefers the board's own list and leaves out references that no longer resolve. With no board, or
// none of its lands alive, it searches the world instead.
std::vector<Block*> BoardLands() {
    std::vector<Block*> lands;
    if (BlockController* board = ControllerManager::blockController.Get()) {
        lands.reserve(board->createdBlocks.size());
        for (const auto& ref : board->createdBlocks)
            if (Block* land = ref.Get()) lands.push_back(land);
        if (!lands.empty()) return lands;
    }
    return engine::World::Get().FindObjectsOfType<Block>(true);
}

engine::GameObject* EffectImage(engine::GameObject* effect, int index) {
    engine::Transform* child = effect->transform.GetChild(index);
    return child ? child->gameObject : nullptr;
}

// The sweep of the cavalry (along x) or the air raid (along y) from the first land towards the castle.
void Sweep(Block& land, int imageIndex, int axis, float endOffset) {
    engine::GameObject* effect = land.specialBlockEffect.Get();
    if (!effect) return;
    auto* group = effect->GetComponent<engine::CanvasGroup>();
    engine::GameObject* image = EffectImage(effect, imageIndex);
    // Only the sweep along x starts away from the first land, 100 further on; along y it starts
    // exactly at the first land's height. Both stop short of or beyond the last land by their own
    // end offset, subtracted from its coordinate.
    float start = axis == 0 ? Block::firstBlockPosition.x + SWEEP_START_OFFSET : Block::firstBlockPosition.y;
    float end = (axis == 0 ? Block::lastBlockPosition.x : Block::lastBlockPosition.y) - endOffset;
    engine::Transform& t = effect->transform;
    // Moves the effect on the sweep's axis only; the other coordinates keep the values they had.
    auto place = [&t, axis](float at) {
        engine::Vec3 p = t.Position();
        (axis == 0 ? p.x : p.y) = at;
        t.SetPosition(p);
    };
    if (group) group->alpha = 0;
    place(start);
    if (image) image->SetActive(true);

    // The closing callback runs over a second later, when the effect or its image may be gone, so
    // it holds handles and not raw pointers.
    engine::Ref<engine::GameObject> effectRef = effect->Handle();
    engine::Ref<engine::GameObject> imageRef = image ? image->Handle() : engine::Ref<engine::GameObject>();
    engine::Sequence sweep = engine::Tweens::NewSequence(effect->Id());
    if (group) sweep.Append(engine::Tweens::Fade(*group, 1, POP_SECONDS));
    engine::TweenRef move =
        axis == 0 ? engine::Tweens::MoveX(t, end, SWEEP_SECONDS) : engine::Tweens::MoveY(t, end, SWEEP_SECONDS);
    // Join plays the move together with the fade-in before it. Without a group there is no fade to
    // join, so the move becomes the first step. With a group the whole sweep takes 1 second of
    // movement and 0.1 of fading out.
    if (group)
        sweep.Join(move);
    else
        sweep.Append(move);
    if (group) sweep.Append(engine::Tweens::Fade(*group, 0, POP_SECONDS));
    // Puts the effect back at its start and switches off its image, so that the image does not
    // stay active on the effect object that the other kinds' images share.
    sweep.AppendCallback([effectRef, imageRef, axis, start] {
        if (engine::GameObject* e = effectRef.Get()) {
            engine::Vec3 p = e->transform.Position();
            (axis == 0 ? p.x : p.y) = start;
            e->transform.SetPosition(p);
        }
        if (engine::GameObject* i = imageRef.Get()) i->SetActive(false);
    });
}

} // namespace

// Integer division drops the fraction, so adding 1 first rounds a positive number up: 8 gives 9 /
// 2 = 4. For a negative one, dropping the fraction already rounds towards zero: -3 gives -(3 / 2)
// = -1.
int LandRewards::HalvedDefence(int defence) {
    // ceil(d / 2) for whole numbers, negative ones included
    return defence >= 0 ? (defence + 1) / 2 : -((-defence) / 2);
}

bool LandRewards::IsHalvedBy(std::string_view type, const Block& taken, const Block& land) {
    // The taken land is told apart by its address, so it is left out even if it is not yet marked
    // as destroyed.
    if (land.isDestroyed || &land == &taken) return false;
    if (type == Type::HORIZONTAL) return land.posY == taken.posY;
    if (type == Type::VERTICAL) return land.posX == taken.posX;
    // Diagonals count: from (2, 3) the land at (3, 4) differs by 1 and 1 and is hit, while (4, 3)
    // differs by 2 in x and is not.
    if (type == Type::BOMB) return std::abs(land.posX - taken.posX) <= 1 && std::abs(land.posY - taken.posY) <= 1;
    return false;
}

bool LandRewards::IsDdackPlaying() {
    engine::GameObject* ddack = engine::World::Get().FindIncludingInactive(Constants::GAME_OBJECT_NAME::DDACK);
    auto* animator = ddack ? ddack->GetComponent<engine::Animator>() : nullptr;
    // With no caption or no animator the answer is false, and the pop-ups start without waiting.
    if (!animator) return false;
    const auto& fired = animator->FiredTriggers();
    return std::find(fired.begin(), fired.end(), Constants::ANIMATOR_PARAMETER::IS_ANIMATED) != fired.end();
}

void LandRewards::GetSpecialBlockReward(Block& land) {
    const std::string& type = land.blocksType;
    if (type == Type::MINE) {
        StageLinks::PlaySound(EffectSoundController::SOUND_NAME::REWARD_MINE);
        ResetDiceController* reroll = ControllerManager::resetDiceController.Get();
        // The old cost is read once and serves both the pop-up and the new price. A cost of 3
        // becomes 2, and a cost of 1 stays 1, so a re-roll never becomes free through mines.
        // AnimateMine works out the same floor for its text; the two must change together.
        int cost = reroll ? reroll->GetCost() : 0;
        AnimateMine(cost);
        if (reroll) reroll->SetCost(cost <= 1 ? 1 : cost - 1);
    } else if (type == Type::DUNGEON) {
        StageLinks::PlaySound(EffectSoundController::SOUND_NAME::REWARD_DUNGEON);
        AnimateDungeon();
        std::vector<Dice*> dice = DiceController::AllDice();
        // SetAttackPower gets the first die's maximum as it was before the raise, because the loop
        // that raises the dice comes after it. Swapping the two would pass the raised number.
        if (ResetDiceController* reroll = ControllerManager::resetDiceController.Get(); reroll && !dice.empty())
            reroll->SetAttackPower(dice.front()->GetMaxNumber());
        for (Dice* die : dice) die->AddMaxNumber();
    } else if (type == Type::HORIZONTAL || type == Type::VERTICAL || type == Type::BOMB) {
        StageLinks::PlaySound(EffectSoundController::SOUND_NAME::REWARD_HORSE);
        // The numbers are worked out here but written HALVING_WRITE_DELAY later, so the lands
        // change while the effect is already playing.
        HalveLands(land);
        if (type == Type::HORIZONTAL)
            ShowEffectHorizontalBlock(land);
        else if (type == Type::VERTICAL)
            ShowEffectVerticalBlock(land);
        else
            ShowEffectBombBlock(land);
    } else if (type == Type::ARMY || type == Type::WIZARD || type == Type::RELICS) {
        DicePowerItems::PutItemInSlot(land);
    }
}

void LandRewards::HalveLands(Block& taken) {
    // A copy, so the test in the loop does not depend on the land keeping its type text meanwhile.
    const std::string type = taken.blocksType;
    for (Block* land : BoardLands()) {
        if (!IsHalvedBy(type, taken, *land)) continue;
        // Worked out from the number the land shows now; the delayed step only writes the result.
        int halved = HalvedDefence(TextNumber::Parse(land->GetBlockValue()));
        engine::Ref<Block> target = land->SelfRef(land);
        // The delay and the shake both run on the taken land, not on the land being halved. The
        // target is held by Ref, since it may be gone when the time is up.
        taken.Invoke(HALVING_WRITE_DELAY, [target, halved] {
            // a land taken in the meantime keeps its empty number
            if (Block* b = target.Get(); b && !b->isDestroyed) b->SetBlockValue(TextNumber::Format(halved));
        });
        // A land without a CameraShaker is still halved; it just does not shake.
        if (auto* shaker = dynamic_cast<CameraShaker*>(land->_controller.cameraShaker.Get()))
            taken.StartCoroutine(shaker->ShakeBlock(SHAKE_DURATION, SHAKE_MAGNITUDE));
    }
}

void LandRewards::AnimateMine(int currentCost) {
    Faded mine = FindFaded(Object::MINE_IMAGE);
    Faded gold = FindFaded(Object::GOLD_TEXT);
    // The pop-up needs both objects and both fade groups. Leaving here is harmless to the reward,
    // since the caller sets the new cost itself.
    if (!mine.object || !mine.group || !gold.object || !gold.group) return;
    auto* text = gold.object->GetComponent<engine::Text>();
    // The old price is put in before anything is visible, so the pop-up opens on it and then
    // counts down.
    if (text) text->text = TextNumber::Format(currentCost);
    engine::Ref<engine::Text> textRef = engine::RefOf(text);
    engine::Transform& goldAt = gold.object->transform;
    int after = currentCost < 2 ? 1 : currentCost - 1;

    engine::Sequence pop = engine::Tweens::NewSequence(mine.object->Id());
    // While the perfect-hit caption plays, the pop-up waits 0.7 seconds first so the two do not
    // start together.
    if (IsDdackPlaying()) pop.AppendInterval(WAIT_FOR_DDACK);
    pop.Append(engine::Tweens::Fade(*mine.group, 1, POP_SECONDS))
        .Join(engine::Tweens::Scale(mine.object->transform, POP_SCALE, POP_SECONDS));
    pop.Append(engine::Tweens::LocalMoveY(goldAt, -100, POP_SECONDS))
        .Join(engine::Tweens::Fade(*gold.group, 0, POP_SECONDS));
    engine::Transform* goldPtr = &goldAt;
    // The swap happens in OnStart, when the old price has just faded out: the text jumps from -100
    // to -24, takes the new price and fades in, then slides to -70.1. Setting it while building
    // the sequence would show the new price from the beginning. Without the caption's wait the
    // pop-up lasts 0.75 seconds: four steps of 0.1, the hold of 0.25 and a last 0.1.
    pop.Append(engine::Tweens::Fade(*gold.group, 1, POP_SECONDS).OnStart([goldPtr, textRef, after] {
        goldPtr->localPosition.y = -24;
        if (engine::Text* t = textRef.Get()) t->text = TextNumber::Format(after);
    }));
    pop.Append(engine::Tweens::LocalMoveY(goldAt, -70.1f, POP_SECONDS));
    pop.AppendInterval(POP_HOLD).Append(engine::Tweens::Fade(*mine.group, 0, POP_SECONDS));
}

// Built in the same steps as AnimateMine, but it takes no number: it counts on from what the text
// already shows.
void LandRewards::AnimateDungeon() {
    Faded dungeon = FindFaded(Object::DUNGEON_IMAGE);
    Faded power = FindFaded(Object::BACK_ATTACK_POWER_TEXT);
    if (!dungeon.object || !dungeon.group || !power.object || !power.group) return;
    engine::Ref<engine::Text> textRef = power.object->GetRef<engine::Text>();
    engine::Transform& powerAt = power.object->transform;
    engine::Transform* powerPtr = &powerAt;

    engine::Sequence pop = engine::Tweens::NewSequence(dungeon.object->Id());
    if (IsDdackPlaying()) pop.AppendInterval(WAIT_FOR_DDACK);
    pop.Append(engine::Tweens::Fade(*dungeon.group, 1, POP_SECONDS))
        .Join(engine::Tweens::Scale(dungeon.object->transform, POP_SCALE, POP_SECONDS));
    pop.Append(engine::Tweens::LocalMoveY(powerAt, -30, POP_SECONDS))
        .Join(engine::Tweens::Fade(*power.group, 0, POP_SECONDS));
    pop.Append(engine::Tweens::Fade(*power.group, 1, POP_SECONDS).OnStart([powerPtr, textRef] {
        powerPtr->localPosition.y = 46;
        // The text is read only when this step starts, so a "6" shown at that moment becomes "7",
        // whatever it was when the pop-up was queued.
        if (engine::Text* t = textRef.Get()) t->text = TextNumber::Format(TextNumber::Parse(t->text) + 1);
    }));
    pop.Append(engine::Tweens::LocalMoveY(powerAt, -5, POP_SECONDS));
    pop.AppendInterval(POP_HOLD).Append(engine::Tweens::Fade(*dungeon.group, 0, POP_SECONDS));
}

// Axis 0 sweeps along x, through the row whose lands were halved.
void LandRewards::ShowEffectHorizontalBlock(Block& land) { Sweep(land, CAVALRY_IMAGE, 0, CAVALRY_END_OFFSET); }

// Axis 1 sweeps along y, through the column.
void LandRewards::ShowEffectVerticalBlock(Block& land) { Sweep(land, AIR_RAID_IMAGE, 1, AIR_RAID_END_OFFSET); }

void LandRewards::ShowEffectBombBlock(Block& land) {
    engine::GameObject* effect = land.specialBlockEffect.Get();
    if (!effect) return;
    auto* group = effect->GetComponent<engine::CanvasGroup>();
    engine::GameObject* image = EffectImage(effect, BLAST_IMAGE);
    // The blast is the image growing, so without it there is nothing to play. Sweep differs: it
    // still moves the effect object when its image is missing.
    if (!image) return;
    if (group) group->alpha = 0;
    image->SetActive(true);
    image->transform.localScale = {BLAST_FROM, BLAST_FROM, BLAST_FROM};

    engine::Ref<engine::GameObject> imageRef = image->Handle();
    engine::Sequence blast = engine::Tweens::NewSequence(effect->Id());
    blast.Append(engine::Tweens::Scale(image->transform, BLAST_TO, BLAST_SECONDS));
    // The fade-in joins the growth, and the fade-out follows once the full size is reached, 0.4
    // seconds in all. Without a group the image only grows and is then switched off.
    if (group) {
        blast.Join(engine::Tweens::Fade(*group, 1, POP_SECONDS));
        blast.Append(engine::Tweens::Fade(*group, 0, POP_SECONDS));
    }
    blast.AppendCallback([imageRef] {
        if (engine::GameObject* i = imageRef.Get()) i->SetActive(false);
    });
}
