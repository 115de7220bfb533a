#include "special/ItemController.h"

#include <algorithm>
#include <optional>

#include "audio/EffectSoundController.h"
#include "core/Block.h"
#include "core/BlockController.h"
#include "core/Constants.h"
#include "core/ResetDiceController.h"
#include "core/StageLinks.h"
#include "core/TextNumber.h"
#include "economy/Utils.h"
#include "engine/core/Random.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "engine/store/SaveStore.h"
#include "engine/tween/Tween.h"
#include "progress/StorageController.h"
#include "special/LandKindNames.h"

namespace {

// The ring's three phases add up to 0.6 s, which is when EffectGoldMine pays. Coins leave within
// 0.2 s and fly for 0.4 s, so the shower ends at about the same moment; change these times
// together.
constexpr float CIRCLE_GROW_SECONDS = 0.2f;
constexpr float CIRCLE_SETTLE_SECONDS = 0.1f;
constexpr float CIRCLE_HOLD_SECONDS = 0.3f;
constexpr float CIRCLE_GROWN_SCALE = 1.2f;
constexpr float COIN_FLIGHT_SECONDS = 0.4f;
constexpr float COINS_PER_SECOND_PER_COIN = 5; // N coins leave within 1 / 5 s
constexpr float DYNAMITE_RAISE = 10;
// The blast lasts 0.64 s in all: 0.4 s of dynamite, then three smoke steps of 0.08 s.
constexpr float DYNAMITE_SECONDS = 0.4f;
constexpr float SMOG_STEP_SECONDS = 0.08f;
constexpr float SMOG_FIRST_SCALE = 0.364f;
constexpr float SMOG_FIRST_ALPHA = 0.8f;
constexpr float SMOG_SECOND_SCALE = 0.476f;
constexpr float SMOG_SECOND_ALPHA = 0.4f;

// A stored count that could not be read as a count is kept in the store until the count changes,
// so a damaged value is reported, read as 0 and never silently replaced.
std::array<bool, 2> unreadableKept{};

// Any name but GOLD_MINE gives 1, so callers must pass a known type. The add and subtract methods
// make sure of that through CountOf first.
size_t IndexOf(std::string_view type) { return type == ItemController::TYPE::GOLD_MINE ? 0 : 1; }

engine::Vec3 Flat(engine::Vec3 p) { return {p.x, p.y, 0}; }

} // namespace

// The variable exists for its initialiser, which registers the reset during static initialisation.
[[maybe_unused]] static const bool itemControllerStaticsRegistered =
    engine::StaticState::Register(&ItemController::ResetStatics);

// The flags are cleared with the counts: one left over from an earlier run would stop SaveItem
// from writing the new count.
void ItemController::ResetStatics() {
    goldMineAmount = explosiveWarehouseAmount = 0;
    unreadableKept = {};
}

// Null for an unknown name makes GetItemAmount return 0 and turns the add and subtract methods
// into no-ops.
int* ItemController::CountOf(std::string_view type) {
    if (type == TYPE::GOLD_MINE) return &goldMineAmount;
    if (type == TYPE::EXPLOSIVE_WAREHOUSE) return &explosiveWarehouseAmount;
    return nullptr;
}

bool ItemController::ScriptProperty(std::string_view name, std::string& out) const {
    if (name == "gold-mine")
        out = std::to_string(goldMineAmount);
    else if (name == "explosive-warehouse")
        out = std::to_string(explosiveWarehouseAmount);
    else if (name == "armed")
        out = onClickedType;
    else
        return false;
    return true;
}

void ItemController::LoadItem() {
    for (std::string_view type : types) {
        const std::string key(type);
        if (!StorageController::IsKeyExists(key)) continue;
        // a value that is not a number reads as 0; the store has said why in its own line
        std::optional<int32_t> stored = engine::Services::Saves().LoadInt(key);
        // An unreadable value and a stored -3 both give a count of 0 and set the flag, so SaveItem
        // leaves the stored value alone. Adding one item then gives 1, clears the flag and lets
        // the next save write 1.
        int value = stored.value_or(0);
        if (value < 0) engine::Log::Warn("items: " + key + " holds " + std::to_string(value) + ", read as 0");
        unreadableKept[IndexOf(type)] = !stored || value < 0;
        *CountOf(type) = std::max(value, 0);
    }
}

void ItemController::SaveItem() {
    for (std::string_view type : types) {
        // Saving here would overwrite the damaged value with the 0 that was assumed for it.
        if (unreadableKept[IndexOf(type)]) continue;
        StorageController::SaveItemAmount(std::string(type), *CountOf(type));
    }
}

int ItemController::GetItemAmount(std::string_view type) {
    const int* count = CountOf(type);
    return count ? *count : 0;
}

// The sum is taken in 64 bits so that it cannot overflow before it is clamped: 2147483647 + 1
// stays 2147483647.
void ItemController::AddItemAmount(std::string_view type, int targetAmount) {
    int* count = CountOf(type);
    if (!count) return;
    // a count edited near the largest int stays there instead of wrapping round
    *count = Utils::ClampToInt32(int64_t(*count) + targetAmount);
    unreadableKept[IndexOf(type)] = false;
}

// The count stops at 0: taking 5 from 2 gives -3, which becomes 0.
void ItemController::SubtractItemAmount(std::string_view type, int targetAmount) {
    int* count = CountOf(type);
    if (!count) return;
    *count = std::max(0, Utils::ClampToInt32(int64_t(*count) - targetAmount));
    unreadableKept[IndexOf(type)] = false;
}

void ItemController::Arm(std::string_view type) {
    // An empty stock leads to the shop and arms nothing. An unknown type counts as 0 too, so below
    // this check anything that is not a gold mine is a warehouse.
    if (GetItemAmount(type) <= 0) {
        if (openItemShop) openItemShop(type);
        return;
    }
    bool goldMine = type == TYPE::GOLD_MINE;
    if (engine::Image* character = guideCharacter.Get())
        character->sprite = goldMine ? goldMineIllust : explosiveWarehouseIllust;
    if (engine::GameObject* guide = itemGuideCanvas.Get()) guide->SetActive(true);
    if (engine::Text* title = guideTitle.Get())
        title->text = std::string(goldMine ? LandKindNames::TEXT::GOLD_MINE_GUIDE_TITLE
                                           : LandKindNames::TEXT::EXPLOSIVE_WAREHOUSE_GUIDE_TITLE);
    if (engine::Text* description = guideDescription.Get())
        description->text = std::string(goldMine ? LandKindNames::TEXT::GOLD_MINE_GUIDE_DESC
                                                 : LandKindNames::TEXT::EXPLOSIVE_WAREHOUSE_GUIDE_DESC);
    if (BlockController* board = blockController.Get()) board->ToggleBounceClickableBlocks(true, type);
    // Arming spends nothing. The count goes down in GetItemReward, so closing the guide before a
    // land is taken costs no item.
    onClickedType = std::string(type);
}

void ItemController::CloseItemGuide() {
    if (engine::GameObject* guide = itemGuideCanvas.Get()) guide->SetActive(false);
    if (BlockController* board = blockController.Get()) board->ToggleBounceClickableBlocks(false, "");
    onClickedType.clear();
}

// The armed type must be compared before CloseItemGuide, which clears it. Disarming ahead of the
// effect means a further call during it finds nothing armed, so one arming spends one item.
void ItemController::GetItemReward(Block& targetBlock) {
    if (onClickedType == TYPE::GOLD_MINE) {
        CloseItemGuide();
        SubtractItemAmount(TYPE::GOLD_MINE, 1);
        EffectGoldMine(targetBlock);
    } else if (onClickedType == TYPE::EXPLOSIVE_WAREHOUSE) {
        CloseItemGuide();
        SubtractItemAmount(TYPE::EXPLOSIVE_WAREHOUSE, 1);
        EffectExplosiveWarehouse(targetBlock);
        BlockController* board = blockController.Get();
        if (!board) return;
        // collected first: each capture below changes the board it walks
        std::vector<engine::Ref<Block>> blown;
        for (const engine::Ref<Block>& ref : board->createdBlocks) {
            Block* land = ref.Get();
            if (!land || land->isDestroyed || land->IsLastBlock()) continue;
            // For a target at (2, 3), lands at (2, 0) and (5, 3) are collected and one at (4, 1)
            // is not.
            if (land->posY == targetBlock.posY || land->posX == targetBlock.posX) blown.push_back(ref);
        }
        // Checked again because an earlier capture in this loop may have destroyed the land. Each
        // one is hit with exactly its own defence value.
        for (const engine::Ref<Block>& ref : blown)
            if (Block* land = ref.Get(); land && !land->isDestroyed)
                land->ReduceBlockGage(land->GetBlockValue(), true, true);
    }
}

void ItemController::EffectGoldMine(Block& targetBlock) {
    // Read now because the payment comes 0.6 s later, when the land may have changed or gone.
    int defence = TextNumber::Parse(targetBlock.GetBlockValue());
    StageLinks::PlaySound(EffectSoundController::SOUND_NAME::GOLD_MINE_USE);
    BlockController* board = blockController.Get();
    if (board) board->ToggleBounceClickableBlock(true, &targetBlock);
    StartCoroutine(CloneCoin(targetBlock.SelfRef(&targetBlock)));

    engine::Ref<Block> land = targetBlock.SelfRef(&targetBlock);
    engine::Ref<BlockController> boardRef = engine::RefOf(board);
    // Exactly one of the two paths below schedules this, so the gold is paid once. The coins of
    // CloneCoin are only pictures and add no money.
    auto pay = [land, boardRef, defence] {
        if (BlockController* b = boardRef.Get()) b->ToggleBounceClickableBlock(false, land.Get());
        if (ResetDiceController* money = resetDiceController.Get()) money->AddMoney(defence);
    };
    engine::Image* circle = goldMineCircle.Get();
    if (!circle) {
        // the gold is paid whether or not the scene draws the ring
        Invoke(CIRCLE_GROW_SECONDS + CIRCLE_SETTLE_SECONDS + CIRCLE_HOLD_SECONDS, pay);
        return;
    }
    engine::GameObject* ring = circle->gameObject;
    engine::Ref<engine::GameObject> ringRef = ring->Handle();
    ring->transform.SetPosition(targetBlock.transform().Position());
    ring->SetActive(true);
    engine::Sequence sequence = engine::Tweens::NewSequence(ring->Id());
    sequence.Append(engine::Tweens::Scale(ring->transform, CIRCLE_GROWN_SCALE, CIRCLE_GROW_SECONDS))
        .Append(engine::Tweens::Scale(ring->transform, 1, CIRCLE_SETTLE_SECONDS))
        .AppendInterval(CIRCLE_HOLD_SECONDS)
        .AppendCallback([ringRef, pay] {
            if (engine::GameObject* r = ringRef.Get()) {
                r->SetActive(false);
                // Back to nothing, so that the next use grows the ring from 0 again instead of
                // from full size.
                r->transform.localScale = {0, 0, 0};
            }
            pay();
        });
}

// Runs across frames, so it takes a handle to the land and looks up the coin and its holder again
// for each copy, ending early if either is gone.
engine::Routine ItemController::CloneCoin(engine::Ref<Block> targetBlock) {
    Block* land = targetBlock.Get();
    if (!land || !coin.Get() || !coins.Get()) co_return;
    int count = TextNumber::Parse(land->GetBlockValue());
    const engine::Vec3 from = Flat(land->transform().Position());
    engine::Text* counter = moneyText.Get();
    // Without a counter the coins have nowhere to go and stay on the land until their flight time
    // is over.
    const engine::Vec3 to = counter ? counter->transform().Position() : from;
    coins.Get()->SetActive(true);
    // coin i leaves i / (N x 5) s after the first; as many leave in one frame as are due by then,
    // so the whole shower takes 0.2 s however many coins there are
    const double interval = count > 0 ? 1.0 / (count * COINS_PER_SECOND_PER_COIN) : 0;
    const double start = engine::Time::time;
    // The inner loop moves i on, not this one. With 40 coins due 0.005 s apart, a first wait of
    // 0.016 s releases coins 1 to 3 together. The 1e-6 keeps rounding from holding a due coin back
    // for a frame.
    for (int i = 0; i < count;) {
        for (; i < count && i * interval <= engine::Time::time - start + 1e-6; ++i) {
            engine::Image* original = coin.Get();
            engine::GameObject* holder = coins.Get();
            if (!original || !holder) co_return;
            engine::GameObject* copy =
                engine::World::Get().Instantiate(original->gameObject, &holder->transform, false);
            copy->transform.SetPosition(from);
            copy->SetActive(true);
            engine::Ref<engine::GameObject> copyRef = copy->Handle();
            engine::Sequence flight = engine::Tweens::NewSequence(copy->Id());
            // x starts slowly and speeds up while y moves evenly, so the coin follows a curve.
            flight
                .Append(
                    engine::Tweens::MoveX(copy->transform, to.x, COIN_FLIGHT_SECONDS).SetEase(engine::Ease::InCubic))
                .Join(engine::Tweens::MoveY(copy->transform, to.y, COIN_FLIGHT_SECONDS).SetEase(engine::Ease::Linear))
                .AppendCallback([copyRef] {
                    if (engine::GameObject* c = copyRef.Get()) engine::World::Get().Destroy(c);
                });
        }
        if (i < count) co_await engine::NextFrame();
    }
}

// Shows the blast without taking any land: GetItemReward makes the captures right after this
// returns, while the sequence built here has yet to play. Scene parts that are absent are skipped.
void ItemController::EffectExplosiveWarehouse(Block& targetBlock) {
    const ExplosiveWarehouseEffect& effect = explosiveWarehouseEffect;
    engine::Image* dynamite = effect.dynamiteImage.Get();
    BlockController* board = blockController.Get();
    Block* middle = board ? board->GetOneBlock(Constants::TYPE::MIDDLE_BLOCK) : nullptr;
    // Positions are copied because the target may be gone when the callback uses them. Without a
    // middle block the bands centre on the target.
    const engine::Vec3 chosen = targetBlock.transform().Position();
    const engine::Vec3 centre = middle ? middle->transform().Position() : chosen;

    engine::GameObject* owner = dynamite ? dynamite->gameObject : gameObject;
    if (dynamite) {
        dynamite->transform().SetPosition({chosen.x, chosen.y + DYNAMITE_RAISE, 0});
        dynamite->gameObject->SetActive(true);
    }
    if (engine::Animator* animator = effect.dynamiteAnimator.Get())
        animator->SetTrigger(std::string(LandKindNames::ANIMATOR_PARAMETER::START));

    engine::Ref<ItemController> self = SelfRef(this);
    engine::Sequence blast = engine::Tweens::NewSequence(owner->Id());
    blast.AppendInterval(DYNAMITE_SECONDS).AppendCallback([self, chosen, centre] {
        ItemController* items = self.Get();
        if (!items) return;
        const ExplosiveWarehouseEffect& e = items->explosiveWarehouseEffect;
        if (engine::Image* d = e.dynamiteImage.Get()) d->gameObject->SetActive(false);
        if (engine::Animator* a = e.dynamiteAnimator.Get())
            a->ResetTrigger(std::string(LandKindNames::ANIMATOR_PARAMETER::START));
        // With the target at (120, -40) and the middle block at (0, 0), the row band goes to (0,
        // -40) and the column band to (120, 0). Each keeps its own z.
        if (engine::Image* x = e.smogX.Get())
            x->transform().SetPosition({centre.x, chosen.y, x->transform().Position().z});
        if (engine::Image* y = e.smogY.Get())
            y->transform().SetPosition({chosen.x, centre.y, y->transform().Position().z});
        StageLinks::PlaySound(EffectSoundController::SOUND_NAME::DYNAMITE_USE);
        items->ShakeCamera();
        for (engine::Image* band : {e.smogX.Get(), e.smogY.Get()})
            if (band) band->gameObject->SetActive(true);
    });
    struct Step {
        float scale; // 0: the scale stays
        float alpha;
    };
    // The bands change scale and thin out over two steps, then fade to 0 at the scale they have.
    for (Step step :
         {Step{SMOG_FIRST_SCALE, SMOG_FIRST_ALPHA}, Step{SMOG_SECOND_SCALE, SMOG_SECOND_ALPHA}, Step{0, 0}}) {
        bool first = true;
        auto add = [&](engine::TweenRef tween) {
            // The first tween of a step is appended and so opens it; the others join and run
            // alongside.
            if (first)
                blast.Append(tween);
            else
                blast.Join(tween);
            first = false;
        };
        for (engine::Image* band : {effect.smogX.Get(), effect.smogY.Get()})
            if (band && step.scale > 0)
                add(engine::Tweens::Scale(band->transform(), engine::Vec3(step.scale, step.scale, 1),
                                          SMOG_STEP_SECONDS));
        for (engine::CanvasGroup* group : {effect.smogXCanvasGroup.Get(), effect.smogYCanvasGroup.Get()})
            if (group) add(engine::Tweens::Fade(*group, step.alpha, SMOG_STEP_SECONDS));
        // A step with nothing to animate still takes its 0.08 s, so the closing callback comes at
        // the same time.
        if (first) blast.AppendInterval(SMOG_STEP_SECONDS);
    }
    // Switches the bands off only after the last fade.
    blast.AppendCallback([self] {
        ItemController* items = self.Get();
        if (!items) return;
        for (engine::Image* band :
             {items->explosiveWarehouseEffect.smogX.Get(), items->explosiveWarehouseEffect.smogY.Get()})
            if (band) band->gameObject->SetActive(false);
    });
}

void ItemController::GetReward(int targetAmount) {
    std::string_view type = types[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(types.size())))];
    rewardType = type == TYPE::GOLD_MINE ? REWARD_TYPE::GOLD_MINE : REWARD_TYPE::EXPLOSIVE_WAREHOUSE;
    AddItemAmount(type, 1);
    // saved as it is granted, with whatever the grant belongs to when the caller holds a transaction
    SaveItem();
}
