#pragma once
// One land of the board: its defence, whether it can be attacked, and its capture.
#include <array>
#include <string>
#include <string_view>

#include "core/BlockComponent.h"
#include "core/ControllerManager.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"

class Block : public ControllerManager {
    ENGINE_COMPONENT(Block)
public:
    BlockComponent blockComponent;
    BlockComponent::UIAnimator uiAnimator;
    BlockComponent::UIImage uiImage;
    BlockComponent::UISprite uiSprite;
    BlockComponent::UITransform uiTransform;
    BlockComponent::Controller _controller;

    // Picture names, views of names in static storage (the scene's literals): every land is a copy of
    // the template, and a copy of a view costs no allocation.
    std::string_view clearLandImage;
    std::string_view clearLandOccupiedImage;
    std::string_view destroyableBlockImage;
    std::string_view mineImage, dungeonImage, armyImage, wizardImage, relicsImage, horizontalImage, verticalImage,
        bombImage;
    std::string_view armySlotImage, wizardSlotImage, relicsSlotImage;
    std::string_view mineBackgroundImage, dungeonBackgroundImage, armyBackgroundImage, wizardBackgroundImage,
        relicsBackgroundImage, horizontalBackgroundImage, verticalBackgroundImage, bombBackgroundImage;
    std::string_view lastBlockFinalImage;

    engine::Ref<engine::GameObject> backsideTooltipImageObject;
    engine::Ref<engine::GameObject> tooltip;
    engine::Ref<engine::GameObject> ddackBody;  // carries the perfect-hit caption picture
    // The captions it can show: 0-7 drawn at random, 8 never, 9 the gold mine's, 10 the explosive warehouse's.
    std::array<std::string_view, 11> ddackCaptionImages;
    engine::Ref<engine::GameObject> specialBlockEffect;
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::Image> backgroundImageWrapper;
    engine::Ref<engine::Image> specialBlockImage;

    int minNumber = 1;
    int maxNumber = 6;
    int posX = 0;
    int posY = 0;
    int blockSize = 46;
    int blocksLength = 0;
    int destroyedDiceCount = 0;
    bool isDestroyed = false;
    bool isClickable = false;
    std::string blocksType;
    engine::Ref<engine::Text> blockText;
    engine::Ref<engine::GameObject> wizardAnimationImage;
    engine::Ref<engine::GameObject> armyAnimationImage;

    static inline int slotOrder1 = 0;
    static inline int slotOrder2 = 0;
    static inline int relicsAnimationTurn = 0;
    static inline engine::Vec3 firstBlockPosition;
    static inline engine::Vec3 lastBlockPosition;
    static void ResetStatics(); // a fresh run

    void Awake() override;
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;
    bool ScriptProperty(std::string_view name, std::string& out) const override;

    void Init();
    void UpdateBlocksUI();
    void OnClickButton();
    void ReduceBlockGage(std::string attackGage, bool isItemEffect, bool isBombed);
    void ChangeDestroyedBlockDisplay(int resultGage, bool isItemEffect, bool isBombed);
    void MakeNextBlockClickable();

    void SetBlockType(std::string_view type);
    [[nodiscard]] const std::string& GetBlockType() const { return blocksType; }
    void SetBlockValue(std::string_view targetValue);
    [[nodiscard]] std::string GetBlockValue() const;
    [[nodiscard]] int GetPosX() const { return posX; }
    [[nodiscard]] int GetPosY() const { return posY; }
    void ToggleAllowClick(bool isAllow);

    void SetDdackEffectAnimation(std::string_view onClickedItemType);
    void SetDemEffectAnimation();
    void ResetDdackDemEffectAnimation();
    void UpdateResetDiceButton();
    void HandleTutorialTurn();

    void GetSpecialBlockReward();
    void GetItemReward();

    void SetTooltipInfo();
    void ToggleTooltip();
    void ShowTooltip();
    void CloseTooltip();
    void HideTooltip();

    // The land is the castle, by its type.
    [[nodiscard]] bool IsLastBlock() const;
    // The number text's colour.
    void SetNumberColor(engine::Color color);

    // The fixed defence of a tutorial land; 1 outside the 3 x 3 tutorial board.
    [[nodiscard]] static int GetTutorialBlocksValue(int x, int y);

private:
    engine::Routine FinishPerfectCapture(float wait, std::string notedItemType, bool isItemEffect, bool isBombed);
    void BindButton();
};
