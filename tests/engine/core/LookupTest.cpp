/*
 * Checks how objects, components and children are found in the engine's object tree, and how
 * parents and sibling order place them. The other fixtures derive from LookupTest, whose SetUp
 * resets the engine, so a test builds its own small tree with Make and compares the results with
 * the pointers it kept. Name lookups are also held against Walked, a plain walk of the tree, after
 * single scripted changes and during a long pseudo-random run. Missed lookups are judged by the
 * captured log lines, and placements by positions compared within a small tolerance.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/services/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

class LookupTest : public ::testing::Test {
protected:
    // The world is shared through World::Get(), so objects left by an earlier test would turn up
    // in lookups and in exact comparisons such as the one of Roots().
    void SetUp() override { Engine::Reset(); }
    static World& world() { return World::Get(); }
    GameObject* Make(const char* name, GameObject* parent = nullptr) { return world().CreateObject(name, parent); }
    // The objects of that name a walk of the whole tree finds, in its order: what the lookups should give.
    static std::vector<GameObject*> Walked(std::string_view name, bool includeInactive) {
        std::vector<GameObject*> out;
        world().ForEachInTreeOrder([&](GameObject* o) {
            // Objects waiting to be destroyed are left out even when inactive ones are wanted.
            // ActiveInHierarchy, not the object's own flag, decides the rest, so an active child
            // of a hidden parent is dropped too.
            if (o->name == name && !o->IsDestroyPending() && (includeInactive || o->ActiveInHierarchy()))
                out.push_back(o);
        });
        return out;
    }
};

TEST_F(LookupTest, FindSeesActiveObjectsOnlyAndFindIncludingInactiveSeesAll) {
    GameObject* panel = Make("Panel");
    GameObject* button = Make("Button", panel);
    GameObject* hidden = Make("Hidden");
    hidden->SetActive(false);
    GameObject* underHidden = Make("Under Hidden", hidden);

    EXPECT_EQ(world().Find("Button"), button);
    EXPECT_EQ(world().Find("Hidden"), nullptr);
    EXPECT_EQ(world().Find("Under Hidden"), nullptr);  // active itself, but its parent is not
    EXPECT_EQ(world().FindIncludingInactive("Hidden"), hidden);
    EXPECT_EQ(world().FindIncludingInactive("Under Hidden"), underHidden);
    EXPECT_EQ(world().Find("Nothing"), nullptr);

    // Names are exact.
    EXPECT_EQ(world().Find("button"), nullptr);
    // A prefix of an existing name, so a lookup that compared only the beginning would fail here.
    EXPECT_EQ(world().Find("Butto"), nullptr);

    // An active namesake further down the tree is found past an inactive one.
    GameObject* second = Make("Hidden");
    EXPECT_EQ(world().Find("Hidden"), second);
}

TEST_F(LookupTest, FindAllByNameGoesInTreeOrderNotCreationOrder) {
    GameObject* r1 = Make("Root 1");
    GameObject* r2 = Make("Root 2");
    // The inner call runs first and makes Middle the first child of Root 1. This X therefore comes
    // before the one made next, although it lies a level deeper: the order is depth first.
    GameObject* deep = Make("X", Make("Middle", r1));  // created first
    GameObject* top = Make("X", r1);
    GameObject* inR2 = Make("X", r2);
    GameObject* hiddenParent = Make("Hidden", r2);
    hiddenParent->SetActive(false);
    // Active itself and left out only because of its parent, so it appears only in the list that
    // includes inactive objects.
    GameObject* hidden = Make("X", hiddenParent);

    EXPECT_THAT(world().FindAllByName("X", false), ElementsAre(deep, top, inR2));
    EXPECT_THAT(world().FindAllByName("X", true), ElementsAre(deep, top, inR2, hidden));

    // Root 1 now holds its X ahead of Middle, so the walk meets top before it goes down to deep.
    top->transform.SetAsFirstSibling();  // tree order follows sibling order
    EXPECT_THAT(world().FindAllByName("X", false), ElementsAre(top, deep, inR2));
}

// The lookups by name follow every change of the tree: renames, destruction, copies, moves.
struct IndexTree {
    GameObject* canvas;
    GameObject* panel;
    GameObject* button; // Canvas/Panel/Button
    GameObject* popup;  // Canvas/Popup, inactive
    GameObject* board;
    GameObject* land; // Board/Land
};

struct IndexCase {
    const char* what;
    const char* name; // looked up after the change
    // Makes the change and gives what each lookup should find: the active one, including inactive
    // ones, and all of them in tree order.
    std::function<void(IndexTree&, GameObject*& active, GameObject*& any, std::vector<GameObject*>& all)> change;
};

// GoogleTest finds this overload by argument type and uses it to show the parameter in its
// messages, where it would otherwise print the bytes of the struct.
void PrintTo(const IndexCase& c, std::ostream* out) { *out << c.what; }

class NameIndexTest : public LookupTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(NameIndexTest, LookupsFollowTheChange) {
    // Every case starts from this tree, whose walk gives Canvas, Panel, Button, Popup, Board,
    // Land. The orders expected in the cases follow from it.
    IndexTree t;
    t.canvas = Make("Canvas");
    t.panel = Make("Panel", t.canvas);
    t.button = Make("Button", t.panel);
    t.popup = Make("Popup", t.canvas);
    t.popup->SetActive(false);
    t.board = Make("Board");
    t.land = Make("Land", t.board);

    // The starting values mean "not found": a case that leaves them alone expects both single
    // lookups to give null and the list to be empty.
    GameObject* active = nullptr;
    GameObject* any = nullptr;
    std::vector<GameObject*> all;
    // The case changes the tree and fills in the expectations in one call, since some expected
    // objects only come into being during the change.
    GetParam().change(t, active, any, all);
    const char* name = GetParam().name;
    EXPECT_EQ(world().Find(name), active);
    EXPECT_EQ(world().FindIncludingInactive(name), any);
    EXPECT_EQ(world().FindAllByName(name, true), all);
    // Seen by a walk of the tree, the same objects.
    EXPECT_EQ(Walked(name, true), all);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, NameIndexTest,
    ::testing::Values(IndexCase{"renamed: found by its new name", "Start Button",
                                [](IndexTree& t, GameObject*& active, GameObject*& any, std::vector<GameObject*>& all) {
                                    t.button->SetName("Start Button");
                                    active = any = t.button;
                                    all = {t.button};
                                }},
                      IndexCase{"renamed: no longer found by its old name", "Button",
                                [](IndexTree& t, GameObject*&, GameObject*&, std::vector<GameObject*>&) {
                                    t.button->SetName("Start Button");
                                }},
                      IndexCase{"renamed after a namesake earlier in the tree", "Button",
                                [](IndexTree& t, GameObject*& active, GameObject*& any, std::vector<GameObject*>& all) {
                                    // Land sits under the second root, so it comes after the
                                    // original Button and must not replace it as the first match.
                                    t.land->SetName("Button");
                                    active = any = t.button;
                                    all = {t.button, t.land};
                                }},
                      IndexCase{"renamed ahead of a namesake later in the tree", "Land",
                                [](IndexTree& t, GameObject*& active, GameObject*& any, std::vector<GameObject*>& all) {
                                    // The button gets this name later than the land did but stands
                                    // earlier in the tree. Listing namesakes in the order they
                                    // were named would give the wrong first match.
                                    t.button->SetName("Land");
                                    active = any = t.button;
                                    all = {t.button, t.land};
                                }},
                      IndexCase{"renamed back", "Button",
                                [](IndexTree& t, GameObject*& active, GameObject*& any, std::vector<GameObject*>& all) {
                                    t.button->SetName("Start Button");
                                    t.button->SetName("Button");
                                    // Sets the name the object already has, which must not list it
                                    // twice.
                                    t.button->SetName("Button");
                                    active = any = t.button;
                                    all = {t.button};
                                }},
                      IndexCase{"destroyed: gone at once, before the end of the frame", "Button",
                                [](IndexTree& t, GameObject*&, GameObject*&, std::vector<GameObject*>&) {
                                    // ApplyDestroys is not called, so the object is only marked
                                    // for destruction, yet the lookups must already pass over it.
                                    World::Get().Destroy(t.button);
                                }},
                      IndexCase{"destroyed with its parent: gone for good", "Button",
                                [](IndexTree& t, GameObject*&, GameObject*&, std::vector<GameObject*>&) {
                                    // Only the parent is named here; the button has to leave the
                                    // lookups along with it.
                                    World::Get().Destroy(t.panel);
                                    World::Get().ApplyDestroys();
                                }},
                      IndexCase{"destroyed: its namesake found instead", "Button",
                                [](IndexTree& t, GameObject*& active, GameObject*& any, std::vector<GameObject*>& all) {
                                    GameObject* other = World::Get().CreateObject("Button", t.board);
                                    World::Get().Destroy(t.button);
                                    World::Get().ApplyDestroys();
                                    active = any = other;
                                    all = {other};
                                }},
                      IndexCase{"created inside an inactive parent", "Toast",
                                [](IndexTree& t, GameObject*& active, GameObject*& any, std::vector<GameObject*>& all) {
                                    GameObject* toast = World::Get().CreateObject("Toast", t.popup);
                                    // The active result stays null: Toast is not hidden itself,
                                    // but Popup above it is.
                                    any = toast;
                                    all = {toast};
                                }},
                      IndexCase{"created inside an inactive parent, then shown", "Toast",
                                [](IndexTree& t, GameObject*& active, GameObject*& any, std::vector<GameObject*>& all) {
                                    GameObject* toast = World::Get().CreateObject("Toast", t.popup);
                                    // Only the parent changes. The answer for Toast must follow
                                    // although Toast itself is not touched after its creation.
                                    t.popup->SetActive(true);
                                    active = any = toast;
                                    all = {toast};
                                }},
                      IndexCase{"hidden, with an active namesake after it", "Button",
                                [](IndexTree& t, GameObject*& active, GameObject*& any, std::vector<GameObject*>& all) {
                                    GameObject* other = World::Get().CreateObject("Button", t.board);
                                    // Hides the button through its parent. Find has to go on to
                                    // the namesake under Board, while the lookup that includes
                                    // inactive objects still stops at the first in tree order.
                                    t.panel->SetActive(false);
                                    active = other;
                                    any = t.button;
                                    all = {t.button, other};
                                }},
                      IndexCase{"a clone: found by its own name", "Panel(Clone)",
                                [](IndexTree& t, GameObject*& active, GameObject*& any, std::vector<GameObject*>& all) {
                                    // The copy goes under Board and takes the original's name with
                                    // "(Clone)" added, which is the name looked up in this case.
                                    GameObject* copy = World::Get().Instantiate(t.panel, &t.board->transform);
                                    active = any = copy;
                                    all = {copy};
                                }},
                      IndexCase{"a clone: its children keep their names, after the original's", "Button",
                                [](IndexTree& t, GameObject*& active, GameObject*& any, std::vector<GameObject*>& all) {
                                    GameObject* copy = World::Get().Instantiate(t.panel, &t.board->transform);
                                    // Panel has a single child, so child 0 of the copy is the
                                    // copied button. It lies under Board, the later root, and so
                                    // follows the original.
                                    GameObject* copiedButton = copy->transform.GetChild(0)->gameObject;
                                    active = any = t.button;
                                    all = {t.button, copiedButton};
                                }},
                      IndexCase{"a clone: its children found once the original is destroyed", "Button",
                                [](IndexTree& t, GameObject*& active, GameObject*& any, std::vector<GameObject*>& all) {
                                    GameObject* copy = World::Get().Instantiate(t.panel, &t.board->transform);
                                    GameObject* copiedButton = copy->transform.GetChild(0)->gameObject;
                                    // The original button is ruled out by the pending destruction
                                    // of its parent alone, as ApplyDestroys is not called.
                                    World::Get().Destroy(t.panel);
                                    active = any = copiedButton;
                                    all = {copiedButton};
                                }},
                      IndexCase{"a clone destroyed: its children go with it", "Button",
                                [](IndexTree& t, GameObject*& active, GameObject*& any, std::vector<GameObject*>& all) {
                                    GameObject* copy = World::Get().Instantiate(t.panel, &t.board->transform);
                                    // The copied button has to go with its parent, leaving the
                                    // original as the only match.
                                    World::Get().Destroy(copy);
                                    World::Get().ApplyDestroys();
                                    active = any = t.button;
                                    all = {t.button};
                                }},
                      IndexCase{"moved ahead of its namesake", "Land",
                                [](IndexTree& t, GameObject*& active, GameObject*& any, std::vector<GameObject*>& all) {
                                    GameObject* other = World::Get().CreateObject("Land", t.board);
                                    // The object starts behind its namesake under Board. Panel
                                    // belongs to the first root, so the move alone reverses their
                                    // order.
                                    other->transform.SetParent(&t.panel->transform);
                                    active = any = other;
                                    all = {other, t.land};
                                }},
                      IndexCase{"a root moved under another root", "Board",
                                [](IndexTree& t, GameObject*& active, GameObject*& any, std::vector<GameObject*>& all) {
                                    GameObject* other = World::Get().CreateObject("Board", t.popup);
                                    t.board->transform.SetParent(&t.canvas->transform);
                                    // Needed for the expected order: among the children of Canvas,
                                    // Board has to stand before Popup, which holds the other
                                    // object of that name.
                                    t.board->transform.SetAsFirstSibling();
                                    active = any = t.board;
                                    all = {t.board, other};
                                }}),
    [](const auto& info) {
        std::string name;
        // GoogleTest accepts only letters, digits and underscores in these names, and they must
        // differ within the suite. "renamed back" becomes "renamed_back". The cast is there
        // because std::isalnum is undefined for negative char values.
        for (const char* ch = info.param.what; *ch; ++ch)
            name += std::isalnum(static_cast<unsigned char>(*ch)) ? *ch : '_';
        return name;
    });

// Many changes at random: the index answers as a walk of the whole tree would.
TEST_F(LookupTest, IndexOfNamesAgreesWithAWalkOfTheTree) {
    // Few names for many objects, so namesakes are frequent. "Image(Clone)" is also the name a
    // copy of an "Image" gets, so created and copied objects can share it.
    const char* names[] = {"Image", "Block(Clone)", "Number Text", "Dice", "Image(Clone)"};
    // Holds the objects the steps may pick from and must never be empty, because its size is
    // passed to next as a divisor. Objects only marked for destruction stay in it until
    // ApplyDestroys, so later steps can still act on them.
    std::vector<GameObject*> live{Make("Canvas")};
    // The fixed seed lets the same build repeat the run, so the step shown in a failure message
    // can be reached again.
    uint32_t seed = 12345;
    auto next = [&](size_t below) {
        // A linear congruential step that relies on unsigned wrap-around. The lowest bits of such
        // a generator repeat after short periods, so the result is taken from the bits above the
        // lowest eight; next(8) gives 0 to 7.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<size_t>(seed >> 8) % below;
    };
    for (int step = 0; step < 400; ++step) {
        GameObject* o = live[next(live.size())];
        // Of the eight draws two create an object, five make one other kind of change each, and
        // the last may destroy.
        switch (next(8)) {
            case 0:
            case 1:
                // One draw in four gives zero and creates a root; the others put the new object
                // under o.
                live.push_back(Make(names[next(5)], next(4) ? o : nullptr));
                break;
            case 2:
                o->SetName(names[next(5)]);
                break;
            case 3:
                o->SetActive(!o->ActiveSelf());
                break;
            case 4:
                // The new parent is drawn freely and may be a child of o. SetParent refuses that
                // move, as SetParentKeepsWorldPlacementUnlessAskedNotTo checks.
                o->transform.SetParent(&live[next(live.size())]->transform);
                break;
            case 5:
                // The index runs from 0 to 3 whatever the number of siblings, so this also leans
                // on the clamping of indices that are too large.
                o->transform.SetSiblingIndex(static_cast<int>(next(4)));
                break;
            case 6: {
                GameObject* copy = world().Instantiate(o, o->transform.Parent());
                // The copy brings its children along, so the whole tree is searched for objects
                // not yet in the list instead of adding just the returned one.
                world().ForEachInTreeOrder([&](GameObject* g) {
                    if (std::find(live.begin(), live.end(), g) == live.end()) live.push_back(g);
                });
                (void)copy;
                break;
            }
            default:
                // Reached in one step of eight and carried out in a third of those, so creation
                // outweighs destruction and the tree tends to grow.
                if (live.size() > 2 && next(3) == 0) {
                    world().Destroy(o);
                    // In half of the cases the destruction stays pending, so the checks below also
                    // run on a tree that still has marked objects.
                    if (next(2)) {
                        world().ApplyDestroys();
                        // A destroyed object may have taken descendants with it, and their
                        // pointers must not be used again, so the list is rebuilt from what the
                        // tree still holds.
                        live.clear();
                        world().ForEachInTreeOrder([&](GameObject* g) { live.push_back(g); });
                        // Destroying the last root can empty the tree, and the next step needs
                        // something to pick from.
                        if (live.empty()) live.push_back(Make("Canvas"));
                    }
                }
        }
        // Runs after each step and for each name, not just the one touched, because a move or a
        // hidden parent can change the answers for a whole branch. ASSERT ends the run at the
        // first step that disagrees.
        for (const char* name : names) {
            for (bool includeInactive : {false, true}) {
                std::vector<GameObject*> expected = Walked(name, includeInactive);
                ASSERT_EQ(world().FindAllByName(name, includeInactive), expected) << "step " << step << " " << name;
                // A single lookup has to give the first entry of the matching list, or null if the
                // list is empty.
                GameObject* first = expected.empty() ? nullptr : expected.front();
                ASSERT_EQ(includeInactive ? world().FindIncludingInactive(name) : world().Find(name), first)
                    << "step " << step << " " << name;
            }
        }
    }
}

TEST_F(LookupTest, FindObjectOfTypeHonoursActiveFlagAndPendingDestroy) {
    GameObject* hidden = Make("Hidden");
    hidden->SetActive(false);
    Image* hiddenImage = hidden->AddComponent<Image>();
    EXPECT_EQ(world().FindObjectOfType<Image>(), nullptr);
    EXPECT_EQ(world().FindObjectOfType<Image>(true), hiddenImage);

    GameObject* shown = Make("Shown");
    Image* shownImage = shown->AddComponent<Image>();
    EXPECT_EQ(world().FindObjectOfType<Image>(), shownImage);
    EXPECT_THAT(world().FindObjectsOfType<Image>(true), ElementsAre(hiddenImage, shownImage));
    // No object carries a Text, so null here shows that the type is matched and not just the
    // presence of a component.
    EXPECT_EQ(world().FindObjectOfType<Text>(true), nullptr);

    world().Destroy(shown);
    EXPECT_EQ(world().FindObjectOfType<Image>(), nullptr);  // pending objects no longer count
    world().ApplyDestroys();
    EXPECT_THAT(world().FindObjectsOfType<Image>(true), ElementsAre(hiddenImage));
}

TEST_F(LookupTest, TransformFindLooksAtDirectChildrenAndFindDeepAtAllDescendants) {
    GameObject* land = Make("Land");
    GameObject* wrapper = Make("Background Image Wrapper", land);
    wrapper->SetActive(false);
    // Frame is made before the direct child of the same name. A search that goes down into Frame
    // first meets this one, while a search level by level would meet the other.
    GameObject* deepText = Make("Number Text", Make("Frame", land));
    GameObject* directText = Make("Number Text", land);

    EXPECT_EQ(land->transform.Find("Background Image Wrapper"), &wrapper->transform);  // inactive too
    EXPECT_EQ(land->transform.Find("Number Text"), &directText->transform);
    EXPECT_EQ(land->transform.Find("Frame")->Find("Number Text"), &deepText->transform);
    EXPECT_EQ(land->transform.Find("Nothing"), nullptr);
    EXPECT_EQ(land->transform.FindDeep("Number Text"), &deepText->transform);  // depth first, in order
    // Wrapper has no children. The namesakes elsewhere under Land must not be found, since the
    // search covers only what lies below the transform it is called on.
    EXPECT_EQ(wrapper->transform.FindDeep("Number Text"), nullptr);
}

// A lookup that misses tells the debug log once per name, till the engine is reset.
struct MissCase {
    // Also becomes part of the test's name unchanged, so it may hold only letters and digits.
    const char* name;
    // The transform lookups start from the land passed in; the world lookups ignore it and search
    // the whole tree.
    std::function<bool(GameObject* land)> lookUp; // true when it found the object
};

void PrintTo(const MissCase& c, std::ostream* out) { *out << c.name; }

class MissedNameTest : public LookupTest, public ::testing::WithParamInterface<MissCase> {
protected:
    // Gives the captured debug lines that contain the text, in the order they were logged.
    static std::vector<std::string> DebugLinesAbout(std::string_view name) {
        std::vector<std::string> out;
        for (const std::string& line : Log::Lines())
            if (line.starts_with("[DEBUG]") && line.find(name) != std::string::npos) out.push_back(line);
        return out;
    }
};

TEST_P(MissedNameTest, IsLoggedOnceAtDebugLevel) {
    auto build = [this] {
        // A land whose clickable picture was renamed.
        GameObject* land = Make("Block(Clone)");
        // Contains the name looked up but is not equal to it, so each lookup has to miss.
        Make("Background Image (old)", land);
        Make("Block Text", land);
        return land;
    };
    GameObject* land = build();
    // Drops whatever was logged during the building, because the line counts below are exact.
    Log::ClearCapture();
    EXPECT_FALSE(GetParam().lookUp(land));
    EXPECT_FALSE(GetParam().lookUp(land));
    // The quotes belong to the search text: with the closing quote right after the name, a line
    // about "Background Image (old)" would not match.
    auto lines = DebugLinesAbout("\"Background Image\"");
    ASSERT_EQ(lines.size(), 1u) << "once per name";
    EXPECT_NE(lines[0].find("lookup: no"), std::string::npos) << lines[0];

    EXPECT_NE(land->transform.Find("Block Text"), nullptr);
    EXPECT_NE(world().Find("Block Text"), nullptr);
    // Counts all captured lines, not just those about the missed name, so any output from the two
    // hits would show.
    EXPECT_EQ(Log::Lines().size(), 1u) << "a hit says nothing";

    Engine::Reset();
    // The reset clears the world, so the earlier pointer must not be used and the tree is built
    // again.
    land = build();
    EXPECT_FALSE(GetParam().lookUp(land));
    // Two lines, because the reset leaves the captured log alone: the one from before it and the
    // new one.
    EXPECT_EQ(DebugLinesAbout("\"Background Image\"").size(), 2u) << "a reset forgets the names";
}

INSTANTIATE_TEST_SUITE_P(
    Lookups, MissedNameTest,
    ::testing::Values(
        MissCase{"TransformFind", [](GameObject* land) { return land->transform.Find("Background Image") != nullptr; }},
        MissCase{"TransformFindDeep",
                 [](GameObject* land) { return land->transform.FindDeep("Background Image") != nullptr; }},
        MissCase{"WorldFind", [](GameObject*) { return World::Get().Find("Background Image") != nullptr; }},
        MissCase{"WorldFindIncludingInactive",
                 [](GameObject*) { return World::Get().FindIncludingInactive("Background Image") != nullptr; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LookupTest, AMissedNameIsLoggedOnceWhicheverLookupMissesIt) {
    GameObject* land = Make("Block(Clone)");
    Log::ClearCapture();
    EXPECT_EQ(land->transform.Find("Last Block Oval"), nullptr);
    EXPECT_EQ(world().FindIncludingInactive("Last Block Oval"), nullptr);
    // The line has the wording of the first lookup, which names the parent. The second miss,
    // through a different lookup, adds nothing because the name was already reported.
    EXPECT_EQ(Log::Lines(),
              (std::vector<std::string>{"[DEBUG] lookup: no child named \"Last Block Oval\" under \"Block(Clone)\""}));
}

// A tolerance is needed because turning by sine and cosine leaves small rounding errors, even at
// 90 degrees. EXPECT lets all three axes be reported.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

struct PlacementCase {
    const char* what;
    Vec3 parentPosition;
    float parentRotation;
    Vec3 parentScale;
    Vec3 childLocal;
    // Leaves out the grandparent's offset, which the test adds.
    Vec3 expectedWorld;
};

class WorldPositionTest : public LookupTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(WorldPositionTest, ChildWorldPositionFollowsItsParents) {
    const PlacementCase& c = GetParam();
    GameObject* grand = Make("Canvas");
    // A second level above the child, so a position worked out from the direct parent alone would
    // be off by this offset.
    grand->transform.localPosition = {100, 50, 0};
    GameObject* parent = Make("Board", grand);
    parent->transform.localPosition = c.parentPosition;
    parent->transform.localEulerAngles = {0, 0, c.parentRotation};
    parent->transform.localScale = c.parentScale;
    GameObject* child = Make("Land", parent);
    child->transform.localPosition = c.childLocal;

    // The grandparent is neither turned nor scaled, so its offset can simply be added.
    Vec3 expected = c.expectedWorld + Vec3(100, 50, 0);
    ExpectNear(child->transform.Position(), expected);
    // The expected point is the child's own origin, which is zero in its local space.
    ExpectNear(child->transform.InverseTransformPoint(expected), Vec3(0, 0, 0));

    // Setting the world position back gives the same local position.
    child->transform.SetPosition(expected);
    ExpectNear(child->transform.localPosition, c.childLocal);
    // The child has no turn or scale of its own, so its world values are those of its parent.
    EXPECT_NEAR(child->transform.WorldRotationZ(), c.parentRotation, 1e-4f);
    ExpectNear(child->transform.LossyScale(), c.parentScale);
}

// A local point is scaled, then turned, then moved. In "mirrored", (4, -2) is halved to (2, -1),
// turned by 180 degrees to (-2, 1) and moved by (5, 5) to (3, 6).
INSTANTIATE_TEST_SUITE_P(
    Placements, WorldPositionTest,
    ::testing::Values(PlacementCase{"moved", {10, 20, 0}, 0, {1, 1, 1}, {1, 2, 0}, {11, 22, 0}},
                      PlacementCase{"scaled", {10, 0, 0}, 0, {2, 3, 1}, {1, 2, 0}, {12, 6, 0}},
                      PlacementCase{"turned", {10, 0, 0}, 90, {1, 1, 1}, {1, 0, 0}, {10, 1, 0}},
                      PlacementCase{"scaled and turned", {0, 0, 0}, 90, {2, 2, 1}, {1, 0, 0}, {0, 2, 0}},
                      PlacementCase{"mirrored", {5, 5, 0}, 180, {0.5f, 0.5f, 1}, {4, -2, 0}, {3, 6, 0}}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST_F(LookupTest, SetParentKeepsWorldPlacementUnlessAskedNotTo) {
    GameObject* board = Make("Board");
    board->transform.localPosition = {100, 0, 0};
    board->transform.localEulerAngles = {0, 0, 90};
    board->transform.localScale = {2, 2, 1};
    GameObject* land = Make("Land");
    land->transform.localPosition = {30, 40, 0};
    land->transform.localScale = {4, 4, 1};

    // Keeping the world placement means new local values: (30, 40) less (100, 0) is (-70, 40),
    // turned back by 90 degrees (40, 70), and halved (20, 35).
    land->transform.SetParent(&board->transform);
    ExpectNear(land->transform.Position(), {30, 40, 0});
    ExpectNear(land->transform.LossyScale(), {4, 4, 1});
    EXPECT_NEAR(land->transform.WorldRotationZ(), 0, 1e-4f);
    EXPECT_EQ(land->transform.Parent(), &board->transform);
    EXPECT_EQ(world().Roots(), std::vector<GameObject*>{board});

    // A parent can't be put under its own child.
    board->transform.SetParent(&land->transform);
    // The refused move must leave both links as they were; otherwise the two would form a loop
    // without a root.
    EXPECT_EQ(board->transform.Parent(), nullptr);
    EXPECT_EQ(land->transform.Parent(), &board->transform);

    GameObject* other = Make("Other");
    other->transform.localPosition = {1, 1, 0};
    Vec3 local = land->transform.localPosition;
    // With false the local values are kept, so the object moves in the world: local (20, 35) under
    // a parent at (1, 1) gives (21, 36).
    land->transform.SetParent(&other->transform, false);
    ExpectNear(land->transform.localPosition, local);
    ExpectNear(land->transform.Position(), local + Vec3(1, 1, 0));
    EXPECT_EQ(board->transform.ChildCount(), 0);

    // Without a parent the object becomes a root, the last one, and by default stays where it was
    // in the world.
    land->transform.SetParent(nullptr);
    EXPECT_EQ(land->transform.Parent(), nullptr);
    ExpectNear(land->transform.Position(), local + Vec3(1, 1, 0));
    EXPECT_EQ(world().Roots().back(), land);
}

TEST_F(LookupTest, SiblingIndexMovesAChildWithinItsParent) {
    GameObject* p = Make("Shop");
    GameObject* a = Make("a", p);
    GameObject* b = Make("b", p);
    GameObject* c = Make("c", p);
    auto order = [&] {
        std::string s;
        // The names are single letters, so the joined string spells the order of the children.
        for (Transform* t : p->transform.Children()) s += t->gameObject->name;
        return s;
    };
    EXPECT_EQ(c->transform.GetSiblingIndex(), 2);

    a->transform.SetAsLastSibling();
    EXPECT_EQ(order(), "bca");
    a->transform.SetAsFirstSibling();
    EXPECT_EQ(order(), "abc");
    // The index is the place after the move: "abc" with c put at 1 gives "acb".
    c->transform.SetSiblingIndex(1);
    EXPECT_EQ(order(), "acb");
    EXPECT_EQ(b->transform.GetSiblingIndex(), 2);
    b->transform.SetSiblingIndex(-5);  // out of range: clamped
    EXPECT_EQ(order(), "bac");
    // Clamped to the last place, 2, so "bac" becomes "acb".
    b->transform.SetSiblingIndex(99);
    EXPECT_EQ(order(), "acb");
    EXPECT_EQ(p->transform.GetChild(0), &a->transform);
    // The three children have indices 0 to 2; one past the end gives null.
    EXPECT_EQ(p->transform.GetChild(3), nullptr);
}

}  // namespace
