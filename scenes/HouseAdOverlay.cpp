/*
 * Plays the game's own advert as an overlay built in code: three dice fly at a castle in a loop
 * while a countdown and a bar run. Play builds the panel and hands its parts to a HouseAdOverlay
 * component, whose Update advances the elapsed time and lets Animate pose everything from it. The
 * advert ends by running out, by a skip or by being destroyed from outside. Each path checks or
 * sets the reported flag, so the caller's callback gets a single result.
 */
#include "scenes/HouseAdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"

using namespace scenekit;

namespace {

constexpr float W = LAYOUT_WIDTH;
constexpr float H = LAYOUT_HEIGHT;
constexpr Vec3 FRAME_AT = {W / 2, H / 2 + 40, 0};
constexpr Vec2 FRAME_SIZE = {1120, 600};
// The frame is 600 high, so its bottom is at -300: the earth fills -300 to -190 and the hills
// stand on it from -190 to -100.
constexpr float GROUND = -190;        // the ground line, from the frame's centre
constexpr float THROW_SECONDS = 1.2f; // one die's flight
constexpr float THROW_GAP = 0.4f;     // between the dice
constexpr float DIE_SIZE = 96;
constexpr Vec3 THROW_FROM = {-440, GROUND + 40, 0};
constexpr Vec3 CASTLE_AT = {330, GROUND + 130, 0};
// The rise on top of the straight line from start to castle. With 160 a die's centre peaks about
// 58 above the frame's centre, while the tagline's lower edge is at 120; raising this or the
// castle eats into that gap.
constexpr float ARC_HEIGHT = 160; // under the tagline
// The hit's stamp bursts from the castle's roof, clear of the tagline above it.
constexpr float STAMP_ABOVE_CASTLE = 95;

const Color SKY = Color::Rgba(104, 168, 226);
const Color HILLS = Color::Rgba(96, 158, 84);
const Color EARTH = Color::Rgba(126, 94, 62);
const Color AD_INK = Color::Rgba(40, 28, 20);
const Color CHIP = Color::Rgba(20, 12, 8, 190);
const Color SKIP = Color::Rgba(250, 246, 238);
const Color BAR = Color::Rgba(255, 255, 255, 70);
const Color FILL = Color::Rgba(255, 205, 64);

float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

engine::Image* Rect(GameObject* parent, const std::string& name, Vec3 at, Vec2 size, Color color, bool touch = false) {
    return Picture(parent, name, "", at, size, color, touch);
}

} // namespace

// Returns false while another overlay exists; the callback is then dropped without being called,
// so the caller must act on the return value.
bool HouseAdOverlay::Play(engine::HouseAds::Ended ended) {
    engine::World& world = engine::World::Get();
    if (world.FindObjectOfType<HouseAdOverlay>(true)) return false;

    GameObject* root = ScreenCanvas(ROOT_NAME, SORTING_ORDER);
    world.DontDestroyOnLoad(root);
    // the game goes dark behind the advert and takes no touch while it plays
    Rect(root, "House Ad Dim", {W / 2, H / 2, 0}, {W, H}, Color(0, 0, 0, 0.88f), true);

    GameObject* frame = Node(root, "House Ad Frame", FRAME_AT, FRAME_SIZE);
    Rect(frame, "House Ad Sky", {0, 0, 0}, FRAME_SIZE, SKY);
    Rect(frame, "House Ad Hills", {0, GROUND + 45, 0}, {FRAME_SIZE.x, 90}, HILLS);
    Rect(frame, "House Ad Earth", {0, (GROUND - FRAME_SIZE.y / 2) / 2, 0}, {FRAME_SIZE.x, FRAME_SIZE.y / 2 + GROUND},
         EARTH);
    engine::Text* title = Label(frame, "House Ad Title", "주사위 공성전", {0, 220, 0}, {900, 90}, 64, Color::White());
    title->bold = true;
    engine::Text* line =
        Label(frame, "House Ad Tagline", "주사위를 모아 마왕성을 단번에!", {0, 150, 0}, {900, 60}, 36, AD_INK);
    engine::Image* castleImage = Picture(frame, "House Ad Castle", "lastBlockNormal", CASTLE_AT, {220, 220});
    GameObject* stampObject = Node(frame, "House Ad Stamp", CASTLE_AT + Vec3{0, STAMP_ABOVE_CASTLE, 0});
    Picture(stampObject, "House Ad Stamp Ddack", "captionDdack", {-70, 0, 0}, {160, 110});
    Picture(stampObject, "House Ad Stamp Dem", "captionDem", {70, 0, 0}, {160, 110});
    engine::Text* cta = Label(frame, "House Ad Call", "지금 바로 도전하세요!",
                              {-120, (GROUND - FRAME_SIZE.y / 2) / 2, 0}, {600, 70}, 44, Color::White());
    cta->bold = true;

    // Added before the dice are built because the loop stores their handles in it; the remaining
    // parts are bound at the end.
    auto* overlay = root->AddComponent<HouseAdOverlay>();
    for (int i = 0; i < 3; ++i) {
        std::string name = "House Ad Die " + std::to_string(i + 1);
        engine::Image* die = Picture(frame, name, "unclickedDiceImage", THROW_FROM, {DIE_SIZE, DIE_SIZE});
        engine::Text* number =
            Label(die->gameObject, name + " Number", "1", {0, 0, 0}, {DIE_SIZE, DIE_SIZE}, 44, AD_INK);
        number->bold = true;
        // Handles and refs are looked up on each use, so Animate can pass over a part that is gone
        // instead of touching a dead object.
        overlay->dice[i] = die->gameObject->Handle();
        overlay->diceNumbers[i] = engine::RefOf(number);
    }

    GameObject* chip = Node(frame, "House Ad Countdown Chip", {FRAME_SIZE.x / 2 - 150, FRAME_SIZE.y / 2 - 45, 0});
    Rect(chip, "House Ad Countdown Back", {0, 0, 0}, {260, 58}, CHIP);
    engine::Text* count = Label(chip, "House Ad Countdown", "", {0, 0, 0}, {250, 54}, 30, Color::White());

    float below = FRAME_AT.y - FRAME_SIZE.y / 2;
    // The bar is 760 wide and starts at the frame's left edge; the skip button ends at its right
    // edge, which leaves 60 between them. The fill lies on the same rectangle as the bar, so both
    // must be moved together.
    Rect(root, "House Ad Bar", {FRAME_AT.x - 180, below - 50, 0}, {FRAME_SIZE.x - 360, 14}, BAR);
    engine::Image* fill =
        Rect(root, "House Ad Bar Fill", {FRAME_AT.x - 180, below - 50, 0}, {FRAME_SIZE.x - 360, 14}, FILL);
    fill->fillAmount = 0;
    engine::Ref<HouseAdOverlay> self = engine::RefOf(overlay);
    engine::Button* skip = PressButton(root, "House Ad Skip Button", "",
                                       {FRAME_AT.x + FRAME_SIZE.x / 2 - 150, below - 50, 0}, {300, 70}, [self] {
                                           // The button holds a ref, not a raw pointer, so a press
                                           // that comes after the overlay is gone does nothing.
                                           if (HouseAdOverlay* o = self.Get()) o->Skip();
                                       });
    skip->gameObject->GetComponent<engine::Image>()->color = SKIP;
    Label(skip->gameObject, "House Ad Skip Label", "건너뛰기 (보상 없음)", {0, 0, 0}, {290, 60}, 26, AD_INK);

    overlay->ended = std::move(ended);
    overlay->countdown = engine::RefOf(count);
    overlay->progress = engine::RefOf(fill);
    overlay->castle = castleImage->gameObject->Handle();
    overlay->stamp = stampObject->Handle();
    overlay->tagline = line->gameObject->Handle();
    overlay->callToAction = cta->gameObject->Handle();
    // Poses the advert at time 0 so it doesn't first appear with an empty countdown and all dice
    // at the start. It must follow the bindings above, since Animate skips parts that are not set.
    overlay->Animate();
    return true;
}

void HouseAdOverlay::Update() {
    // A paused engine stops the advert's clock and its Escape key. After a result is reported
    // nothing more runs, even if the object still gets an update.
    if (reported || engine::Engine::IsPaused()) return;
    if (engine::Input::GetKeyDown("ESCAPE")) {
        Skip();
        return;
    }
    elapsed += engine::Time::deltaTime;
    Animate();
    // The countdown reaches zero at DURATION, but FINISHED is sent only CLOSE_AFTER later, leaving
    // the closing text on screen for that time.
    if (elapsed >= DURATION + CLOSE_AFTER) End(engine::Ads::Result::FINISHED);
}

void HouseAdOverlay::OnDestroy() {
    // Reached with reported still false only when something other than End destroyed the overlay;
    // the caller then hears FAILED instead of waiting for an answer that never comes.
    if (!reported) {
        reported = true;
        if (ended) ended(engine::Ads::Result::FAILED);
    }
}

void HouseAdOverlay::Skip() {
    if (!reported) End(engine::Ads::Result::SKIPPED);
}

void HouseAdOverlay::End(engine::Ads::Result result) {
    // Set before Destroy, so that OnDestroy finds it and doesn't send FAILED on top of this
    // result.
    reported = true;
    engine::World::Get().Destroy(gameObject);
    if (ended) ended(result);
}

// Everything follows the clock, so the advert looks the same at any frame rate.
void HouseAdOverlay::Animate() {
    float t = elapsed;
    if (engine::Text* text = countdown.Get()) {
        // Rounded up: with 2.3 s left it shows 3, and the reward text appears only once no time
        // remains.
        int left = int(std::ceil(DURATION - t));
        text->text = left > 0 ? "보상까지 " + std::to_string(left) + "초" : "보상 획득!";
    }
    if (engine::Image* bar = progress.Get()) bar->fillAmount = Clamp01(t / DURATION);
    // Grows from 0.85 to full size in the first half second.
    if (GameObject* o = tagline.Get()) o->transform.localScale = Vec3::One() * (0.85f + 0.15f * Clamp01(t * 2));

    // Three dice in turn fly an arc from the left onto the castle, spinning and rolling their numbers.
    float cycle = 3 * THROW_GAP + THROW_SECONDS;
    // Gathered over all three dice, since any one of them landing makes the castle flinch and the
    // stamp show.
    bool hit = false;
    for (int i = 0; i < 3; ++i) {
        GameObject* die = dice[i].Get();
        if (!die) continue;
        // The cycle is 2.4 s and each die starts 0.4 s after the one before. At t = 0 the three
        // get 0, 2.0 and 1.6, so only the first is flying and none counts as a hit. Adding the
        // cycle keeps the value from going negative, which fmod would pass on.
        float local = std::fmod(t + cycle - i * THROW_GAP, cycle);
        float u = Clamp01(local / THROW_SECONDS);
        Vec3 at = THROW_FROM + (CASTLE_AT - THROW_FROM) * u;
        // 4u(1 - u) is 0 at both ends and 1 halfway, so the die still starts and lands exactly on
        // the two points; at u = 0.5 it is 160 above the straight line.
        at.y += ARC_HEIGHT * 4 * u * (1 - u);
        die->transform.localPosition = at;
        // A turn and a half over the flight.
        die->transform.localEulerAngles.z = -540 * u;
        die->SetActive(local < THROW_SECONDS);
        // Changes eight times a second and stays within 1 to 6; the dice are two steps apart, so
        // they show 1, 3 and 5 at t = 0.
        if (engine::Text* number = diceNumbers[i].Get()) number->text = std::to_string(1 + (int(t * 8) + 2 * i) % 6);
        // Each landing holds for 0.3 s. In the first round that is 1.2 to 1.5, 1.6 to 1.9 and 2.0
        // to 2.3 s, and the 0.1 s gaps let the three hits read as separate. A window longer than
        // THROW_GAP would merge them.
        hit = hit || (local >= THROW_SECONDS && local < THROW_SECONDS + 0.3f);
    }
    if (GameObject* c = castle.Get()) c->transform.localScale = Vec3::One() * (hit ? 0.92f : 1.0f);
    if (GameObject* s = stamp.Get()) {
        s->SetActive(hit);
        s->transform.localScale = Vec3::One() * 1.1f;
    }
    if (GameObject* o = callToAction.Get()) {
        // Appears just after the third die's first hit has ended at 2.3 s, then swells and shrinks
        // by 6 % about once a second.
        o->SetActive(t >= 2.5f);
        o->transform.localScale = Vec3::One() * (1 + 0.06f * std::sin(t * 6));
    }
}
