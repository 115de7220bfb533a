#pragma once
// The tutorial stage's script: at every dialogue turn it points the guide at what the turn explains (the castle,
// the dice and the gauge, the lands, turns, gold, the re-roll and the dice range) and, at the turns that ask
// the player to act, lets only the asked action through.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"

class Block;
class BlockController;
class Dice;
class DiceController;
class ResetDiceController;
class TutorialDialogueController;

// The dice side of the screen: places the script points at, and the layers it raises.
struct RightArea {
    engine::Ref<engine::GameObject> field;
    engine::Ref<engine::GameObject> moneyArea;
    engine::Ref<engine::GameObject> moneyImage;
    engine::Ref<engine::GameObject> attackPowerText;
    engine::Ref<engine::GameObject> attackPowerImage;
    engine::Ref<engine::Canvas> resetDiceScreen;
    engine::Ref<engine::Canvas> status;
    engine::Ref<engine::Canvas> attackGage;
};

struct GuideItems {
    engine::Ref<engine::CanvasGroup> indicateArrowCanvasGroup;
    engine::Ref<engine::CanvasGroup> arrowCanvasGroup;
    engine::Ref<engine::CanvasGroup> outlineCanvasGroup;
    engine::Ref<engine::CanvasGroup> outlineCircleCanvasGroup;
    engine::Ref<engine::CanvasGroup> outlineRectCanvasGroup;
    engine::Ref<engine::CanvasGroup> ovalCanvasGroup;
    engine::Ref<engine::CanvasGroup> toastCanvasGroup;
    engine::Ref<engine::GameObject> arrowTransform; // "Mint Arrow"
};

struct GuideBox {
    engine::Ref<engine::CanvasGroup> subDialogueContainerCanvasGroup;
    engine::Ref<engine::CanvasGroup> subGuiderImageCanvasGroup;
    engine::Ref<engine::LayoutElement> subRichTextLayoutElement;
    engine::Ref<engine::LayoutGroup> subTextBoxVerticalLayoutGroup;
    engine::Ref<engine::Image> subGuiderImage;
};

class NewTutorialController : public engine::Behaviour {
    ENGINE_COMPONENT(NewTutorialController)
public:
    // Set by the scene.
    engine::Ref<engine::GameObject> tutorialGuideCanvas;
    engine::Ref<engine::GameObject> introCanvas; // looked up as "Intro Canvas" when unset
    engine::Ref<engine::GameObject> MainDialogueContainer;
    engine::Ref<engine::GameObject> SubDialogueContainer;
    engine::Ref<engine::GameObject> subRichText;
    engine::Ref<engine::GameObject> subTextBox;
    engine::Ref<engine::GameObject> pannelSetting;
    std::array<std::string, 5> guiderImages;
    engine::Ref<engine::Canvas> leftArea;
    // The pause button's layer: over the guide while it shows, back at its own order (under the stage's results)
    // once the guide is over.
    engine::Ref<engine::Canvas> topBar;
    int topBarRestingOrder = 0;
    RightArea rightArea;
    GuideItems guideItems;
    GuideBox guideBox;

    // Looked up by Initialize.
    engine::Ref<BlockController> blockController;
    engine::Ref<DiceController> diceController;
    engine::Ref<ResetDiceController> resetDiceController;
    engine::Ref<engine::GameObject> attackGage, guideItem, turn, toast, oval, outline, outlineDice, outlineCircle,
        outlineRect, outlineFullRect, indicateArrow;
    engine::Ref<TutorialDialogueController> tutorialDialogueController;

    bool dialogueUpdated = false;
    bool isOver = true;

    static constexpr std::string_view FINAL_LINE =
        "<d=5>주군, 이 정도면 수업은 충분한 것 같습니다! 이제 주군의 지혜와 강력한 주사위로 마왕성을 무찔러주십시오!";
    static constexpr std::string_view ACTING_TOAST = "주사위를 잘 선택한 뒤 공격해보세요!";
    static constexpr int RAISED_ORDER = 102;
    static constexpr int RESTING_ORDER = 5;
    static constexpr int GAGE_RESTING_ORDER = 6;

    void Start() override;
    void Update() override;

    void ActiveDialogue();
    void Initialize();
    void ToggleClickEventResetDiceScreen(bool isAllow);
    void MoveArrowToBlock(Block* block);
    // Sets the screen up for a turn of the dialogue.
    void HandleTurn(int dialogueTurn);
    // A die touched at turn 7, 11 or 15; other turns change nothing.
    void OnDiceClicked(Dice& dice);

    // The share of the last land's x at which turn 4 puts the guide box, by the screen's width in pixels.
    [[nodiscard]] static float GuideBoxFactor(int screenWidth) { return screenWidth < 1000 ? 1.75f : 1.85f; }

private:
    // One guide box step; a field left unset is left as it is.
    struct GuideBoxStep {
        int picture = -1;
        bool setMirror = false;
        bool mirrored = false;
        bool setTextOffset = false;
        engine::Vec2 textOffset;
        std::function<void()> settings; // more of the turn's settings
        engine::Vec3 pictureAt;
        float textWidth = 0;
        engine::Vec3 boxAt;
        std::function<void()> closing;
    };
    void RunGuideBoxStep(const GuideBoxStep& step);

    void ReadingState();
    void ActingState();
    void SetGuiderPicture(int index);
    void SetGuideTextMinWidth(float width);
    void SetGuideTextMinSize(float width, float height);
    void ShowGuideBox(bool show);
    // Keeps the guide text box beside the guide picture, on the side the picture faces.
    void PlaceGuideTextBox();
    void PutFinalLine();
    void CloneArrows(int count);
    void AllowDialogueAdvance(bool allowed);
    void EnableTextBoxButtonLater();
    // The outline circle over the castle and the outline rectangle over the turn counter, shown.
    void OutlineCastleAndTurn();

    [[nodiscard]] Block* Land(std::string_view role) const;
    [[nodiscard]] engine::GameObject* DieObject(std::string_view name) const;
    [[nodiscard]] engine::Vec3 FieldPosition() const;

    int restingBottomPadding_ = 0; // the guide text box's own, before turns 9 and 10 add room under the text

    void TurnCastle();
    void TurnDiceAndGage();
    void TurnMiddleLand();
    void TurnFirstAttack();
    void TurnAfterFirstAttack();
    void TurnTwoDice();
    void TurnAfterCapture();
    void TurnThreeDice();
    void TurnDieReturned();
    void TurnReroll();
    void TurnRerolled();
    void TurnCastleGrows();
    void TurnFinalLine();
    void TurnOver();
};
