#pragma once
// One dialogue box of the tutorial: shows its lines one after the other in its rich text, and counts the
// dialogue turns that drive the tutorial script. Every box shares the turn counter.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/richtext/RichText.h"

class NewTutorialController;

class TutorialDialogueController : public engine::Behaviour {
    ENGINE_COMPONENT(TutorialDialogueController)
public:
    engine::Ref<engine::RichText> textMesh;
    std::vector<std::string> lines; // entry i shows at the box's (i+1)-th advance
    int currentLine = 0;
    std::string advanceKey = "RETURN";
    engine::Ref<NewTutorialController> newTutorialController;

    static inline int dialogueTurn = 0;
    static inline bool isClickable = true; // whether the box can be advanced by the player
    static void ResetStatics();            // a fresh run

    // The box first shown: finds the script and shows its first line at once.
    void Start() override;
    // The advance key.
    void Update() override;

    void Apply();
    void CompletedUnreading();
    void CompletedDrawing() {}
    void InitTextLines();
    // Points the text's drawing-completed and unreading-completed events at this box.
    void BindTextEvents();
    // A touch of the box: the advance key going down, let go by itself once the page is read out.
    void OnAdvanceTouched();

    static constexpr const char* INTRO_LINE = "본격적으로 출발하기 전 <br>몇 가지를 알려드리겠습니다. <j>폐하.</j>";
    static constexpr const char* INTRO_LINE_WHITE =
        "<c=white>본격적으로 출발하기 전 <br>몇 가지를 알려드리겠습니다. <j>폐하.</j></c>";
    static constexpr const char* CASTLE_LINE =
        "요 녀석은 마왕성입니다. 차근차근 땅을 넓혀 <br> 나가 <w=seasick><c=fire>마왕성을 점령하는 것</c></w>이 "
        "목표입니다!";
    static constexpr const char* DICE_LINE = "이것은 이것은 “주사위“ 입니다. <br> 마구 눌러보세요!";

private:
    void AdvancePressed();
    bool touchHurried_ = false; // hurried by a touch, which has no key to let go
};
