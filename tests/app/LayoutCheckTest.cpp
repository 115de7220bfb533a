// Every screen a player reaches, drawn at a phone's two sizes and a tablet's: no text runs into another
// text or out of its panel, every touchable thing lies inside the window and gets its own touches, and
// no picture meant to be seen whole is cut by the window's edge. A screenshot of each screen at each
// size goes to layout-shots/ (or $DICESIEGE_LAYOUT_SHOTS), to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

#include "app/render/SdlRect.h"
#include "app/script/ScriptRunner.h"
#include "app/window/HeadlessHost.h"
#include "core/Constants.h"
#include "core/LevelController.h"
#include "core/ResetDiceController.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Image.h"
#include "progress/StatisticsController.h"
#include "scenes/HouseAdOverlay.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "shops/NoDiceNoCoinController.h"

namespace {

using render::SceneRenderer;

struct Size {
    int width, height;
};
// The order matters: LayoutHost opens its hosts in this order, and Screenshot pairs SIZES[i] with
// hosts_[i] to name the file and the fault. A size added here is drawn, saved and checked with no
// other change.
constexpr Size SIZES[] = {{1792, 828}, {2340, 1080}, {2048, 1536}};

// Overlaps we mean. A pattern ('*' for any letters) matches an object's path ("Canvas/Panel/Title") at its
// end; the screen pattern matches the checkpoint's name.
struct Allowed {
    // Matched against the whole checkpoint name, unlike the two object patterns, which may match
    // just the tail of a path.
    const char* screen;
    const char* first;
    // An empty pattern stands for whatever the other object is, and also for a fault that has no
    // other object.
    const char* second;
    // Read by no code; it tells the maintainer why the pair may overlap.
    const char* reason;
};
const Allowed ALLOWED[] = {
    {"*", "Item Image 2 Count", "Item Image 2", "the pack's count is a badge on the picture's corner"},
    {"*", "Block Text", "Tooltip", "a land's tooltip opens over its neighbours"},
};

// Walks up the parents and puts each name in front, so the root comes first. Siblings of the same
// name give the same path, so an allowance written for one holds for the other.
std::string PathOf(const engine::GameObject* o) {
    std::string path = o->name;
    for (const engine::Transform* t = o->transform.Parent(); t; t = t->Parent())
        path = t->gameObject->name + "/" + path;
    return path;
}

// The pattern must account for the whole text, from its first letter to its last. Each call
// settles one pattern character and recurses on what is left of both.
bool Glob(std::string_view text, std::string_view pattern) {
    if (pattern.empty()) return text.empty();
    // Tries every length the star can swallow, from nothing to the whole rest, slashes included.
    // For "ab" against "*b", skip 0 leaves "ab" against "b" and fails, then skip 1 leaves "b"
    // against "b" and matches.
    if (pattern.front() == '*')
        for (size_t skip = 0; skip <= text.size(); ++skip)
            if (Glob(text.substr(skip), pattern.substr(1))) return true;
    return !text.empty() && text.front() == pattern.front() && Glob(text.substr(1), pattern.substr(1));
}

// A pattern without a star has to start at a name's beginning: "Tooltip" matches "Tooltip" and
// "Canvas/Tooltip", but not "Canvas/Big Tooltip", because the second try demands a slash before
// it.
bool EndsWith(const std::string& path, const std::string& pattern) {
    return Glob(path, pattern) || Glob(path, "*/" + pattern);
}

// Tries the pair both ways round, since the order in which a fault names its objects depends on
// the check and on the draw order. The second object may be null, as for a picture cut by the
// window; then just the first way, with an empty second pattern, can match.
bool Matches(const Allowed& allowed, const std::string& screen, const engine::GameObject* a,
             const engine::GameObject* b) {
    if (!Glob(screen, allowed.screen)) return false;
    std::string pa = PathOf(a), pb = b ? PathOf(b) : std::string();
    bool anySecond = !*allowed.second;
    if (EndsWith(pa, allowed.first) && (anySecond || (b && EndsWith(pb, allowed.second)))) return true;
    return b && EndsWith(pb, allowed.first) && (anySecond || EndsWith(pa, allowed.second));
}

bool IsAllowed(const std::string& screen, const engine::GameObject* a, const engine::GameObject* b) {
    return std::any_of(std::begin(ALLOWED), std::end(ALLOWED),
                       [&](const Allowed& allowed) { return Matches(allowed, screen, a, b); });
}

// Rectangles that lie apart come out with size zero rather than a negative one, which is what
// Empty looks for. Spans 0 to 10 and 20 to 30 give x0 = 20 and x1 = 10, so the width is max(0,
// -10) = 0; the corner then means nothing.
SDL_FRect Intersection(const SDL_FRect& a, const SDL_FRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Empty(const SDL_FRect& r) { return r.w <= 0 || r.h <= 0; }

// The slack widens the outer rectangle on all four sides, so with 1.5 the inner one may stick out
// by up to 1.5 on each.
bool Inside(const SDL_FRect& inner, const SDL_FRect& outer, float slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.w <= outer.x + outer.w + slack &&
           inner.y + inner.h <= outer.y + outer.h + slack;
}

bool Inside(const engine::ScreenRect& inner, const engine::ScreenRect& outer, float slack) {
    return Inside(SDL_FRect{inner.x, inner.y, inner.w, inner.h}, SDL_FRect{outer.x, outer.y, outer.w, outer.h}, slack);
}

// Strict comparisons: rectangles that merely share an edge do not cross.
bool Crosses(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The button or click handler a touch of the object reaches, as DrawList::Tap finds it.
const engine::GameObject* OwnerOf(const engine::GameObject* hit) {
    for (const engine::GameObject* o = hit; o;
         o = o->transform.Parent() ? o->transform.Parent()->gameObject : nullptr) {
        // A disabled button does not count by itself; the climb goes on to this object's click
        // handlers and then to its parents. Null at the end means that a touch here does nothing,
        // and the callers then skip the object as not touchable.
        if (auto* button = o->GetComponent<engine::Button>(); button && button->enabled) return o;
        for (auto& c : o->Components())
            if (dynamic_cast<engine::PointerClickHandler*>(c.get())) return o;
    }
    return nullptr;
}

// Panels whose art draws a dashed frame inside their edge (and a ribbon on top): what sits on them stays
// inside the frame and clear of the ribbon. In the picture's own units, y down.
struct PanelArt {
    const char* sprite;
    float width, height;
    SDL_FRect frame;  // the dashed line
    SDL_FRect ribbon; // empty: none
};
// Both frames leave 22 units at the left, top and right and 30 at the bottom: for the popup 22 +
// 556 + 22 = 600 and 22 + 348 + 30 = 400. The popup's ribbon runs from y 6 to 30, across the
// frame's top line. These numbers follow the pictures and must change with them.
const PanelArt PANEL_ARTS[] = {
    {"popupPanel", 600, 400, {22, 22, 556, 348}, {200, 6, 200, 24}},
    {"itemGuidePanel", 740, 254, {22, 22, 696, 202}, {}},
};
// How far a text keeps from a ribbon, and a text or a button from a button or a frame, in screen units.
constexpr float RIBBON_CLEARANCE = 14;
constexpr float CLEARANCE = 8;

// Null for a text and for a picture not in the table; callers then hold a text to the picture's
// whole box and look for no frame.
const PanelArt* ArtOf(const engine::DrawItem& item) {
    if (!item.image) return nullptr;
    for (const PanelArt& art : PANEL_ARTS)
        if (item.image->ShownSprite() == art.sprite) return &art;
    return nullptr;
}

// A part of a panel's art where the panel is drawn.
SDL_FRect InPanel(const PanelArt& art, const SDL_FRect& box, const SDL_FRect& part) {
    // Each axis has its own scale, as the picture is taken to be stretched evenly over its box. A
    // popupPanel drawn 1200 by 800 at (100, 50) has scale 2 both ways, so its frame {22, 22, 556,
    // 348} lands at {144, 94, 1112, 696}.
    float sx = box.w / art.width, sy = box.h / art.height;
    return {box.x + part.x * sx, box.y + part.y * sy, part.w * sx, part.h * sy};
}

// Between this and HIDING lies a middle range: a picture there is still checked against the
// window's edge, but it covers nothing beneath it, and a text crossing its edge is let be.
constexpr float VISIBLE = 0.05f; // alpha below which a thing is not seen
constexpr float HIDING = 0.5f;   // alpha of a picture above which what lies under it is not read

// Collects the faults of one checkpoint. Drawn is called once for each size, after that size's
// frame is drawn, and works on the renderer's placements; Touches is called once and works on the
// object tree through the DrawList. Both take a later index as drawn above an earlier one.
class LayoutCheck {
public:
    explicit LayoutCheck(std::string screen) : screen_(std::move(screen)) {}

    // The frame the renderer drew at one size: texts against texts, pictures and their panels, pictures
    // against the window's edge.
    void Drawn(const SceneRenderer& renderer, Size size) {
        std::string at = std::to_string(size.width) + "x" + std::to_string(size.height);
        // These are the placements of the frame last drawn, so the host must have drawn this
        // screen before Drawn is called. The indices i, j and k below all point into this list.
        std::vector<SceneRenderer::Placement> placed = renderer.Placements();
        const SDL_FRect window = render::ToSdl(renderer.View().Area());
        // a pixel of rounding either way is no fault
        const float slack = 1.5f;
        // One full side is enough: in an area 1792 wide a box of 1790.5 or more is a backdrop,
        // whatever its height. Backdrops may run over the window's edge, and texts may cross their
        // borders.
        auto backdrop = [&](const SDL_FRect& box) { return box.w >= window.w - slack || box.h >= window.h - slack; };
        for (size_t i = 0; i < placed.size(); ++i) {
            const auto& a = placed[i];
            // panels waiting off screen
            if (Empty(a.box) || a.item->alpha < VISIBLE || Empty(Intersection(a.box, window))) continue;
            // A picture wholly outside was skipped above, so what is left here shows in part and
            // is cut. Backdrops are let through because they are meant to reach past the edge.
            if (a.item->image && !Inside(a.box, window, slack) && !Empty(Intersection(a.box, window)) &&
                !backdrop(a.box))
                Fault(at, a.item->object, nullptr, "picture cut by the window's edge");
            if (a.item->touchTarget && OwnerOf(a.item->object)) {
                // a button on a framed panel (its middle on it) stays inside the frame
                float cx = a.box.x + a.box.w / 2, cy = a.box.y + a.box.h / 2;
                // Runs from the item just below down to 0; testing before decrementing keeps the
                // unsigned index from wrapping, also when i is 0. The break after the first framed
                // panel under the button's middle means that panels further down are not asked.
                for (size_t k = i; k-- > 0;) {
                    const PanelArt* art = ArtOf(*placed[k].item);
                    const SDL_FRect& on = placed[k].box;
                    if (!art || placed[k].item->alpha < HIDING || cx < on.x || cx > on.x + on.w || cy < on.y ||
                        cy > on.y + on.h)
                        continue;
                    SDL_FRect frame = InPanel(*art, placed[k].box, art->frame);
                    // The clearance is in layout units and the boxes are in the drawn frame's,
                    // hence the scale. At scale 1 a 600 by 400 popup at the origin leaves a button
                    // x from 30 to 570 and y from 30 to 362.
                    float clear = CLEARANCE * renderer.View().Scale();
                    if (!Inside(a.box, {frame.x + clear, frame.y + clear, frame.w - 2 * clear, frame.h - 2 * clear}, 0))
                        Fault(at, a.item->object, placed[k].item->object, "touchable sits on its panel's frame");
                    break;
                }
            }
            // From here on the item is a text, measured by the ink of its letters and not by its
            // box, which may be much larger; a text that drew nothing has nothing to cross.
            if (!(a.item->text || a.item->richText) || Empty(a.ink)) continue;
            // Starting after i looks at each pair once, and the text drawn first is named first in
            // the fault.
            for (size_t j = i + 1; j < placed.size(); ++j) {
                const auto& b = placed[j];
                if (!(b.item->text || b.item->richText) || Empty(b.ink) || b.item->alpha < VISIBLE) continue;
                SDL_FRect both = Intersection(a.ink, b.ink);
                // The crossing has to exceed the slack both ways, so a pixel of touching edges
                // passes. Texts parted by a covering picture pass too; without that, a popup's
                // words would clash with those of the screen beneath it.
                if (both.w <= slack || both.h <= slack || HiddenBetween(placed, i, j, both)) continue;
                Fault(at, a.item->object, b.item->object, "texts cross");
            }
            // The result is placed.size() when the text sits on nothing, and then neither the
            // frame nor the ribbon applies.
            size_t panel = PanelOf(placed, i, backdrop);
            if (panel < placed.size()) {
                const auto& on = placed[panel];
                const PanelArt* art = ArtOf(*on.item);
                // On a framed panel the text is held to the dashed line, on another picture to the
                // whole box.
                if (!Inside(a.ink, art ? InPanel(*art, on.box, art->frame) : on.box, slack))
                    Fault(at, a.item->object, on.item->object, "text runs out of its panel");
                if (art && !Empty(art->ribbon)) {
                    float clear = RIBBON_CLEARANCE * renderer.View().Scale();
                    SDL_FRect ribbon = InPanel(*art, on.box, art->ribbon);
                    // Growing the ribbon is the same as keeping the text away from it. At scale 1
                    // the popup's ribbon {200, 6, 200, 24} becomes {186, -8, 228, 52}, so a title
                    // under it may start at y 44 of the panel.
                    ribbon = {ribbon.x - clear, ribbon.y - clear, ribbon.w + 2 * clear, ribbon.h + 2 * clear};
                    if (!Empty(Intersection(a.ink, ribbon)))
                        Fault(at, a.item->object, on.item->object, "text touches its panel's ribbon");
                }
            }
            // the edges of the other pictures under it: a ribbon, a button beside it
            for (size_t k = 0; k < placed.size(); ++k) {
                const auto& b = placed[k];
                // The text's own panel was judged above. This loop covers the whole list, not just
                // what lies below, since a picture drawn over a text can cut it as well.
                if (k == panel || !b.item->image || Empty(b.box) || b.item->alpha < HIDING || backdrop(b.box)) continue;
                // a button keeps its distance from the texts beside it
                float clear = b.item->touchTarget && OwnerOf(b.item->object) ? CLEARANCE * renderer.View().Scale() : 0;
                SDL_FRect near{a.ink.x - clear, a.ink.y - clear, a.ink.w + 2 * clear, a.ink.h + 2 * clear};
                SDL_FRect both = Intersection(near, b.box);
                // A text wholly on the picture is fine, as the words on a button are; it is an
                // edge running through or too near the letters that counts. A picture among the
                // text's parents is excused, because a caption may stand beside the icon it
                // belongs to.
                if (both.w <= slack || both.h <= slack || Inside(a.ink, b.box, 0) ||
                    HiddenBetween(placed, std::min(k, i), std::max(k, i), both) ||
                    IsAncestor(b.item->object, a.item->object))
                    continue;
                Fault(at, a.item->object, b.item->object, "text crosses the edge of a picture");
            }
        }
    }

    // The touch targets of the tree as it stands (the same at every size: the screen is laid out once).
    // Where a picture drawn above a touchable hides it, the player does not see it there and does not
    // touch it; where it shows, the touch must reach it.
    void Touches() {
        // Touches works in the engine's screen units, not in the pixels of one of the three sizes,
        // which is why its faults say "every size".
        const engine::ScreenRect window{0, 0, float(engine::Screen::width), float(engine::Screen::height)};
        const std::vector<engine::DrawItem> items = engine::DrawList::Build();
        // Several of the nine probe points can meet the same other object; this keeps a pair to
        // one fault.
        std::set<std::pair<const engine::GameObject*, const engine::GameObject*>> seen;
        for (size_t i = 0; i < items.size(); ++i) {
            const engine::DrawItem& item = items[i];
            if (!item.touchTarget || item.rect.w <= 0 || item.rect.h <= 0) continue;
            const engine::GameObject* owner = OwnerOf(item.object);
            // Without an owner a touch does nothing, so nobody can take it away. Targets wholly
            // outside the window are waiting off screen.
            if (!owner || !Crosses(item.rect, window)) continue;
            if (!Inside(item.rect, window, 0.5f))
                Fault("every size", item.object, nullptr, "touchable runs out of the window");
            // Nine points at 20, 50 and 80 percent of each side, so neighbours that overlap by a
            // thin strip at the border are not reported. A target 200 wide is probed 40, 100 and
            // 160 from its left edge.
            for (float fy : {0.2f, 0.5f, 0.8f})
                for (float fx : {0.2f, 0.5f, 0.8f}) {
                    engine::Vec2 p{item.rect.x + item.rect.w * fx, item.rect.y + item.rect.h * fy};
                    if (!window.Contains(p) || HiddenAbove(items, i, p)) continue;
                    engine::GameObject* hit = engine::DrawList::Hit(p);
                    // A hit on another object is still right when both lead to the same owner,
                    // such as a label lying on its button. A point where nothing is hit is passed
                    // over.
                    if (!hit || hit == item.object || OwnerOf(hit) == owner) continue;
                    if (seen.insert({item.object, hit}).second)
                        Fault("every size", item.object, hit, "touchable under another that takes its touches");
                }
        }
    }
    [[nodiscard]] const std::vector<std::string>& Faults() const { return faults_; }

private:
    // Whether a picture drawn between the two texts hides where they cross.
    static bool HiddenBetween(const std::vector<SceneRenderer::Placement>& placed, size_t i, size_t j, SDL_FRect both) {
        // Looks strictly between the two, so neither hides itself. One picture must cover the
        // whole crossing; two that cover half each do not count.
        for (size_t k = i + 1; k < j; ++k)
            if (placed[k].item->image && placed[k].item->alpha >= HIDING && Inside(both, placed[k].box, 0.5f))
                return true;
        return false;
    }
    // Asks about a single point, so a target half covered by a panel is still tested where it
    // shows. The target's own descendants do not hide it: an icon on a button is part of the
    // button.
    static bool HiddenAbove(const std::vector<engine::DrawItem>& items, size_t i, engine::Vec2 p) {
        for (size_t k = i + 1; k < items.size(); ++k)
            if (items[k].image && items[k].alpha >= HIDING && items[k].rect.Contains(p) &&
                !IsAncestor(items[i].object, items[k].object))
                return true;
        return false;
    }
    // Starts at the parent, so an object is not its own ancestor.
    static bool IsAncestor(const engine::GameObject* ancestor, const engine::GameObject* o) {
        for (const engine::Transform* t = o->transform.Parent(); t; t = t->Parent())
            if (t->gameObject == ancestor) return true;
        return false;
    }
    // The picture a text sits on: the nearest one up its parents (its button, card or panel), else the
    // topmost drawn under its middle that is not a backdrop. placed.size() when there is none.
    template <typename Backdrop>
    static size_t PanelOf(const std::vector<SceneRenderer::Placement>& placed, size_t text, Backdrop backdrop) {
        const engine::GameObject* object = placed[text].item->object;
        const SDL_FRect& ink = placed[text].ink;
        // The middle of the ink decides, so a text that runs over a panel's edge is still matched
        // to that panel and can be reported for it.
        float cx = ink.x + ink.w / 2, cy = ink.y + ink.h / 2;
        auto under = [&](const SDL_FRect& box) {
            return cx >= box.x && cx <= box.x + box.w && cy >= box.y && cy <= box.y + box.h;
        };
        // a caption beside its icon is the icon's child without lying on it
        for (const engine::Transform* t = object->transform.Parent(); t; t = t->Parent())
            for (size_t k = 0; k < text; ++k)
                if (placed[k].item->object == t->gameObject && placed[k].item->image && !Empty(placed[k].box) &&
                    placed[k].item->alpha >= VISIBLE && under(placed[k].box))
                    return k;
        // No parent lay under the text, so position decides: the search goes from just below the
        // text downwards, and the first match is the topmost. It asks more than the parent search
        // did, as a picture here must be opaque enough to hide things and must not be a backdrop.
        for (size_t k = text; k-- > 0;) {
            const auto& b = placed[k];
            if (b.item->image && b.item->alpha >= HIDING && !backdrop(b.box) && under(b.box)) return k;
        }
        return placed.size();
    }

    // Both checks report through here, so an entry in ALLOWED silences a pair for whichever rule
    // it breaks. The fixture test at the end compares parts of this line word for word; a change
    // of wording must be made there too.
    void Fault(const std::string& at, const engine::GameObject* a, const engine::GameObject* b,
               const std::string& what) {
        if (IsAllowed(screen_, a, b)) return;
        std::string line = screen_ + " at " + at + ": " + what + ": \"" + PathOf(a) + "\"";
        if (b) line += " and \"" + PathOf(b) + "\"";
        faults_.push_back(line);
    }

    std::string screen_;
    std::vector<std::string> faults_;
};

std::filesystem::path ShotFolder() {
    // An unset and an empty variable both give the default folder, which is relative to the
    // directory the test runs in.
    const char* chosen = std::getenv("DICESIEGE_LAYOUT_SHOTS");
    return chosen && *chosen ? std::filesystem::path(chosen) : std::filesystem::path("layout-shots");
}

// A script host drawing at the three sizes: a script's `screenshot NAME` is a checkpoint, where every
// size is drawn, saved and checked.
class LayoutHost : public script::ScriptHost {
public:
    // A host that could not be created stays in the list as null, which keeps the indices in step
    // with SIZES. Ok must therefore be asked before the first frame or screenshot, as those use
    // the pointers unchecked.
    LayoutHost() {
        for (Size size : SIZES) hosts_.push_back(window::HeadlessHost::Create(size.width, size.height));
        std::filesystem::create_directories(ShotFolder());
    }
    [[nodiscard]] bool Ok() const {
        return std::all_of(hosts_.begin(), hosts_.end(), [](const auto& h) { return h != nullptr; });
    }

    void AfterFrame() override {
        for (auto& host : hosts_) host->AfterFrame();
    }
    // For each size the screenshot comes first and Drawn then reads the scene it left. If a
    // screenshot fails the checkpoint is given up: neither its name nor the faults found so far
    // are kept, and the script gets the host's error.
    bool Screenshot(const std::string& screen, std::string& error) override {
        LayoutCheck check(screen);
        for (size_t i = 0; i < hosts_.size(); ++i) {
            Size size = SIZES[i];
            std::string file = (ShotFolder() / (screen + "-" + std::to_string(size.width) + "x" +
                                                std::to_string(size.height) + ".png"))
                                   .string();
            if (!hosts_[i]->Screenshot(file, error)) return false;
            check.Drawn(hosts_[i]->Scene(), size);
        }
        check.Touches();
        screens_.push_back(screen);
        faults_.insert(faults_.end(), check.Faults().begin(), check.Faults().end());
        return true;
    }

    [[nodiscard]] const std::vector<std::string>& Faults() const { return faults_; }
    [[nodiscard]] const std::vector<std::string>& Screens() const { return screens_; }

private:
    std::vector<std::unique_ptr<window::HeadlessHost>> hosts_;
    std::vector<std::string> faults_;
    std::vector<std::string> screens_;
};

// One walk through the game: scripts with checkpoints, and what a script cannot do in between.
class Walk {
public:
    explicit Walk(LayoutHost& host) : host_(host) {}
    // Each call makes a new runner, but the game and the host live on, so a later script continues
    // on the screen where the last one stopped. A script that stops is recorded as a failure
    // without ending the walk.
    void Script(const std::string& source) {
        std::ostringstream out, err;
        script::ScriptRunner runner(out, err, &host_);
        int status = runner.RunSource(source);
        if (status != 0) ADD_FAILURE() << "the walk's script stopped: " << out.str() << err.str();
    }
    void Check(const std::string& screen) { Script("screenshot " + screen + "\n"); }

private:
    LayoutHost& host_;
};

template <typename T>
T* Find() {
    return engine::World::Get().FindObjectOfType<T>(true);
}

// The castle taken with these results: lands taken, of them perfect, and the turns shown.
void WinWith(float cleared, float perfect, int turns) {
    // The numbers go in before the win is triggered. The turn count is written as the text on
    // show, suffix included, and is left alone if there is no such text. A failed ASSERT leaves
    // just this helper; the caller's walk goes on.
    StatisticsController* results = Find<StatisticsController>();
    ResetDiceController* dice = Find<ResetDiceController>();
    LevelController* level = Find<LevelController>();
    ASSERT_TRUE(results && dice && level);
    results->clearedBlockCount = cleared;
    results->ddackCount = perfect;
    if (engine::Text* turn = dice->turnText.Get())
        turn->text = std::to_string(turns) + std::string(Constants::TURN_SUFFIX);
    level->WinLastBlock();
}

// Stages 1 to 4 cleared, a stage of the second page with a land card, a held item of each kind.
const char* const PROGRESS = R"(pref set "Level 1" 1
pref set "LevelStar 1" 3
pref set "Level 2" 1
pref set "LevelStar 2" 2
pref set "Level 3" 1
pref set "LevelStar 3" 1
pref set "Level 4" 1
save set backgroundIndexByLevel8 0
)";

// A plain function pointer, so the lambdas in WALKS cannot capture anything. The name becomes part
// of the test's name and must be unique and made of letters, digits or underscores.
struct WalkCase {
    const char* name;
    void (*walk)(Walk&);
};

const WalkCase WALKS[] = {
    {"Menus",
     [](Walk& w) {
         w.Script(std::string(PROGRESS) + "scene Splash\nwait 1\nscreenshot first-screen\nwait 1.2\nframes 1\n");
         w.Check("home");
         // Each panel is closed again before the next one is opened, so a checkpoint shows a
         // single panel over the home screen.
         w.Script(
             "press \"Settings Button\"\nwait 0.5\nscreenshot home-settings\npress \"Settings Close Button\"\n"
             "wait 0.5\npress \"Credit Button\"\nwait 0.5\nscreenshot home-credits\npress \"Credit Panel Close "
             "Button\"\n"
             "press \"Help Button\"\nwait 0.5\nscreenshot home-help\npress \"Help Panel Close Button\"\n");
     }},
    {"Map",
     [](Walk& w) {
         w.Script(std::string(PROGRESS) +
                  "pref set HeartAmount 3\nsave set diamondAmount 130\nscene \"Map System\"\n"
                  "wait 1\n");
         w.Check("map");
         w.Script(
             "drag \"Map Scroll View\" 300 0 0.2\nwait 0.1\nscreenshot map-dragged\nwait 4\n"
             "press \"Level 5\"\nwait 0.5\nscreenshot start-screen\npress \"Start Close Button\"\nwait 0.5\n"
             "press \"Heart Shop Button\"\nwait 0.5\nscreenshot heart-shop\npress \"Large Heart Button\"\n"
             "wait 0.5\nscreenshot announcement-hearts\nwait 3\npress \"Large Heart Button\"\nwait 0.5\n"
             "screenshot no-diamond\npress \"No Diamond Close Button\"\npress \"Heart Shop Close Button\"\nwait 1\n"
             "press \"Settings Button\"\nwait 0.5\nscreenshot map-settings\npress \"Settings Close Button\"\n"
             "wait 0.5\n");
     }},
    {"NoHeart",
     [](Walk& w) {
         // the last heart spent on a stage while the recharge runs, as a player spends it: the panel counts down
         w.Script(std::string(PROGRESS) +
                  "clock 1767225600\npref set HeartAmount 1\npref set HeartTargetTimeStamp 1767225900\n"
                  "scene \"Map System\"\nwait 1\npress \"Level 5\"\npress \"Start Button\"\nwait 1\n"
                  "expect scene == Level\nscene \"Map System\"\nwait 1\npress \"Level 5\"\npress \"Start Button\"\n"
                  "wait 0.5\nexpect \"Heart Timer Text in No Heart Canvas\" text contains :\nscreenshot no-heart\n");
     }},
    {"Stage",
     [](Walk& w) {
         // The two items are set apart on purpose: with one GOLD_MINE held its button leads to the
         // armed checkpoint, while with no EXPLOSIVE_WAREHOUSE its button leads to the item shop.
         // The later taps name a fixed land, so the seed is set before the scene loads.
         w.Script(std::string(PROGRESS) +
                  "seed 2\nsave set GOLD_MINE 1\nsave set EXPLOSIVE_WAREHOUSE 0\n"
                  "pref set currentLevelNumber 8\nscene Level\nwait 1.3\n");
         w.Check("new-land-card");
         w.Script(
             "press \"New Land Close Button\"\nwait 0.5\nscreenshot stage\ntap land 7 1\nwait 0.3\n"
             "screenshot stage-tooltip\ntap land 7 1\nwait 0.3\npress \"Gold Mine Button\"\nwait 0.3\n"
             "screenshot item-armed\npress \"Item Guide Close Button\"\nwait 0.3\n"
             "press \"Explosive Warehouse Button\"\nwait 0.3\nscreenshot item-shop\n"
             "press \"Item Shop Close Button\"\nwait 0.3\npress \"Heart Shop Button\"\nwait 0.5\n"
             "screenshot stage-heart-shop\npress \"Heart Shop Close Button\"\nwait 0.5\npress \"Pause Button\"\nwait "
             "0.3\nscreenshot paused\n"
             "press \"Settings Button\"\nwait 0.3\nscreenshot paused-settings\n");
         NoDiceNoCoinController* noDice = Find<NoDiceNoCoinController>();
         // Inside a walk an ASSERT returns from the lambda, not from the test, so the checkpoints
         // reached so far are still reported.
         ASSERT_NE(noDice, nullptr);
         w.Script("press \"Settings Close Button\"\npress \"Resume Button\"\nwait 0.3\n");
         noDice->ShowScreen();
         // The screen was opened by a direct call, not by a script, so one frame is run before it
         // is captured.
         w.Script("frames 1\nscreenshot no-dice\n");
         // the house advert itself, as the window plays it
         ASSERT_TRUE(HouseAdOverlay::Play([](engine::Ads::Result) {}));
         w.Script("wait 1.5\nscreenshot house-advert\n");
         // The advert may already have gone by itself, hence the test for null before skipping it.
         if (HouseAdOverlay* advert = Find<HouseAdOverlay>()) advert->Skip();
         w.Script("wait 1\nads ready\npress \"Dice Ad Button\"\nad skip\nwait 0.5\nscreenshot advert-skipped\n");
     }},
    {"Results",
     [](Walk& w) {
         // One number changes from row to row: 40 turns with 3 of 9 perfect, then 12 turns with
         // the same 3, then 12 turns with all 9.
         const struct {
             const char* screen;
             float cleared, perfect;
             int turns;
         } results[] = {{"results-1-star", 9, 3, 40}, {"results-2-stars", 9, 3, 12}, {"results-3-stars", 9, 9, 12}};
         for (const auto& r : results) {
             // The stage is loaded afresh for each row, because the row before it ended on the
             // results screen, and its land card has to be closed first.
             w.Script(
                 "pref set currentLevelNumber 3\nsave set backgroundIndexByLevel3 0\nscene Level\nwait 1.3\n"
                 "press \"New Land Close Button\"\nwait 0.5\n");
             WinWith(r.cleared, r.perfect, r.turns);
             w.Script(std::string("wait 6\nscreenshot ") + r.screen + "\n");
         }
     }},
};

// The tutorial script of the end-to-end tests, with a checkpoint in each turn once its box is read out.
std::string TutorialWithCheckpoints() {
    // If the script cannot be opened the loop does not run and the result is empty; the tutorial
    // test then fails on its count of screens.
    std::ifstream file(std::filesystem::path(DICESIEGE_ASSET_DIR) / "../tests/e2e/tutorial.script");
    std::ostringstream out;
    std::string line, pending;
    const std::string turnStart = "expect log contains ", turnEnd = ":dialogueTurn";
    bool intro = false;
    while (std::getline(file, line)) {
        // The line itself is copied first, so an added screenshot always follows the step that
        // brought the screen up.
        out << line << '\n';
        if (!intro && line.rfind("expect \"Intro Canvas\" active == true", 0) == 0) {
            out << "screenshot tutorial-intro\n";
            intro = true;
        }
        // A prefix and a suffix test in one; the size must exceed both together, so something is
        // left between them to name the turn. "expect log contains 3:dialogueTurn" would give the
        // checkpoint "tutorial-turn-3".
        bool turn = line.rfind(turnStart, 0) == 0 && line.size() > turnStart.size() + turnEnd.size() &&
                    line.compare(line.size() - turnEnd.size(), turnEnd.size(), turnEnd) == 0;
        // The name is held back until the next line starting with "wait", so that the box has had
        // its time. A second turn before such a line replaces the name, and the first then gets no
        // checkpoint.
        if (turn)
            pending = "tutorial-turn-" + line.substr(turnStart.size(), line.size() - turnStart.size() - turnEnd.size());
        else if (!pending.empty() && line.rfind("wait", 0) == 0) {
            out << "screenshot " << pending << '\n';
            pending.clear();
        }
    }
    return out.str();
}

// Shared by the parameterised walks and the plain TEST_F tests; the latter have no parameter and
// must not call GetParam.
class LayoutCheckTest : public ::testing::TestWithParam<WalkCase> {
protected:
    void SetUp() override {
        engine::Services::InstallDefaults();
        engine::Engine::Reset();
        // A fixed seed makes a walk that sets none of its own repeatable.
        engine::Random::Seed(7);
        RegisterGameScenes();
        host = std::make_unique<LayoutHost>();
        ASSERT_TRUE(host->Ok());
    }
    void TearDown() override {
        host.reset();
        engine::Services::InstallDefaults();
    }
    // Gathers all faults into one failure, so a single run shows the whole list.
    void Report() {
        std::ostringstream all;
        for (const std::string& fault : host->Faults()) all << "\n  " << fault;
        EXPECT_TRUE(host->Faults().empty()) << host->Faults().size() << " layout faults:" << all.str();
    }
    std::unique_ptr<LayoutHost> host;
};

TEST_P(LayoutCheckTest, EveryScreenOfTheWalkKeepsItsTextsTouchesAndPicturesInPlace) {
    Walk walk(*host);
    GetParam().walk(walk);
    // Without this a walk that reached no checkpoint would pass, having nothing to report.
    EXPECT_FALSE(host->Screens().empty());
    Report();
}

INSTANTIATE_TEST_SUITE_P(Walks, LayoutCheckTest, ::testing::ValuesIn(WALKS),
                         [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

TEST_F(LayoutCheckTest, EveryTurnOfTheTutorialKeepsItsTextsTouchesAndPicturesInPlace) {
    std::ostringstream out, err;
    script::ScriptRunner runner(out, err, host.get());
    int status = runner.RunSource(TutorialWithCheckpoints());
    // Here just status 2 ends the test, whereas Walk::Script counts any status but 0 as a failure.
    ASSERT_NE(status, 2) << err.str();
    EXPECT_GE(host->Screens().size(), 10u);
    Report();
}


// The check itself, on small trees that each hold one fault, and on one it must let be.
TEST_F(LayoutCheckTest, NamesTheScreenTheSizeAndBothObjectsOfEachFault) {
    using namespace scenekit;
    constexpr float CX = LAYOUT_WIDTH / 2.0f, CY = LAYOUT_HEIGHT / 2.0f;
    const struct {
        const char* what;
        std::function<void(GameObject*)> build;
        // Looked for as a part of the joined faults, so it may leave out the screen and the size.
        const char* fault; // empty: none
    } cases[] = {
        {"two texts on one line",
         [](GameObject* c) {
             // The boxes are 300 wide with middles 120 apart, so they share a strip of 180 units.
             Label(c, "Left Words", "왼쪽 글자들", {CX - 60, CY, 0}, {300, 60}, 40, INK);
             Label(c, "Right Words", "오른쪽 글자들", {CX + 60, CY, 0}, {300, 60}, 40, INK);
         },
         "fixture at 1792x828: texts cross: \"Canvas/Left Words\" and \"Canvas/Right Words\""},
        {"a close button on the dashed frame",
         [](GameObject* c) {
             // The button's middle is 20 units above the panel's bottom edge, still on the panel,
             // but its lower half passes both the frame and the edge.
             Picture(c, "Panel", "popupPanel", {CX, CY, 0}, {600, 400});
             PressButton(c, "Close", "closeButton", {CX, CY - 180, 0}, {200, 60});
         },
         "touchable sits on its panel's frame: \"Canvas/Close\" and \"Canvas/Panel\""},
        {"a title in the ribbon",
         [](GameObject* c) {
             // 175 above the middle of a panel 400 high is 25 below its top, within the ribbon's 6
             // to 30.
             Picture(c, "Panel", "popupPanel", {CX, CY, 0}, {600, 400});
             Label(c, "Title", "제목", {CX, CY + 175, 0}, {300, 60}, 40, INK);
         },
         "text touches its panel's ribbon: \"Canvas/Title\" and \"Canvas/Panel\""},
        {"a button past the window's edge",
         [](GameObject* c) { PressButton(c, "Edge Button", "closeButton", {LAYOUT_WIDTH - 20.0f, CY, 0}, {200, 60}); },
         "fixture at every size: touchable runs out of the window: \"Canvas/Edge Button\""},
        {"a picture past the window's edge",
         [](GameObject* c) { Picture(c, "Cut Picture", "clearStar", {CX, 10, 0}, {100, 100}); },
         "picture cut by the window's edge: \"Canvas/Cut Picture\""},
        {"a clear touch target over half a button",
         [](GameObject* c) {
             PressButton(c, "Under", "closeButton", {CX, CY, 0}, {200, 60});
             // Its left edge is at CX, so the probe at 80 percent of "Under", CX + 60, falls on
             // it. It has to be clear: an opaque picture would count as hiding the button there,
             // and no fault would be raised.
             PressButton(c, "Over", "", {CX + 100, CY, 0}, {200, 60})->gameObject->GetComponent<engine::Image>()->color =
                 Color::Rgba(0, 0, 0, 0);
         },
         "touchable under another that takes its touches: \"Canvas/Under\" and \"Canvas/Over\""},
        {"a popup over the screen's buttons",
         [](GameObject* c) {
             // Lies from CX - 500 to CX - 300, left of the panel and under "Dim" alone. "Dim"
             // takes its touches, which is no fault as long as HiddenAbove finds it opaque enough
             // to hide the button.
             PressButton(c, "Behind", "closeButton", {CX - 400, CY, 0}, {200, 60});
             Picture(c, "Dim", "dim", {CX, CY, 0}, {float(LAYOUT_WIDTH), float(LAYOUT_HEIGHT)}, DIM, true);
             Picture(c, "Panel", "popupPanel", {CX, CY, 0}, {600, 400});
             Label(c, "Title", "제목", {CX, CY + PanelTitleY(400, 40), 0}, {300, 60}, 40, INK);
             PressButton(c, "Close", "closeButton", {CX, CY + PanelBottomButtonY(400, 60), 0}, {200, 60});
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears away the objects of the case before, which would otherwise be drawn and checked
        // along with this one.
        engine::Engine::Reset();
        c.build(ScreenCanvas("Canvas", 0));
        // A host of its own for each case starts with no faults. The screenshots of all cases
        // share the name "fixture", so each case overwrites the files of the last.
        LayoutHost fixture;
        ASSERT_TRUE(fixture.Ok());
        std::string error;
        ASSERT_TRUE(fixture.Screenshot("fixture", error)) << error;
        std::string all;
        for (const std::string& fault : fixture.Faults()) all += fault + "\n";
        // A case with no expected text demands that nothing at all is reported; the others
        // tolerate further faults beside the one they name.
        if (!*c.fault)
            EXPECT_EQ(all, "");
        else
            EXPECT_NE(all.find(c.fault), std::string::npos) << all;
    }
}

} // namespace
