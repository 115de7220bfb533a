/*
 * Runs the guided stage as a script of numbered dialogue turns. Update waits for a flag that the
 * turn has changed and passes the shared static turn number to HandleTurn, which moves boxes,
 * arrows and outlines and opens or closes dice and lands. At turns 7, 11 and 15 the dialogue is
 * locked, and OnDiceClicked leads the player from the right dice to a land. Turns change only what
 * differs from the turns before, so they must run in order, after ActiveDialogue has looked up the
 * scene's objects. An object that is not found is passed over and the rest of the turn still runs.
 */
#include "tutorial/NewTutorialController.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/Block.h"
#include "core/BlockController.h"
#include "core/Constants.h"
#include "core/Dice.h"
#include "core/DiceController.h"
#include "core/ResetDiceController.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/services/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "tutorial/TutorialDialogueController.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;
using Role = Constants::TYPE;

constexpr std::string_view ARROW = Constants::GAME_OBJECT_NAME::MINT_ARROW;
// The names of the two copies CloneArrows makes: the first keeps the name it is created with, the
// second gets a 2 after it. Turns 11 and 15 and OnDiceClicked find the copies by these exact
// strings.
constexpr std::string_view ARROW_CLONE = "Mint Arrow(Clone)";
constexpr std::string_view ARROW_CLONE_2 = "Mint Arrow(Clone)2";
constexpr float BOB_SECONDS = 0.2f;
// Ten units left and ten up; Bob plays the move as a yoyo, so the arrow comes back along the same
// line.
const Vec3 BOB_REACH{-10, 10, 0};
constexpr float SPIN_SECONDS = 10;
constexpr float DICE_ARROW_FADE_SECONDS = 0.2f;
constexpr float BUTTON_WAIT_SECONDS = 1;
// The turns at which OnDiceClicked reacts. They have to match the cases of HandleTurn that open
// Dice (1), then (2) and (3), then (4) to (6); a click at another turn is ignored.
constexpr int TURN_OF_FIRST_DIE = 7;
constexpr int TURN_OF_TWO_DICE = 11;
constexpr int TURN_OF_THREE_DICE = 15;
// Room left between the guide text and the guide picture (the fan it holds reaches its picture's edge).
constexpr float PICTURE_GAP = 14;

engine::CanvasGroup* GroupOf(GameObject* o) { return o ? o->GetComponent<engine::CanvasGroup>() : nullptr; }

// (x − x/across, y + y/up) of a position: where an arrow pointing at it stands.
Vec3 ArrowSpot(Vec3 p, float across, float up) { return {p.x - p.x / across, p.y + p.y / up, 0}; }

// Changes the alpha alone: the object stays active, keeps its place and is not stopped from moving
// while it is hidden.
void Show(const Ref<engine::CanvasGroup>& group, bool shown) {
    if (engine::CanvasGroup* g = group.Get()) g->alpha = shown ? 1.0f : 0.0f;
}

// Items the guide's record has no fade group for show and hide through their own.
void ShowItem(const Ref<GameObject>& item, bool shown) {
    if (engine::CanvasGroup* g = GroupOf(item.Get())) g->alpha = shown ? 1.0f : 0.0f;
}

void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.Get()) o->SetActive(active);
}

// A missing object reads as the origin, so a turn whose target is absent still runs, with its
// arrow or outline placed from (0, 0).
Vec3 PositionOf(const GameObject* object) { return object ? object->transform.Position() : Vec3{}; }

void PlaceAt(const Ref<GameObject>& object, Vec3 world) {
    if (GameObject* o = object.Get()) o->transform.SetPosition(world);
}

// Own sorting on or off, and the order it sorts at.
void Sort(const Ref<engine::Canvas>& layer, bool own, int order) {
    if (engine::Canvas* c = layer.Get()) {
        c->overrideSorting = own;
        c->sortingOrder = order;
    }
}

// Leaves own sorting as it is, unlike Sort and Raise. Use it on a layer that already sorts on its
// own.
void SetOrder(const Ref<engine::Canvas>& layer, int order) {
    if (engine::Canvas* c = layer.Get()) c->sortingOrder = order;
}

void Raise(const Ref<engine::Canvas>& layer) { Sort(layer, true, NewTutorialController::RAISED_ORDER); }

// Ends the item's earlier motions first, so that a turn handled twice does not stack two spins.
// The new turn starts from the angle reached so far, which avoids a jump.
void Spin(GameObject* item) {
    if (!item) return;
    engine::Tweens::Kill(item->Id());
    engine::Transform& t = item->transform;
    Vec3 to = t.localEulerAngles + Vec3(0, 0, 360);
    engine::Tweens::Rotate(t, to, SPIN_SECONDS).SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Restart);
}

// Takes the item's present position as the start of the swing, so the item must be placed before
// this call. Earlier motions are not ended here: an arrow that may still be bobbing needs
// StopMotions first, or two moves would pull at it.
void Bob(GameObject* item) {
    if (!item) return;
    engine::Transform& t = item->transform;
    engine::Tweens::Move(t, t.Position() + BOB_REACH, BOB_SECONDS).SetLoops(-1, engine::LoopType::Yoyo);
}

void StopMotions(GameObject* item) {
    if (item) engine::Tweens::Kill(item->Id());
}

} // namespace

void NewTutorialController::Start() {
    if (!introCanvas)
        if (GameObject* intro = engine::World::Get().FindIncludingInactive("Intro Canvas"))
            introCanvas = intro->Handle();
}

void NewTutorialController::Update() {
    if (!tutorialDialogueController || !dialogueUpdated) return;
    // cleared first: a turn that advances a box again asks for the next turn
    dialogueUpdated = false;
    HandleTurn(TutorialDialogueController::dialogueTurn);
}

// The way into the guide. Initialize comes last because it resets the dialogue's shared state and
// fills the references that the turns use.
void NewTutorialController::ActiveDialogue() {
    SetActive(introCanvas, false);
    SetActive(tutorialGuideCanvas, true);
    tutorialDialogueController = engine::RefOf(engine::World::Get().FindObjectOfType<TutorialDialogueController>());
    Initialize();
}

// The turn number and the click permission are static, so they outlive a stage and have to be
// reset by hand for each run. The named objects are looked up even when inactive, because many of
// them are switched on only by a later turn.
void NewTutorialController::Initialize() {
    TutorialDialogueController::dialogueTurn = 0;
    TutorialDialogueController::isClickable = true;
    engine::World& world = engine::World::Get();
    blockController = engine::RefOf(world.FindObjectOfType<BlockController>());
    diceController = engine::RefOf(world.FindObjectOfType<DiceController>());
    resetDiceController = engine::RefOf(world.FindObjectOfType<ResetDiceController>());
    auto named = [&](std::string_view name) {
        GameObject* o = world.FindIncludingInactive(name);
        if (!o) world.NoteMissedName(name, "tutorial object");
        return o ? o->Handle() : Ref<GameObject>();
    };
    attackGage = named("Attack Gage");
    guideItem = named("Guide Item");
    turn = named("Turn");
    toast = named("Toast");
    oval = named("Oval");
    outline = named("Outline");
    outlineDice = named("Outline Dice");
    outlineCircle = named("Outline Circle");
    outlineRect = named("Outline Rect");
    outlineFullRect = named("Outline Full Rect");
    indicateArrow = named("Indicate Arrow");
    ToggleClickEventResetDiceScreen(false);
    // Remembered before turns 9 and 10 widen it to 70; TurnAfterCapture puts this value back.
    if (engine::LayoutGroup* box = guideBox.subTextBoxVerticalLayoutGroup.Get())
        restingBottomPadding_ = box->padding.bottom;
}

// Works through the money area's image: with raycastTarget off, touches are not caught by it. It
// is closed from the start and opened at turn 19, when the player is to use it.
void NewTutorialController::ToggleClickEventResetDiceScreen(bool isAllow) {
    GameObject* area = engine::World::Get().FindIncludingInactive(Constants::GAME_OBJECT_NAME::STAGE::MONEY_AREA);
    if (auto* image = area ? area->GetComponent<engine::Image>() : nullptr) image->raycastTarget = isAllow;
}

// The second half of an acting turn: the right dice are picked, so the land opens and the arrow
// moves to it. The old motion is stopped before the arrow is placed, as a running bob would drag
// it back, and the new one starts only afterwards, from the new spot. For a land at (90, 50) the
// arrow stands at (60, 60).
void NewTutorialController::MoveArrowToBlock(Block* block) {
    if (!block) return;
    block->ToggleAllowClick(true);
    GameObject* arrow = guideItems.arrowTransform.Get();
    StopMotions(arrow);
    Show(guideItems.arrowCanvasGroup, false);
    PlaceAt(guideItems.arrowTransform, ArrowSpot(PositionOf(block->gameObject), 3, 5));
    Show(guideItems.arrowCanvasGroup, true);
    Bob(arrow);
}

Block* NewTutorialController::Land(std::string_view role) const {
    BlockController* board = blockController.Get();
    return board ? board->GetOneBlock(role) : nullptr;
}

// Null both when there is no dice controller and when no die has that name; PositionOf accepts
// that null.
GameObject* NewTutorialController::DieObject(std::string_view name) const {
    DiceController* dice = diceController.Get();
    Dice* die = dice ? dice->GetOneDice(name) : nullptr;
    return die ? die->gameObject : nullptr;
}

Vec3 NewTutorialController::FieldPosition() const { return PositionOf(rightArea.field.Get()); }

// The switch is static and so shared by the main box and the guide box: locking it holds both.
void NewTutorialController::AllowDialogueAdvance(bool allowed) { TutorialDialogueController::isClickable = allowed; }

// An index outside guiderImages leaves the present picture in place.
void NewTutorialController::SetGuiderPicture(int index) {
    engine::Image* picture = guideBox.subGuiderImage.Get();
    if (!picture || index < 0 || index >= static_cast<int>(guiderImages.size())) return;
    picture->sprite = guiderImages[static_cast<size_t>(index)];
}

// A new minimum can change the size of the box, so the box is laid out and then set against the
// picture once more. Setting the element alone would leave the box's edge where the old size had
// put it.
void NewTutorialController::SetGuideTextMinSize(float width, float height) {
    if (engine::LayoutElement* element = guideBox.subRichTextLayoutElement.Get()) {
        element->minWidth = width;
        element->minHeight = height;
    }
    // switched off and on, so that the box is laid out again
    if (GameObject* text = subRichText.Get()) {
        text->SetActive(false);
        text->SetActive(true);
    }
    if (engine::LayoutGroup* box = guideBox.subTextBoxVerticalLayoutGroup.Get()) box->Relayout();
    PlaceGuideTextBox();
}

// Keeps the present minimum height. The -1 is never stored: without an element SetGuideTextMinSize
// skips the assignment, though it still lays out and places the box.
void NewTutorialController::SetGuideTextMinWidth(float width) {
    engine::LayoutElement* element = guideBox.subRichTextLayoutElement.Get();
    SetGuideTextMinSize(width, element ? element->minHeight : -1);
}

// Joins the text box to the guide picture. The side is read from the sign of the picture's
// horizontal scale, and the edge from its position and size, so all of these must be final before
// the call. The box keeps its present height on the screen; only its horizontal place is worked
// out here.
void NewTutorialController::PlaceGuideTextBox() {
    engine::Image* picture = guideBox.subGuiderImage.Get();
    engine::LayoutGroup* group = guideBox.subTextBoxVerticalLayoutGroup.Get();
    if (!picture || !group) return;
    engine::Transform& p = picture->transform();
    engine::Transform& box = group->transform();
    group->Relayout();
    bool mirrored = p.localScale.x < 0;
    float halfWidth = p.size.x * std::abs(p.localScale.x) / 2;
    // The picture stands over the padding of the box's side it faces from, so the text starts (or ends) at it.
    float scaleX = std::abs(box.localScale.x);
    // At scale 1, a picture at x = -85 with half width 60 ends at -25. With 40 of left padding the
    // box's left edge goes to -85 + 60 - 40 + 14 = -51, and its text starts at -11, 14 past the
    // picture. Mirrored, a picture at 200 with 75 of right padding gives 200 - 60 + 75 - 14 = 201,
    // so the text ends at 126, 14 short of the picture's edge at 140.
    Vec3 anchor =
        mirrored ? Vec3(p.localPosition.x - halfWidth + float(group->padding.right) * scaleX - PICTURE_GAP, 0, 0)
                 : Vec3(p.localPosition.x + halfWidth - float(group->padding.left) * scaleX + PICTURE_GAP, 0, 0);
    // Pivot 0 sets the box's left edge on the anchor and pivot 1 its right edge. The fitter gets
    // the same pivot, so that its fitting and this placement go by one point.
    engine::Vec2 pivot{mirrored ? 1.0f : 0.0f, 0.5f};
    if (auto* fitter = group->gameObject->GetComponent<engine::ContentSizeFitter>()) fitter->pivot = pivot;
    anchor.y = box.localPosition.y;
    engine::ContentSizeFitter::PlaceByPivot(box, pivot, anchor);
}

void NewTutorialController::ShowGuideBox(bool show) {
    if (engine::CanvasGroup* g = guideBox.subDialogueContainerCanvasGroup.Get()) {
        g->alpha = show ? 1.0f : 0.0f;
        // a hidden box takes no touches meant for what lies under it
        g->blocksRaycasts = show;
    }
}

// One change of the guide box, in a fixed order. The picture is hidden while its image, mirroring
// and place change, and shown when all is set. The step's settings run before the picture is
// placed, its closing after everything stands. Both are called before this method returns, so
// their captures need not outlive the step.
void NewTutorialController::RunGuideBoxStep(const GuideBoxStep& step) {
    Show(guideBox.subGuiderImageCanvasGroup, false);
    if (step.picture >= 0) SetGuiderPicture(step.picture);
    if (step.setMirror)
        if (engine::Image* picture = guideBox.subGuiderImage.Get())
            picture->transform().localScale = {step.mirrored ? -1.0f : 1.0f, 1, 1};
    if (step.setTextOffset)
        if (engine::LayoutElement* element = guideBox.subRichTextLayoutElement.Get()) element->offset = step.textOffset;
    if (step.settings) step.settings();
    if (engine::Image* picture = guideBox.subGuiderImage.Get()) picture->transform().localPosition = step.pictureAt;
    // After the mirroring and the picture's position, because this call also places the text box
    // against the picture.
    SetGuideTextMinWidth(step.textWidth);
    PlaceAt(SubDialogueContainer, step.boxAt);
    Show(guideBox.subGuiderImageCanvasGroup, true);
    if (step.closing) step.closing();
}

// The look of a turn that explains: box and panel on, arrow and toast off. It does not unlock the
// dialogue; the callers do that themselves with AllowDialogueAdvance.
void NewTutorialController::ReadingState() {
    SetGuiderPicture(2);
    ShowGuideBox(true);
    SetActive(pannelSetting, true);
    Show(guideItems.arrowCanvasGroup, false);
    Show(guideItems.toastCanvasGroup, false);
}

// The look of a turn in which the player acts. The arrow's old bob is stopped here, so the caller
// can place the arrow and start a new one. The toast's text is replaced from here on by the
// general call to act.
void NewTutorialController::ActingState() {
    SetActive(pannelSetting, false);
    if (GameObject* t = toast.Get())
        if (engine::Transform* description = t->transform.Find("Description"))
            if (auto* text = description->gameObject->GetComponent<engine::Text>())
                text->text = std::string(ACTING_TOAST);
    // Closed again after the first attack, so that the land cannot be used before the next dice
    // are picked; MoveArrowToBlock opens it when they are.
    if (Block* first = Land(Role::FIRST_BLOCK)) first->ToggleAllowClick(false);
    StopMotions(guideItems.arrowTransform.Get());
}

// The final line goes to the main box's next line, the one its advance at turn 22 shows.
void NewTutorialController::PutFinalLine() {
    GameObject* main = MainDialogueContainer.Get();
    auto* box = main ? main->GetComponent<TutorialDialogueController>() : nullptr;
    if (!box) return;
    // With currentLine at 2 and two lines in the box, the list grows to three entries and the
    // final line becomes entry 2. If that entry already exists, it is overwritten, so a second
    // call at the same line adds nothing.
    size_t slot = static_cast<size_t>(std::max(0, box->currentLine));
    if (box->lines.size() <= slot) box->lines.resize(slot + 1);
    box->lines[slot] = std::string(FINAL_LINE);
}

// The copies hang under the guide item and start at this controller's own place; the calling turn
// then moves each one to its die. Without the arrow or the guide item no copy is made, and the
// callers have to cope with finding none.
void NewTutorialController::CloneArrows(int count) {
    GameObject* arrow = guideItems.arrowTransform.Get();
    GameObject* parent = guideItem.Get();
    if (!arrow || !parent) return;
    for (int i = 0; i < count; ++i) {
        GameObject* copy = engine::World::Get().Instantiate(arrow, &parent->transform);
        copy->transform.SetPosition(transform().Position());
        copy->transform.localEulerAngles = transform().localEulerAngles;
        // Two copies with one name could not be told apart by a lookup.
        if (i == 1) copy->SetName(copy->name + "2");
    }
}

// Used by turns 9 and 21. Only turn 9 starts the circle's spin, which loops without end.
void NewTutorialController::OutlineCastleAndTurn() {
    Vec3 castle = PositionOf(BlockController::lastBlock.Get());
    PlaceAt(outlineCircle, {castle.x, castle.y + 10, 0});
    Show(guideItems.outlineCircleCanvasGroup, true);
    PlaceAt(outlineRect, PositionOf(turn.Get()));
    Show(guideItems.outlineRectCanvasGroup, true);
}

void NewTutorialController::EnableTextBoxButtonLater() {
    GameObject* box = subTextBox.Get();
    auto* button = box ? box->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    // the new explanation is not skipped by a touch meant for the last one
    button->interactable = false;
    // The wait holds a Ref and not the raw pointer, because the button may be gone when the second
    // is over.
    Ref<engine::Button> ref = engine::RefOf(button);
    Invoke(BUTTON_WAIT_SECONDS, [ref] {
        if (engine::Button* b = ref.Get()) b->interactable = true;
    });
}

// Several turns leave layers raised, outlines shown or dice closed for a later turn to undo. When
// a turn is moved or removed, look for what it switches on and which later case switches it off.
void NewTutorialController::HandleTurn(int dialogueTurn) {
    switch (dialogueTurn) {
        case 2:
            TurnCastle();
            break;
        case 3:
            TurnDiceAndGage();
            break;
        case 4:
            TurnMiddleLand();
            break;
        case 5:
            // This squash and the stretch of the text on the next line stay in force; no later
            // turn here resets them.
            if (GameObject* box = subTextBox.Get()) box->transform.localScale.y = 0.7f;
            if (GameObject* text = subRichText.Get()) text->transform.localScale.y = 1.4f;
            if (engine::Image* picture = guideBox.subGuiderImage.Get()) picture->transform().localPosition.y = 19.5f;
            Show(guideItems.outlineCanvasGroup, false);
            PlaceGuideTextBox();
            break;
        case 7:
            TurnFirstAttack();
            break;
        case 8:
            TurnAfterFirstAttack();
            break;
        case 9: {
            SetGuiderPicture(4);
            OutlineCastleAndTurn();
            Spin(outlineCircle.Get());
            if (engine::Image* picture = guideBox.subGuiderImage.Get())
                picture->transform().localPosition = {225.5f, 28.2f, 0};
            // Set before SetGuideTextMinSize, which lays the box out with it. The extra room lasts
            // until TurnAfterCapture at turn 12.
            if (engine::LayoutGroup* box = guideBox.subTextBoxVerticalLayoutGroup.Get()) box->padding.bottom = 70;
            SetGuideTextMinSize(300, 0);
            break;
        }
        case 10:
            SetGuiderPicture(0);
            if (engine::LayoutGroup* box = guideBox.subTextBoxVerticalLayoutGroup.Get()) box->padding.bottom = 70;
            Show(guideItems.outlineCircleCanvasGroup, false);
            Show(guideItems.outlineRectCanvasGroup, false);
            PlaceGuideTextBox();
            break;
        case 11:
            TurnTwoDice();
            break;
        case 12:
            TurnAfterCapture();
            break;
        case 13:
            SetGuiderPicture(0);
            SetOrder(rightArea.status, RESTING_ORDER);
            // Ends the raise that turn 4 gave the left area; turn 16 raises it anew.
            Sort(leftArea, false, RESTING_ORDER);
            Show(guideItems.outlineRectCanvasGroup, false);
            break;
        case 15:
            TurnThreeDice();
            break;
        case 16:
            ShowGuideBox(true);
            Show(guideItems.toastCanvasGroup, false);
            Raise(leftArea);
            SetActive(pannelSetting, true);
            SetGuiderPicture(2);
            AllowDialogueAdvance(true);
            break;
        case 17:
            TurnDieReturned();
            break;
        case 18:
            if (engine::Image* picture = guideBox.subGuiderImage.Get()) {
                StopMotions(picture->gameObject);
                SetGuiderPicture(3);
                picture->transform().localPosition = {-102.97f, 33.2f, 1};
            }
            SetGuideTextMinSize(270, 0);
            ShowItem(outlineFullRect, false);
            break;
        case 19:
            TurnReroll();
            break;
        case 20:
            TurnRerolled();
            break;
        case 21:
            TurnCastleGrows();
            break;
        case 22:
            TurnFinalLine();
            break;
        case 24:
            TurnOver();
            break;
        default:
            break; // 1, 6, 14 and 23 change nothing
    }
}

// Hands over from the main box to the guide box. The final line is stored while the main box is
// being put away, and TurnFinalLine shows it when the box comes back at turn 22.
void NewTutorialController::TurnCastle() {
    GameObject* castle = BlockController::lastBlock.Get();
    Vec3 p = PositionOf(castle);
    PlaceAt(SubDialogueContainer, {1.7f * p.x, p.y - p.y / 5, 0});
    GameObject* main = MainDialogueContainer.Get();
    if (engine::CanvasGroup* g = GroupOf(main)) g->alpha = 0;
    PutFinalLine();
    SetActive(MainDialogueContainer, false);
    SetActive(SubDialogueContainer, true);
    // With the flag set, the count is put back by one and turn 2 comes round a second time.
    // Clearing the flag makes that second pass leave the count alone; otherwise the guide would
    // stay at turn 2.
    if (isOver) {
        // the guide box's own first line brings the turn to 2 again
        TutorialDialogueController::dialogueTurn = 1;
        isOver = false;
    }
    // Raised for this turn only; TurnDiceAndGage gives the castle's canvas back its resting order.
    if (castle) Raise(castle->GetRef<engine::Canvas>());
    PlaceAt(oval, {p.x, p.y + 10, 0});
    Spin(oval.Get());
    Show(guideItems.ovalCanvasGroup, true);
    PlaceGuideTextBox();
}

void NewTutorialController::TurnDiceAndGage() {
    if (GameObject* castle = BlockController::lastBlock.Get())
        Sort(castle->GetRef<engine::Canvas>(), false, RESTING_ORDER);
    Show(guideItems.ovalCanvasGroup, false);
    Vec3 field = FieldPosition();
    GuideBoxStep step;
    step.setMirror = true;
    step.mirrored = false;
    step.setTextOffset = true;
    step.textOffset = {3.8f, 0};
    step.pictureAt = {-84.8f, 27.7f, 0};
    step.textWidth = 250;
    step.boxAt = {0.8f * field.x, 0.85f * field.y, 0};
    step.closing = [this] {
        DiceController* dice = diceController.Get();
        if (dice) dice->BounceDices();
        // The guide clicks these three dice itself to show the gage, then closes each to the
        // player. Turn 3 is not an acting turn, so OnDiceClicked does nothing for such clicks.
        for (const char* name : {"Dice (1)", "Dice (2)", "Dice (3)"}) {
            Dice* die = dice ? dice->GetOneDice(name) : nullptr;
            if (!die) continue;
            die->ClickDice();
            die->ToggleAllowClick(false);
        }
        Raise(rightArea.attackGage);
        Vec3 gage = PositionOf(attackGage.Get());
        // The same oval that ringed the castle at turn 2 is moved to the gage and resized; turn 4
        // hides it.
        PlaceAt(oval, {gage.x + 10, gage.y + 10, 1});
        if (GameObject* o = oval.Get()) o->transform.size = {103, 103};
        Show(guideItems.ovalCanvasGroup, true);
        Show(guideItems.indicateArrowCanvasGroup, true);
    };
    RunGuideBoxStep(step);
}

void NewTutorialController::TurnMiddleLand() {
    SetGuideTextMinWidth(280);
    Sort(rightArea.attackGage, false, GAGE_RESTING_ORDER);
    if (DiceController* dice = diceController.Get()) dice->UnbounceDices();
    Show(guideItems.ovalCanvasGroup, false);
    Show(guideItems.indicateArrowCanvasGroup, false);
    Raise(leftArea);
    Block* middle = Land(Role::MIDDLE_BLOCK);
    Vec3 m = PositionOf(middle ? middle->gameObject : nullptr);
    PlaceAt(outline, {m.x - 5, m.y - 5, 0});
    // The picture is mirrored in this step, so the box is placed by its right padding. It has to
    // be set before RunGuideBoxStep works out the box's edge.
    if (engine::LayoutGroup* box = guideBox.subTextBoxVerticalLayoutGroup.Get()) box->padding.right = 75;
    Vec3 castle = PositionOf(BlockController::lastBlock.Get());
    GuideBoxStep step;
    step.settings = [this] { Show(guideItems.outlineCanvasGroup, true); };
    step.setMirror = true;
    step.mirrored = true;
    step.setTextOffset = true;
    step.textOffset = {2, 0};
    step.pictureAt = {213.76f, 30.6f, 0};
    step.textWidth = 280;
    step.boxAt = {GuideBoxFactor(engine::Screen::width) * castle.x, m.y, 0};
    RunGuideBoxStep(step);
}

// The first acting turn. The dialogue is locked and the guide's layer gives up its touches, so
// that they can reach the dice below it.
void NewTutorialController::TurnFirstAttack() {
    AllowDialogueAdvance(false);
    if (GameObject* layer = tutorialGuideCanvas.Get())
        if (engine::CanvasGroup* g = GroupOf(layer)) {
            g->interactable = false;
            g->blocksRaycasts = false;
        }
    if (DiceController* dice = diceController.Get()) {
        // All dice are closed first and then one is opened; in the other order the opened die
        // would be closed again.
        dice->ToggleDicesClick(false);
        dice->ToggleOneDiceClick("Dice (1)", true);
    }
    PlaceAt(guideItems.arrowTransform, ArrowSpot(PositionOf(DieObject("Dice (1)")), 15, 5));
    Show(guideItems.toastCanvasGroup, true);
    ShowGuideBox(false);
    SetActive(pannelSetting, false);
    Raise(rightArea.attackGage);
    Show(guideItems.arrowCanvasGroup, true);
    Bob(guideItems.arrowTransform.Get());
}

// ReadingState hides the arrow and the toast of the attack, and the dialogue, locked since turn 7,
// is freed again.
void NewTutorialController::TurnAfterFirstAttack() {
    ReadingState();
    Sort(rightArea.attackGage, false, GAGE_RESTING_ORDER);
    SetOrder(rightArea.status, RAISED_ORDER);
    AllowDialogueAdvance(true);
}

void NewTutorialController::TurnTwoDice() {
    // The arrow itself points at Dice (2), its copy at Dice (3). OnDiceClicked holds the same
    // pairs in TWO, and both places must change together, or a click would fade the wrong arrow.
    CloneArrows(1);
    ActingState();
    // The player must act, as at turns 7 and 15: a hidden box that could still be advanced would skip the attack
    // and leave the next lands closed.
    AllowDialogueAdvance(false);
    engine::World& world = engine::World::Get();
    // For a die at (170, -100) the arrow goes to (160, -120): a seventeenth of x nearer the middle
    // and a fifth of y further out. The gap therefore grows with the die's distance from the
    // origin.
    PlaceAt(guideItems.arrowTransform, ArrowSpot(PositionOf(DieObject("Dice (2)")), 17, 5));
    GameObject* clone = world.FindIncludingInactive(ARROW_CLONE);
    if (clone) clone->transform.SetPosition(ArrowSpot(PositionOf(DieObject("Dice (3)")), 17, 5));
    Show(guideItems.arrowCanvasGroup, true);
    // Show reaches only the original arrow, so the copy's own fade group is turned up separately.
    if (auto* g = GroupOf(clone)) g->alpha = 1;
    ShowGuideBox(false);
    Show(guideItems.toastCanvasGroup, true);
    Bob(guideItems.arrowTransform.Get());
    Bob(clone);
    if (DiceController* dice = diceController.Get()) {
        dice->ToggleOneDiceClick("Dice (2)", true);
        dice->ToggleOneDiceClick("Dice (3)", true);
    }
}

// The counterpart of turn 11: the reading look returns, the dialogue is freed, and the money is
// outlined until turn 13.
void NewTutorialController::TurnAfterCapture() {
    SetOrder(rightArea.status, RAISED_ORDER);
    // the room turns 9 and 10 made under their text would leave the next boxes large and half empty
    if (engine::LayoutGroup* box = guideBox.subTextBoxVerticalLayoutGroup.Get()) box->padding.bottom = restingBottomPadding_;
    ReadingState();
    AllowDialogueAdvance(true);
    SetGuideTextMinWidth(250);
    SetGuideTextMinSize(250, 0);
    if (engine::Image* picture = guideBox.subGuiderImage.Get()) picture->transform().localPosition = {197.4f, 27.7f, 0};
    PlaceGuideTextBox();
    Vec3 money = PositionOf(rightArea.moneyImage.Get());
    PlaceAt(outlineRect, {money.x + money.x / 50, money.y, 0});
    Show(guideItems.outlineRectCanvasGroup, true);
}

// Works like TurnTwoDice with two copies. Its pairs of die and arrow have to agree with THREE in
// OnDiceClicked.
void NewTutorialController::TurnThreeDice() {
    CloneArrows(2);
    ActingState();
    engine::World& world = engine::World::Get();
    // These names lead to the new copies, because OnDiceClicked destroys the copies of turn 11
    // when both dice are picked.
    GameObject* first = world.FindIncludingInactive(ARROW_CLONE);
    GameObject* second = world.FindIncludingInactive(ARROW_CLONE_2);
    PlaceAt(guideItems.arrowTransform, ArrowSpot(PositionOf(DieObject("Dice (4)")), 17, 4));
    if (first) first->transform.SetPosition(ArrowSpot(PositionOf(DieObject("Dice (5)")), 17, 4));
    if (second) second->transform.SetPosition(ArrowSpot(PositionOf(DieObject("Dice (6)")), 17, 4));
    Show(guideItems.arrowCanvasGroup, true);
    for (GameObject* clone : {first, second})
        if (auto* g = GroupOf(clone)) g->alpha = 1;
    ShowGuideBox(false);
    AllowDialogueAdvance(false);
    Show(guideItems.toastCanvasGroup, true);
    Bob(guideItems.arrowTransform.Get());
    Bob(first);
    Bob(second);
    if (DiceController* dice = diceController.Get())
        for (const char* name : {"Dice (4)", "Dice (5)", "Dice (6)"}) dice->ToggleOneDiceClick(name, true);
    // Neither land may be used before the three dice are picked. MoveArrowToBlock then opens the
    // left middle one; the bottom middle one stays closed until turn 17.
    for (std::string_view role : {Role::BOTTOM_MIDDLE_BLOCK, Role::LEFT_MIDDLE_BLOCK})
        if (Block* land = Land(role)) land->ToggleAllowClick(false);
}

void NewTutorialController::TurnDieReturned() {
    if (Block* land = Land(Role::BOTTOM_MIDDLE_BLOCK)) land->ToggleAllowClick(true);
    // Only the order drops: own sorting stays on from turn 16, and turn 21 counts on that when it
    // lifts the area again with SetOrder.
    SetOrder(leftArea, RESTING_ORDER);
    Vec3 field = FieldPosition();
    GuideBoxStep step;
    step.picture = 0;
    step.setMirror = true;
    step.mirrored = false;
    step.setTextOffset = true;
    step.textOffset = {3.6f, 0};
    step.settings = [this] { EnableTextBoxButtonLater(); };
    step.pictureAt = {-75.6f, 27.7f, 0};
    step.textWidth = 220;
    step.boxAt = {1.05f * field.x, 0.9f * field.y, 0};
    step.closing = [this] {
        if (DiceController* dice = diceController.Get()) dice->BounceDices();
        Raise(rightArea.attackGage);
        // Read before the reset, so that the outline marks where the die stood, whatever the reset
        // does to it.
        Vec3 sixth = PositionOf(DieObject("Dice (6)"));
        if (ResetDiceController* reset = resetDiceController.Get()) reset->ResetOneDice();
        PlaceAt(outlineFullRect, sixth);
        ShowItem(outlineFullRect, true);
    };
    RunGuideBoxStep(step);
}

// The dialogue is locked while the money area starts to take touches, so the player has to act
// there and cannot read on. The arrow is stopped, set beside that area and only then made to bob.
void NewTutorialController::TurnReroll() {
    SetOrder(rightArea.status, RAISED_ORDER);
    Raise(rightArea.resetDiceScreen);
    ToggleClickEventResetDiceScreen(true);
    AllowDialogueAdvance(false);
    GameObject* arrow = guideItems.arrowTransform.Get();
    StopMotions(arrow);
    Vec3 spot = ArrowSpot(PositionOf(rightArea.moneyArea.Get()), 14, 3);
    PlaceAt(guideItems.arrowTransform, spot);
    SetGuiderPicture(0);
    if (engine::Image* picture = guideBox.subGuiderImage.Get())
        picture->transform().localPosition = {-117.48f, 38.4f, 0};
    SetGuideTextMinSize(300, 0);
    Vec3 field = FieldPosition();
    PlaceAt(SubDialogueContainer, {field.x, 0.9f * field.y, 0});
    Show(guideItems.arrowCanvasGroup, true);
    PlaceAt(guideItems.arrowTransform, spot);
    Bob(arrow);
}

void NewTutorialController::TurnRerolled() {
    SetOrder(rightArea.resetDiceScreen, RESTING_ORDER);
    SetOrder(rightArea.status, RESTING_ORDER);
    AllowDialogueAdvance(true);
    // Both outlines are placed here from the positions before the reroll and shown only in the
    // closing, once the box stands. A die at y = -140 gets its outline at -120, since a seventh of
    // y is taken off.
    Vec3 second = PositionOf(DieObject("Dice (2)"));
    PlaceAt(outlineDice, {second.x, second.y - second.y / 7, 1});
    Vec3 power = PositionOf(rightArea.attackPowerText.Get());
    PlaceAt(outlineRect, {power.x - power.x / 50, power.y, 1});
    Vec3 field = FieldPosition();
    GuideBoxStep step;
    step.setMirror = true;
    step.mirrored = false;
    step.setTextOffset = true;
    step.textOffset = {3.6f, 0};
    step.settings = [this] {
        SetGuideTextMinWidth(270);
        Show(guideItems.arrowCanvasGroup, false);
        // The reroll itself, run in the settings and so before the closing makes the dice bounce.
        if (ResetDiceController* reset = resetDiceController.Get()) reset->ResetDices();
        EnableTextBoxButtonLater();
    };
    step.pictureAt = {-103.8f, 45, 0};
    step.textWidth = 270;
    step.boxAt = {0.7f * field.x, 0.9f * field.y, 0};
    step.closing = [this] {
        if (DiceController* dice = diceController.Get()) dice->BounceDices();
        Raise(rightArea.attackGage);
        // Lifts the status layer again, which was lowered at the start of this turn.
        SetOrder(rightArea.status, RAISED_ORDER);
        ShowItem(outlineDice, true);
        Show(guideItems.outlineRectCanvasGroup, true);
    };
    RunGuideBoxStep(step);
}

// Takes down what turn 20 put up: the raised gage, the bouncing dice and both outlines. The castle
// and the turn counter are then outlined as at turn 9.
void NewTutorialController::TurnCastleGrows() {
    Sort(rightArea.attackGage, false, RESTING_ORDER);
    if (DiceController* dice = diceController.Get()) dice->UnbounceDices();
    SetOrder(leftArea, RAISED_ORDER);
    ShowItem(outlineDice, false);
    Show(guideItems.outlineRectCanvasGroup, false);
    Vec3 field = FieldPosition();
    GuideBoxStep step;
    step.picture = 4;
    step.setMirror = true;
    step.mirrored = true;
    step.setTextOffset = true;
    step.textOffset = {1.8f, 0};
    step.pictureAt = {188.27f, 23.2f, 0};
    step.textWidth = 230;
    step.boxAt = {field.x, 0.9f * field.y, 0};
    step.closing = [this] { OutlineCastleAndTurn(); };
    RunGuideBoxStep(step);
}

void NewTutorialController::TurnFinalLine() {
    SetOrder(leftArea, RESTING_ORDER);
    SetOrder(rightArea.status, RESTING_ORDER);
    Show(guideItems.outlineCircleCanvasGroup, false);
    Show(guideItems.outlineRectCanvasGroup, false);
    ShowGuideBox(false);
    // The reverse of TurnCastle. The main box is switched on first, then takes up its stored line
    // through Apply, and only then becomes visible, so the old line is not seen.
    SetActive(MainDialogueContainer, true);
    GameObject* main = MainDialogueContainer.Get();
    if (auto* box = main ? main->GetComponent<TutorialDialogueController>() : nullptr) box->Apply();
    if (engine::CanvasGroup* g = GroupOf(main)) g->alpha = 1;
    SetActive(SubDialogueContainer, false);
}

// Gives the stage back to normal play: every die can be clicked, the guide's layer is off, and the
// raised layers stop sorting on their own.
void NewTutorialController::TurnOver() {
    if (engine::CanvasGroup* g = GroupOf(MainDialogueContainer.Get())) g->alpha = 0;
    if (DiceController* dice = diceController.Get()) dice->ToggleDicesClick(true);
    SetActive(tutorialGuideCanvas, false);
    SetOrder(topBar, topBarRestingOrder);
    Sort(leftArea, false, RESTING_ORDER);
    for (const Ref<engine::Canvas>& layer : {rightArea.status, rightArea.resetDiceScreen})
        if (engine::Canvas* c = layer.Get()) c->overrideSorting = false;
    engine::Log::Debug("tutorial: the guide is over");
}

void NewTutorialController::OnDiceClicked(Dice& dice) {
    int dialogueTurn = TutorialDialogueController::dialogueTurn;
    if (dialogueTurn != TURN_OF_FIRST_DIE && dialogueTurn != TURN_OF_TWO_DICE && dialogueTurn != TURN_OF_THREE_DICE)
        return;
    // A picked die is closed at once, so that a second touch cannot undo the choice while the
    // others are still to come.
    dice.ToggleAllowClick(false);
    engine::World& world = engine::World::Get();
    if (dialogueTurn == TURN_OF_FIRST_DIE) {
        // One die is enough at turn 7, so the arrow goes straight on to the land.
        StopMotions(world.Find(ARROW));
        MoveArrowToBlock(Land(Role::FIRST_BLOCK));
        return;
    }
    struct Pick {
        std::string_view die, arrow;
    };
    static constexpr Pick TWO[] = {{"Dice (2)", ARROW}, {"Dice (3)", ARROW_CLONE}};
    static constexpr Pick THREE[] = {{"Dice (4)", ARROW}, {"Dice (5)", ARROW_CLONE}, {"Dice (6)", ARROW_CLONE_2}};
    bool two = dialogueTurn == TURN_OF_TWO_DICE;
    std::span<const Pick> picks = two ? std::span<const Pick>(TWO) : std::span<const Pick>(THREE);
    // Fades the arrow of the clicked die alone. At turn 15 a click on Dice (5) fades the first
    // copy, and the arrows over the dice still to be picked stay.
    for (const Pick& pick : picks)
        if (pick.die == dice.Name())
            if (engine::CanvasGroup* g = GroupOf(world.Find(pick.arrow)))
                engine::Tweens::Fade(*g, 0, DICE_ARROW_FADE_SECONDS);
    std::vector<std::string> names;
    for (const Pick& pick : picks) names.emplace_back(pick.die);
    DiceController* controller = diceController.Get();
    // Asks for the whole set: until all the listed dice are picked, the method ends here and the
    // land stays closed.
    if (!controller || !controller->isDicesPickRight(names, static_cast<int>(names.size()))) return;
    // At turn 11 there is only one copy, and the second lookup finds nothing. Removing the copies
    // here keeps their names free for those of turn 15.
    for (std::string_view clone : {ARROW_CLONE, ARROW_CLONE_2})
        if (GameObject* o = world.FindIncludingInactive(clone)) world.Destroy(o);
    // The original arrow, faded with its die, is shown again at the land to attack: the first land
    // after two dice, the left middle one after three.
    MoveArrowToBlock(Land(two ? Role::FIRST_BLOCK : Role::LEFT_MIDDLE_BLOCK));
}
