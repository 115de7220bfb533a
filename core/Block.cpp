/*
 * Runs one land of the board: its look, its defence number, and what happens when it is clicked,
 * hit and captured. A click goes from OnClickButton to ReduceBlockGage, which subtracts the attack
 * from the number in the label and, at zero or below, passes on to ChangeDestroyedBlockDisplay.
 * Capture then opens the neighbouring lands and hands out rewards through StageLinks, at once for
 * a surplus and through a coroutine for an exact hit. The defence has no field of its own: the
 * label's text is the value. Delayed steps hold a Ref to the land and do nothing if it has gone.
 */
#include "core/Block.h"

#include <cmath>

#include "core/AttackGageDisplay.h"
#include "core/BlockController.h"
#include "core/Constants.h"
#include "core/DiceController.h"
#include "core/LevelController.h"
#include "core/ResetDiceController.h"
#include "core/StageLinks.h"
#include "core/TextNumber.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace {

using Name = Constants::GAME_OBJECT_NAME;
using Type = Constants::BLOCK_TYPE;

constexpr engine::Color OPAQUE_WHITE = engine::Color::White();
constexpr engine::Color CLEAR_WHITE{1, 1, 1, 0};
const engine::Color DARK_GREY = engine::Color::Rgba(32, 32, 32, 255);

// What taking on a special type changes on a land.
struct SpecialLook {
    std::string_view type;
    // Pointers to members, so one shared table can pick the pictures out of whichever land is
    // being changed.
    std::string_view Block::*emblem;
    std::string_view Block::*background;
    engine::Color numberColor;
    int bonus;
};

const SpecialLook SPECIAL_LOOKS[] = {
    {Type::ARMY, &Block::armyImage, &Block::armyBackgroundImage, engine::Color::Rgba(113, 110, 110), 4},
    {Type::DUNGEON, &Block::dungeonImage, &Block::dungeonBackgroundImage, engine::Color::Rgba(231, 134, 134), 4},
    {Type::BOMB, &Block::bombImage, &Block::bombBackgroundImage, engine::Color::Rgba(128, 120, 168), 5},
    {Type::HORIZONTAL, &Block::horizontalImage, &Block::horizontalBackgroundImage, engine::Color::Rgba(128, 120, 168), 6},
    {Type::VERTICAL, &Block::verticalImage, &Block::verticalBackgroundImage, engine::Color::Rgba(128, 120, 168), 6},
    {Type::MINE, &Block::mineImage, &Block::mineBackgroundImage, engine::Color::Rgba(191, 155, 48), 6},
    {Type::WIZARD, &Block::wizardImage, &Block::wizardBackgroundImage, engine::Color::Rgba(146, 100, 172), 6},
    {Type::RELICS, &Block::relicsImage, &Block::relicsBackgroundImage, engine::Color::Rgba(82, 119, 132), 3},
};

// Looks the object up by name on each call and gives null when the object or its animator is
// absent, so callers must test the result.
engine::Animator* SceneAnimator(std::string_view objectName) {
    engine::GameObject* object = engine::World::Get().Find(objectName);
    return object ? object->GetComponent<engine::Animator>() : nullptr;
}

}  // namespace

void Block::Awake() {
    ControllerManager::Awake();
    BindButton();
}

// A copy of the template arrives with the template's listener; every land answers for itself.
void Block::BindButton() {
    engine::Transform* background = transform().Find(Name::BACKGROUND_IMAGE);
    if (!background) return;
    auto* button = background->gameObject->GetComponent<engine::Button>();
    if (!button) return;
    button->RemoveAllListeners();
    // The listener keeps a Ref instead of a bare this, so a click that arrives after the land is
    // gone finds null and is dropped.
    engine::Ref<Block> self = SelfRef(this);
    button->AddListener([self] {
        if (Block* block = self.Get()) block->OnClickButton();
    });
}

void Block::Start() {
    engine::World& world = engine::World::Get();
    if (engine::GameObject* wizard = world.FindIncludingInactive(Name::WIZARD_IMAGE)) wizardAnimationImage = wizard->Handle();
    if (engine::GameObject* army = world.FindIncludingInactive(Name::ARMY_IMAGE)) armyAnimationImage = army->Handle();
    if (engine::Animator* animator = uiAnimator.backgroundImageAnimator.Get()) animator->enabled = false;
    if (tooltip) HideTooltip();
    // These two are shared by all lands, so the start of any land sets them back to zero.
    slotOrder1 = 0;
    slotOrder2 = 0;
    Init();
}

// Points a copied land's references at its own parts. A new reference to something inside the
// land's tree has to be added here, or the copy would go on using the template's part.
void Block::RemapReferences(const engine::CloneMap& map) {
    map.Remap(uiAnimator.backgroundImageAnimator);
    map.Remap(uiImage.backgroundImage);
    map.Remap(uiTransform.backgroundImageRect);
    map.Remap(_controller.cameraShaker);
    map.Remap(backsideTooltipImageObject);
    map.Remap(tooltip);
    map.Remap(ddackBody);
    map.Remap(specialBlockEffect);
    map.Remap(backgroundImage);
    map.Remap(backgroundImageWrapper);
    map.Remap(specialBlockImage);
    map.Remap(blockText);
}

// An unknown name returns false and leaves out untouched.
bool Block::ScriptProperty(std::string_view name, std::string& out) const {
    if (name == "type") out = blocksType;
    else if (name == "clickable") out = isClickable ? "true" : "false";
    else if (name == "taken") out = isDestroyed ? "true" : "false";
    else if (name == "posX") out = std::to_string(posX);
    else if (name == "posY") out = std::to_string(posY);
    else return false;
    return true;
}

// Derives the one-based cell from the local position, so the first land must sit one blockSize
// from the origin on both axes. Fractions are cut off, not rounded: with a blockSize of 80, an x
// of 160 gives column 2, but 159.9 gives column 1.
void Block::Init() {
    const engine::Vec3& local = transform().localPosition;
    posX = static_cast<int>(local.x) / blockSize;
    posY = static_cast<int>(local.y) / blockSize;
}

// The test of gameObject keeps a land without an object from matching a lastBlock that is not set,
// since both would be null.
bool Block::IsLastBlock() const { return gameObject && BlockController::lastBlock.Get() == gameObject; }

void Block::SetNumberColor(engine::Color color) {
    if (engine::Text* text = blockText.Get()) text->color = color;
}

void Block::SetBlockValue(std::string_view targetValue) {
    if (engine::Text* text = blockText.Get()) text->text = std::string(targetValue);
}

std::string Block::GetBlockValue() const {
    engine::Text* text = blockText.Get();
    return text ? text->text : std::string();
}

// Sets the opening look from the cell and type, so Init and BlockController::boardWidth must be
// right beforehand. Plain lands are blanked first; the two corner cases come after because they
// switch the background on again.
void Block::UpdateBlocksUI() {
    engine::Image* background = backgroundImage.Get();
    engine::Image* emblem = specialBlockImage.Get();
    if (blocksType.empty()) {
        if (background) {
            background->enabled = false;
            background->color = CLEAR_WHITE;
        }
        if (emblem) {
            emblem->enabled = false;
            emblem->color = CLEAR_WHITE;
        }
    }
    if (posX == 1 && posY == 1) {
        isClickable = true;
        if (background) {
            background->enabled = true;
            background->sprite = destroyableBlockImage;
            background->color = OPAQUE_WHITE;
        }
        SetNumberColor(DARK_GREY);
        firstBlockPosition = transform().Position();
    }
    int width = BlockController::boardWidth;
    if (posX == width && posY == width) {
        if (emblem) emblem->color = CLEAR_WHITE;
        if (background) {
            background->enabled = true;
            background->sprite = uiSprite.lastBlockNormal;
            background->color = OPAQUE_WHITE;
        }
        if (engine::GameObject* rect = uiTransform.backgroundImageRect.Get()) {
            rect->transform.localPosition = {1.6f, 2.79f, 1};
            rect->transform.size = {68, 68};
        }
        SetNumberColor(OPAQUE_WHITE);
        lastBlockPosition = transform().Position();
        if (BlockController* board = blockController.Get()) board->SetLastBlock(this);
        // Assigned directly because SetBlockType turns the last land away.
        blocksType = std::string(Type::LAST_BLOCK);
    }
}

// Gives the land a special type and raises its defence by that type's bonus: a land showing 9 that
// becomes a MINE shows 15. The number must already be in the label, and a second call would add a
// bonus again. A type missing from the table still switches the pictures on but changes neither
// sprites nor number.
void Block::SetBlockType(std::string_view type) {
    if (IsLastBlock()) return;
    blocksType = std::string(type);
    engine::Image* emblem = specialBlockImage.Get();
    engine::Image* background = backgroundImage.Get();
    if (emblem) {
        emblem->enabled = true;
        emblem->color = OPAQUE_WHITE;
    }
    if (background) {
        background->enabled = true;
        background->color = OPAQUE_WHITE;
    }
    for (const SpecialLook& look : SPECIAL_LOOKS) {
        if (look.type != type) continue;
        if (emblem) emblem->sprite = this->*look.emblem;
        // The override slot is also what opening and capturing the land write to, so those later
        // pictures replace this one.
        if (background) background->overrideSprite = this->*look.background;
        if (auto* number = gameObject->GetComponentInChildren<engine::Text>(true)) number->color = look.numberColor;
        SetBlockValue(TextNumber::Format(TextNumber::Parse(GetBlockValue()) + look.bonus));
        return;
    }
}

// Switches the button itself, which is separate from isClickable, the flag OnClickButton reads to
// decide whether the land may be attacked.
void Block::ToggleAllowClick(bool isAllow) {
    engine::Transform* background = transform().Find(Name::BACKGROUND_IMAGE);
    if (!background) return;
    if (auto* button = background->gameObject->GetComponent<engine::Button>()) button->interactable = isAllow;
}

// Tries an item first, then selected dice, then the tooltip. The last land refuses items, so a
// click on it with an item chosen goes on to the dice. A special land that cannot be attacked yet,
// or is clicked with nothing selected, toggles its tooltip.
void Block::OnClickButton() {
    DiceController* dice = diceController.Get();
    int clickedDiceCount = dice ? dice->GetClickedDiceCount() : 0;
    if (isClickable) {
        if (!StageLinks::ChosenItemType().empty() && !IsLastBlock()) {
            if (dice) dice->UnbounceDices();
            // The land's own number serves as the attack, so the result is exactly zero (14 - 14)
            // and an item always takes the path of a perfect capture.
            ReduceBlockGage(GetBlockValue(), true, false);
            return;
        }
        if (clickedDiceCount > 0) {
            // without a gauge there is nothing to spend: the dice stay as they are
            if (auto* gage = engine::World::Get().FindObjectOfType<AttackGageDisplay>())
                ReduceBlockGage(gage->GetAttackGage(), false, false);
            return;
        }
    }
    if (!blocksType.empty() && !IsLastBlock()) ToggleTooltip();
}

// Applies one attack. Against a defence of 14, an attack of 9 leaves 5 and the land stays open, 14
// gives 0 for a perfect capture, and 20 gives -6 for a capture with surplus. attackGage is passed
// by value, so nothing DestroyDices does to the gauge can alter the amount.
void Block::ReduceBlockGage(std::string attackGage, bool isItemEffect, bool isBombed) {
    if (engine::SceneManager::Get().IsActiveScene(Constants::SCENE_NAME::TUTORIAL)) HandleTutorialTurn();
    if (DiceController* dice = diceController.Get()) dice->DestroyDices();

    int resultGage = TextNumber::Parse(GetBlockValue()) - TextNumber::Parse(attackGage);
    if (resultGage <= 0) {
        ChangeDestroyedBlockDisplay(resultGage, isItemEffect, isBombed);
        if (!isItemEffect)
            if (ResetDiceController* money = resetDiceController.Get()) money->AddMoneyAfterKill();
        isClickable = false;
    } else {
        StageLinks::PlaySound("attackBlock");
        SetBlockValue(TextNumber::Format(resultGage));
        if (BlockController* board = blockController.Get()) board->HandleLastBlock(blocksType, resultGage);
    }

    // Hits with isItemEffect unset count as a turn and strengthen the last land whether or not
    // they capture; items and hits on the last land do neither.
    if (!isItemEffect && !IsLastBlock()) {
        StageLinks::IncreaseLastBlockGage();
        if (ResetDiceController* turns = resetDiceController.Get()) turns->IncreaseTurnCount();
    }

    engine::Ref<Block> self = SelfRef(this);
    // For an item the 0.7 s wait puts this check after the capture's 0.3 s step and the 0.4 s
    // reward, so it sees their results.
    Invoke(isItemEffect ? 0.7f : 0.0f, [self] {
        if (Block* block = self.Get()) block->UpdateResetDiceButton();
    });
    destroyedDiceCount = 0;
}

// Expects a result of zero or less, so anything other than zero here means surplus. That path
// finishes at once, while an exact hit leaves the rest to FinishPerfectCapture.
void Block::ChangeDestroyedBlockDisplay(int resultGage, bool isItemEffect, bool isBombed) {
    isDestroyed = true;
    if (resultGage != 0) {
        StageLinks::PlaySound("getLand");
        if (engine::Image* background = backgroundImage.Get()) background->overrideSprite = clearLandImage;
        SetBlockValue("");
        MakeNextBlockClickable();
        GetSpecialBlockReward();
        StageLinks::UpdateFactor02();
        return;
    }

    // Copied before GetItemReward runs, so the caption shown later does not depend on what is
    // still chosen by then.
    std::string notedItemType = StageLinks::ChosenItemType();
    if (!notedItemType.empty()) {
        GetItemReward();
        engine::Ref<Block> self = SelfRef(this);
        // With isItemEffect set, the coroutine leaves out the special land's reward, and this
        // timer supplies it instead.
        Invoke(0.4f, [self] {
            if (Block* block = self.Get()) block->GetSpecialBlockReward();
        });
    }
    StageLinks::PlaySound("getLandPerfect");
    StartCoroutine(FinishPerfectCapture(isItemEffect ? 0.3f : 0.0f, notedItemType, isItemEffect, isBombed));
}

// notedItemType is taken by value because the coroutine's frame must own the string across the
// wait; a view or reference could outlive the caller's copy.
engine::Routine Block::FinishPerfectCapture(float wait, std::string notedItemType, bool isItemEffect, bool isBombed) {
    co_await engine::Wait(wait);
    if (engine::Image* background = backgroundImage.Get()) {
        background->color = OPAQUE_WHITE;
        // The last land keeps its own picture and gets no caption effect.
        if (!IsLastBlock()) {
            background->enabled = true;
            background->overrideSprite = clearLandOccupiedImage;
        }
    }
    SetBlockValue("");
    MakeNextBlockClickable();
    // A bombed land shows the EXPLOSIVE_WAREHOUSE caption whatever item was noted.
    if (isBombed) notedItemType = std::string(Constants::ITEM_TYPE::EXPLOSIVE_WAREHOUSE);
    if (!IsLastBlock()) SetDdackEffectAnimation(notedItemType);
    if (!isItemEffect) {
        GetSpecialBlockReward();
        // The extra reward for an exact hit with dice: one die is reset, which the surplus path
        // does not do.
        if (ResetDiceController* reset = resetDiceController.Get()) reset->ResetOneDice();
    }
    StageLinks::UpdateFactor01();
}

void Block::MakeNextBlockClickable() {
    std::vector<Block*> lands = engine::World::Get().FindObjectsOfType<Block>(true);
    // The width comes from the number of lands, so the board must be square and the list complete:
    // 64 lands give 8, while 63 would be cut down to 7 and the wrong land would count as the last
    // corner.
    int width = static_cast<int>(std::sqrt(static_cast<double>(lands.size())));

    // Capturing the far corner wins the stage, so it returns without opening any neighbours.
    if (posX == width && posY == width) {
        if (engine::GameObject* rect = uiTransform.backgroundImageRect.Get()) rect->transform.localPosition = {0, 0, 1};
        if (auto* level = engine::World::Get().FindObjectOfType<LevelController>()) level->WinLastBlock();
        if (BlockController* board = blockController.Get()) board->HandleLastBlock(blocksType, 0);
        return;
    }

    for (Block* land : lands) {
        if (land->isDestroyed) continue;
        // Neighbours share a side: capturing (2, 2) opens (1, 2), (3, 2), (2, 1) and (2, 3), but
        // no diagonals. At the board's edge the absent cells simply match nothing.
        bool sameColumn = land->posX == posX && std::abs(land->posY - posY) == 1;
        bool sameRow = land->posY == posY && std::abs(land->posX - posX) == 1;
        if (!sameColumn && !sameRow) continue;
        land->ToggleAllowClick(true);
        // Both switches are needed, since an enabled button with this flag unset would not lead to
        // an attack.
        land->isClickable = true;
        engine::Image* background = land->backgroundImage.Get();
        if (!land->IsLastBlock()) {
            if (background) {
                background->color = OPAQUE_WHITE;
                background->overrideSprite = land->destroyableBlockImage;
            }
            // UpdateBlocksUI switched off the background of plain lands, so it is switched on
            // here. Special lands already show theirs and keep the number colour of their type.
            if (land->blocksType.empty()) {
                land->SetNumberColor(DARK_GREY);
                if (background) background->enabled = true;
            }
        } else {
            if (background) background->color = OPAQUE_WHITE;
            land->SetNumberColor(OPAQUE_WHITE);
            if (engine::Transform* oval = land->transform().Find(Name::LAST_BLOCK_OVAL)) oval->gameObject->SetActive(true);
        }
    }
    if (BlockController* board = blockController.Get()) board->HandleLastBlock(blocksType, 0);
}

// Captions 9 and 10 are reserved for the two named item types, and the rest draw from Range(0, 8),
// so ddackCaptionImages needs at least eleven entries. The DDACK trigger fires now, DEM follows
// after 0.3 s, and both triggers are reset at 0.6 s.
void Block::SetDdackEffectAnimation(std::string_view onClickedItemType) {
    int index = onClickedItemType == Constants::ITEM_TYPE::GOLD_MINE             ? 9
                : onClickedItemType == Constants::ITEM_TYPE::EXPLOSIVE_WAREHOUSE ? 10
                                                                                 : engine::Random::Range(0, 8);
    if (engine::GameObject* body = ddackBody.Get()) {
        body->SetActive(true);
        if (auto* picture = body->GetComponentInChildren<engine::Image>(true)) {
            picture->sprite = ddackCaptionImages[static_cast<size_t>(index)];
            picture->enabled = true;
            picture->color = OPAQUE_WHITE;
        }
    }
    if (engine::Animator* ddack = SceneAnimator(Name::DDACK))
        ddack->SetTrigger(std::string(Constants::ANIMATOR_PARAMETER::IS_ANIMATED));
    engine::Ref<Block> self = SelfRef(this);
    Invoke(0.3f, [self] {
        if (Block* block = self.Get()) block->SetDemEffectAnimation();
    });
    Invoke(0.6f, [self] {
        if (Block* block = self.Get()) block->ResetDdackDemEffectAnimation();
    });
}

void Block::SetDemEffectAnimation() {
    if (engine::Animator* dem = SceneAnimator(Name::DEM))
        dem->SetTrigger(std::string(Constants::ANIMATOR_PARAMETER::IS_ANIMATED));
}

void Block::ResetDdackDemEffectAnimation() {
    const std::string trigger(Constants::ANIMATOR_PARAMETER::IS_ANIMATED);
    if (engine::Animator* ddack = SceneAnimator(Name::DDACK)) ddack->ResetTrigger(trigger);
    if (engine::Animator* dem = SceneAnimator(Name::DEM)) dem->ResetTrigger(trigger);
}

// Runs from a timer after a hit, so the button and the no-dice-no-coin screen are judged once the
// capture's immediate steps are done.
void Block::UpdateResetDiceButton() {
    if (ResetDiceController* reset = resetDiceController.Get()) reset->ToggleResetDiceButton();
    StageLinks::ToggleNoDiceNoCoinScreen();
}

// Moves the tutorial's dialogue on when a land is hit at turn 7, 11 or 15; other turns pass
// untouched. At turn 15 the arrow fades for 0.15 s and the dialogue waits 0.6 s, so the arrow is
// gone first.
void Block::HandleTutorialTurn() {
    int turn = StageLinks::DialogueTurn();
    if (turn == 7 || turn == 11) {
        StageLinks::ApplyDialogue();
    } else if (turn == 15) {
        if (engine::GameObject* arrow = engine::World::Get().Find(Name::MINT_ARROW))
            if (auto* group = arrow->GetComponent<engine::CanvasGroup>()) engine::Tweens::Fade(*group, 0, 0.15f);
        Invoke(0.6f, [] { StageLinks::ApplyDialogue(); });
    }
}

// Rewards of special lands (sweeps, dice, item slots) belong to the special land rewards.
void Block::GetSpecialBlockReward() { StageLinks::GetSpecialBlockReward(*this); }

void Block::GetItemReward() { StageLinks::GetItemReward(*this); }

// The land information (tooltips) lives with the special lands; a land without a tooltip skips them all.
void Block::SetTooltipInfo() { StageLinks::SetTooltipInfo(*this); }
void Block::ToggleTooltip() { StageLinks::ToggleTooltip(*this); }
void Block::ShowTooltip() { StageLinks::ShowTooltip(*this); }
void Block::CloseTooltip() { StageLinks::CloseTooltip(*this); }
void Block::HideTooltip() { StageLinks::HideTooltip(*this); }

int Block::GetTutorialBlocksValue(int x, int y) {
    static constexpr int VALUES[3][3] = {
        {11, 5, 9},    // row 1
        {11, 14, 16},  // row 2
        {15, 18, 20},  // row 3
    };
    if (x < 1 || x > 3 || y < 1 || y > 3) return 1;
    // Rows are indexed by y and columns by x, both from one: x = 2, y = 3 reads VALUES[2][1],
    // which is 18. Cells outside the 3 x 3 board get 1.
    return VALUES[y - 1][x - 1];
}

// Exists for its initialiser, which registers ResetStatics at program start; the value itself is
// not read.
[[maybe_unused]] static const bool blockStaticsRegistered = engine::StaticState::Register(&Block::ResetStatics);

// Clears what lands share between them, so a new static field of this kind belongs here too.
// BlockController::lastBlock is not covered and has to be reset separately.
void Block::ResetStatics() {
    slotOrder1 = slotOrder2 = relicsAnimationTurn = 0;
    firstBlockPosition = lastBlockPosition = {};
}
