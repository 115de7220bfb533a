// The tutorial stage: the stage with its 3 x 3 board and fixed dice, an intro screen, and over it the guide
// layer: a dim, the main dialogue box, the guide box with its character, the arrows, outlines, oval and toast.
#include <string>

#include "engine/richtext/RichText.h"
#include "engine/ui/Layout.h"
#include "scenes/AssetFiles.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "tutorial/ContinueMark.h"
#include "tutorial/DialogueScript.h"
#include "tutorial/NewTutorialController.h"
#include "tutorial/TutorialDialogueController.h"

using namespace scenekit;

namespace {

constexpr float W = LAYOUT_WIDTH;
constexpr float H = LAYOUT_HEIGHT;

// The layers of the guide, around the stage's layers that the script raises to 102.
constexpr int GUIDE_ORDER = 101;       // the dim, under what is raised
constexpr int GUIDE_ITEMS_ORDER = 102; // drawn after the raised layers, which come first in the scene
// This must stay above 102, or the guide's boxes and the raised stage layers could cover the pause
// button.
constexpr int TOP_BAR_ORDER = 103;     // the pause button stays bright and touchable over the dim
constexpr int INTRO_ORDER = 120;

// The guide box is laid out in units 1.45 times the screen's.
constexpr float GUIDE_BOX_SCALE = 1.45f;
// Where the guide box goes while it explains the right side: under the board, clear of its lands, the dice
// and the gauge, with the guide's hat well inside the screen.
constexpr Vec3 FIELD_AT = {388, 128, 0};
// The guide box's padding: the text clear of its border all round.
constexpr engine::Padding GUIDE_BOX_PADDING = {14, 14, 14, 22};

// Returns null when the stage has no object of that name, so callers test the result. The names
// are the only link to what BuildLevel makes: renaming an object there drops its layer here
// without an error.
GameObject* Find(const char* name) { return engine::World::Get().FindIncludingInactive(name); }

// A picture that fades through a group of its own, hidden until the script shows it.
GameObject* GuideMark(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 size) {
    // Marks start at their parent's origin, active but at alpha 0. The callers fetch the fade
    // group from the returned object, so it has to sit on the picture itself.
    engine::Image* image = Picture(parent, name, sprite, {0, 0, 0}, size);
    FadeGroup(image->gameObject, 0, false, false);
    return image->gameObject;
}

engine::RichText* RichLabel(GameObject* parent, const std::string& name, Vec3 at, Vec2 size, int fontSize) {
    GameObject* o = Node(parent, name, at, size);
    auto* text = o->AddComponent<engine::RichText>();
    text->fontSize = fontSize;
    text->color = INK;
    text->lineSpacing = 1.05f;
    return text;
}

// The text and lines are set before BindTextEvents, so the dialogue is complete when it is bound.
// The lines arrive as a copy, so moving them leaves the loaded script intact.
TutorialDialogueController* Dialogue(GameObject* box, engine::RichText* text, std::vector<std::string> lines) {
    auto* dialogue = box->AddComponent<TutorialDialogueController>();
    dialogue->textMesh = engine::RefOf(text);
    dialogue->lines = std::move(lines);
    dialogue->BindTextEvents();
    return dialogue;
}

// The blinking mark of a box that waits for a touch or the advance key.
void AddContinueMark(GameObject* parent, engine::Button* box, TutorialDialogueController* dialogue, Vec3 at,
                     Vec2 size, bool followBox) {
    engine::Image* picture = Picture(parent, "Continue Mark", "tutorialContinueMark", at, size);
    auto* mark = picture->gameObject->AddComponent<ContinueMark>();
    mark->dialogue = engine::RefOf(dialogue);
    mark->box = engine::RefOf(box);
    mark->followBox = followBox;
}

// The touch goes through a reference tested on each press, so a button that outlives its dialogue
// does nothing.
void AdvanceOnTouch(engine::Button* button, TutorialDialogueController* dialogue) {
    engine::Ref<TutorialDialogueController> ref = engine::RefOf(dialogue);
    button->AddListener([ref] {
        if (TutorialDialogueController* d = ref.Get()) d->OnAdvanceTouched();
    });
}

// The layers the script raises and lowers on the stage's own objects.
void AddStageLayers(NewTutorialController& script) {
    // Each layer is optional: if its object is not found, the script's reference stays empty and
    // the rest is still set up.
    if (GameObject* left = Find("Level Left Area")) script.leftArea = engine::RefOf(Layer(left, 5, false));
    if (GameObject* gage = Find("Attack Gage Panel"))
        script.rightArea.attackGage = engine::RefOf(Layer(gage, 6, false));
    if (GameObject* reroll = Find("Money Area")) {
        script.rightArea.resetDiceScreen = engine::RefOf(Layer(reroll, 5, false));
        script.rightArea.moneyArea = reroll->Handle();
    }
    // Everything below needs the right area. Without it the status layer, the field mark and the
    // three counter handles stay unset.
    GameObject* right = Find("Right Area");
    if (!right) return;
    // The three counters sort together as the status; raised, they show over the dim.
    GameObject* status = Node(right, "Status");
    script.rightArea.status = engine::RefOf(Layer(status, 5, true));
    for (const char* panel : {"Money Panel", "Attack Power Panel", "Turn Panel"})
        if (GameObject* o = Find(panel)) o->transform.SetParent(&status->transform, true);
    // The field is an empty node that only marks a place. SetPosition takes a screen position, so
    // the right area's own offset does not shift it.
    GameObject* field = Node(right, "Field");
    field->transform.SetPosition(FIELD_AT);
    script.rightArea.field = field->Handle();
    if (GameObject* money = Find("Money Panel Frame")) script.rightArea.moneyImage = money->Handle();
    if (GameObject* power = Find("Attack Power Text")) script.rightArea.attackPowerText = power->Handle();
    if (GameObject* icon = Find("Attack Power Panel Icon")) script.rightArea.attackPowerImage = icon->Handle();
}

void BuildIntro(NewTutorialController& script) {
    // At order 120 the intro covers the guide at 101 to 103, the pause bar included, so the player
    // starts here.
    GameObject* intro = ScreenCanvas("Intro Canvas", INTRO_ORDER);
    Picture(intro, "Intro Dim", "dim", {W / 2, H / 2, 0}, {W, H}, DIM, true);
    Picture(intro, "Intro Panel", "popupPanel", {W / 2, H / 2, 0}, {820, 500});
    Picture(intro, "Intro Guider Image", "guider1", {W / 2 - 270, H / 2 + 10, 0}, {200, 230});
    Label(intro, "Intro Title", "튜토리얼", {W / 2 + 90, H / 2 + 150, 0}, {480, 80}, 56, INK)->bold = true;
    engine::Text* words = Label(intro, "Intro Text", "주사위로 땅을 넓혀\n마왕성을 무찌르는 법을\n알려드리겠습니다.",
                                {W / 2 + 90, H / 2 + 20, 0}, {480, 160}, 32, INK);
    words->lineSpacing = 1.1f;
    // The start button hands control to the script through ActiveDialogue; the intro does not hide
    // itself here, so the script gets a handle to its canvas.
    engine::Ref<NewTutorialController> ref = engine::RefOf(&script);
    engine::Button* start = PressButton(intro, "Intro Start Button", "tutorialStartButton",
                                        {W / 2 + 90, H / 2 - 145, 0}, {320, 104}, [ref] {
                                            if (NewTutorialController* s = ref.Get()) s->ActiveDialogue();
                                        });
    Label(start->gameObject, "Intro Start Label", "시작하기", {12, 2, 0}, {240, 70}, 38, Color::White())->bold = true;
    script.introCanvas = intro->Handle();
}

void BuildGuideItems(GameObject* items, NewTutorialController& script, const DialogueScript& words) {
    GuideItems& g = script.guideItems;
    g.ovalCanvasGroup = GuideMark(items, "Oval", "tutorialOval", {176, 176})->GetRef<engine::CanvasGroup>();
    g.outlineCanvasGroup = GuideMark(items, "Outline", "tutorialOutline", {160, 160})->GetRef<engine::CanvasGroup>();
    g.outlineCircleCanvasGroup =
        GuideMark(items, "Outline Circle", "tutorialOutlineCircle", {160, 160})->GetRef<engine::CanvasGroup>();
    g.outlineRectCanvasGroup =
        GuideMark(items, "Outline Rect", "tutorialOutlineRect", {252, 94})->GetRef<engine::CanvasGroup>();
    GuideMark(items, "Outline Dice", "tutorialOutlineDice", {380, 44});
    GuideMark(items, "Outline Full Rect", "tutorialOutlineFullRect", {136, 136});
    GameObject* indicate = GuideMark(items, "Indicate Arrow", "tutorialIndicateArrow", {58, 46});
    // This arrow gets its place here; the other marks are left at the origin.
    indicate->transform.localPosition = {1340, 559, 0};
    g.indicateArrowCanvasGroup = indicate->GetRef<engine::CanvasGroup>();

    // The arrow's handle and its fade group are stored separately, so the script can move it and
    // fade it independently.
    GameObject* guideItem = Node(items, "Guide Item");
    GameObject* arrow = GuideMark(guideItem, "Mint Arrow", "mintArrow", {76, 76});
    g.arrowCanvasGroup = arrow->GetRef<engine::CanvasGroup>();
    g.arrowTransform = arrow->Handle();

    GameObject* toast = Node(items, "Toast", {W / 2, 62, 0}, {920, 78});
    // The group is on the toast's root, so background and text fade as one.
    g.toastCanvasGroup = engine::RefOf(FadeGroup(toast, 0, false, false));
    Picture(toast, "Toast Background", "tutorialToast", {0, 0, 0}, {920, 78});
    Label(toast, "Description", words.firstToast, {0, 0, 0}, {860, 60}, 30, Color::White());
}

void BuildMainBox(GameObject* items, NewTutorialController& script, const DialogueScript& words) {
    GameObject* container = Node(items, "Main Dialogue Container", {W / 2, 150, 0});
    engine::CanvasGroup* group = FadeGroup(container, 1, true, true);
    group->ignoreParentGroups = true; // the guide layer stops taking touches while the player acts
    engine::Button* box = PressButton(container, "Main Dialogue Box", "tutorialDialogueBox", {90, 0, 0}, {1240, 230});
    Picture(container, "Main Guider Image", "guider0", {-585, 30, 0}, {230, 265});
    engine::Image* plate = Picture(container, "Main Name Plate", "tutorialNamePlate", {-330, 118, 0}, {190, 56});
    Label(plate->gameObject, "Main Name", "참모", {0, 0, 0}, {170, 48}, 30, Color::White())->bold = true;
    engine::RichText* text = RichLabel(box->gameObject, "Main Rich Text", {20, -8, 0}, {1080, 150}, 36);
    TutorialDialogueController* dialogue = Dialogue(container, text, words.mainLines);
    AdvanceOnTouch(box, dialogue);
    AddContinueMark(box->gameObject, box, dialogue, {572, -69, 0}, {24, 16}, false);
    script.MainDialogueContainer = container->Handle();
}

void BuildGuideBox(GameObject* items, NewTutorialController& script, const DialogueScript& words) {
    GameObject* container = Node(items, "Sub Dialogue Container");
    container->transform.localScale = {GUIDE_BOX_SCALE, GUIDE_BOX_SCALE, 1};
    engine::CanvasGroup* group = FadeGroup(container, 1, true, true);
    group->ignoreParentGroups = true;
    script.guideBox.subDialogueContainerCanvasGroup = engine::RefOf(group);

    engine::Button* box = PressButton(container, "Sub Text Box", "tutorialGuideTextBox", {0, 0, 0}, {300, 80});
    auto* layout = box->gameObject->AddComponent<engine::LayoutGroup>();
    layout->padding = GUIDE_BOX_PADDING;
    auto* fitter = box->gameObject->AddComponent<engine::ContentSizeFitter>();
    fitter->verticalFit = engine::FitMode::PreferredSize;
    fitter->pivot = {0, 0.5f};
    engine::RichText* text = RichLabel(box->gameObject, "Sub Rich Text", {0, 0, 0}, {250, 60}, 16);
    auto* element = text->gameObject->AddComponent<engine::LayoutElement>();
    element->minWidth = 250;

    engine::Image* guider = Picture(container, "Sub Guider Image", "guider0", {-84.8f, 27.7f, 0}, {90, 104});
    script.guideBox.subGuiderImageCanvasGroup = engine::RefOf(FadeGroup(guider->gameObject, 1, false, false));
    script.guideBox.subGuiderImage = engine::RefOf(guider);
    script.guideBox.subRichTextLayoutElement = engine::RefOf(element);
    script.guideBox.subTextBoxVerticalLayoutGroup = engine::RefOf(layout);

    TutorialDialogueController* dialogue = Dialogue(container, text, words.guideLines);
    AdvanceOnTouch(box, dialogue);
    // beside the box in the container: the box lays out only its text
    AddContinueMark(container, box, dialogue, {0, 0, 0}, {12, 8}, true);
    script.SubDialogueContainer = container->Handle();
    script.subRichText = text->gameObject->Handle();
    script.subTextBox = box->gameObject->Handle();
    container->SetActive(false);
}

} // namespace

void BuildTutorial() {
    BuildLevel();
    DialogueScript words = DialogueScript::Load(AssetFile("tutorial/dialogue.txt"));

    GameObject* controller = Node(nullptr, "Tutorial Controller");
    auto* script = controller->AddComponent<NewTutorialController>();
    for (int i = 0; i < 5; ++i) script->guiderImages[size_t(i)] = "guider" + std::to_string(i);
    AddStageLayers(*script);
    if (GameObject* top = Find("Top Canvas"))
        if (auto* layer = top->GetComponent<engine::Canvas>()) {
            script->topBar = engine::RefOf(layer);
            script->topBarRestingOrder = layer->sortingOrder;
            layer->sortingOrder = TOP_BAR_ORDER;
        }

    GameObject* guide = ScreenCanvas("Tutorial Guide Canvas", GUIDE_ORDER);
    FadeGroup(guide);
    script->tutorialGuideCanvas = guide->Handle();
    GameObject* dim = Picture(guide, "Panel Setting", "dim", {W / 2, H / 2, 0}, {W, H}, DIM, true)->gameObject;
    script->pannelSetting = dim->Handle();
    GameObject* items = Node(guide, "Guide Layer Items");
    Layer(items, GUIDE_ITEMS_ORDER);
    BuildGuideItems(items, *script, words);
    BuildMainBox(items, *script, words);
    BuildGuideBox(items, *script, words);
    guide->SetActive(false);

    BuildIntro(*script);
}
