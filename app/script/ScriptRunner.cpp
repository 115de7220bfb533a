/*
 * Runs a game script against the engine and reports how many of its checks held. The source is
 * parsed and each line validated before the first is executed, then the lines run in order,
 * stepping the engine where a command asks for game time. Two kinds of failure are kept apart: a
 * check that does not hold is counted and the run goes on, while an error recorded through Fail
 * ends it. Execute reads arguments without testing them again, so a command added or changed there
 * needs the matching rule in Validate.
 */
#include "app/script/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/services/Analytics.h"
#include "engine/services/FakeAds.h"
#include "engine/services/FakeClock.h"
#include "engine/services/FakeReachability.h"
#include "engine/services/FakeTimeCheck.h"
#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/Text.h"
#include "hint/HintController.h"

namespace script {

using engine::GameObject;

static std::string Bool(bool b) { return b ? "true" : "false"; }

// Colours are compared in bytes: 0.5 gives 127.5, rounded to 128, and a value past 1, such as 1.2,
// is held at 255.
static int ToByte(float v) { return std::clamp(static_cast<int>(std::lround(v * 255.0f)), 0, 255); }

static std::string FormatColor(engine::Color c) {
    return std::to_string(ToByte(c.r)) + "," + std::to_string(ToByte(c.g)) + "," + std::to_string(ToByte(c.b)) + "," +
           std::to_string(ToByte(c.a));
}

// Makes a list comparable as one text: the values a and b read "a|b". An empty list gives an empty
// text, which differs from the "missing" of an absent save.
static std::string JoinList(const std::vector<std::string>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += '|';
        out += values[i];
    }
    return out;
}

// Components are read from the object itself or its first descendant, in tree order, that has one.
template <class T>
static T* FindInTree(GameObject* object) {
    return object->GetComponentInChildren<T>(true);
}

ScriptRunner::ScriptRunner(std::ostream& out, std::ostream& err, ScriptHost* host)
    : out_(out), err_(err), host_(host) {}

// The whole file, or false with why it cannot be read.
static bool ReadScriptFile(const std::string& path, std::string& source, std::string& why) {
    std::error_code error;
    // a folder opens as a stream on some systems and then reads as empty
    if (std::filesystem::is_directory(path, error)) {
        why = "it is a folder";
        return false;
    }
    // Binary, so that the parser gets the bytes as they are in the file. An empty file is no error
    // and gives an empty source.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = std::filesystem::exists(path, error) ? "it cannot be opened" : "no such file";
        return false;
    }
    source.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        why = "reading it failed";
        return false;
    }
    return true;
}

// Returns what RunSource does, with 2 for a file that cannot be read. The summary line is printed
// in that case too, so output ends the same way on each path.
int ScriptRunner::RunFile(const std::string& path) {
    std::string source, why;
    if (!ReadScriptFile(path, source, why)) {
        err_ << "script: cannot read " << path << ": " << why << "\n";
        out_ << "script: 0 passed, 0 failed\n";
        return 2;
    }
    return RunSource(source);
}

// Returns 0 when all checks held, 1 when at least one failed, and 2 when the script could not be
// parsed, was refused or stopped midway. 2 wins over 1: a run that stops after a failed check
// still returns 2, with the counts reached so far in the summary.
int ScriptRunner::RunSource(const std::string& source) {
    std::vector<Line> lines;
    ParseError parseError;
    bool ok = ParseScript(source, lines, parseError);
    if (!ok) error_ = {parseError.line, parseError.reason};
    for (size_t i = 0; ok && i < lines.size(); ++i) ok = Validate(lines[i]);

    if (ok) {
        // the capture holds this run's lines from start-up on, so a script sees what opening the saves said
        for (const Line& line : lines) {
            if (!Execute(line)) {
                ok = false;
                break;
            }
            // Called also after a line whose check failed, but not after the line that stopped the
            // run.
            if (afterLine_) afterLine_(line);
        }
    }
    if (!ok) err_ << "line " << error_.line << ": " << error_.reason << "\n";
    out_ << "script: " << passed_ << " passed, " << failed_ << " failed\n";
    out_.flush();
    if (!ok) return 2;
    return failed_ ? 1 : 0;
}

// Returns false in all cases, so that a caller can record the reason and refuse in one statement.
// Nothing is printed or counted here: RunSource prints the reason, and a later call overwrites it.
bool ScriptRunner::Fail(const Line& line, std::string reason) {
    error_ = {line.number, std::move(reason)};
    return false;
}

static const std::string INT32_RANGE = "a 32-bit integer (-2147483648 to 2147483647)";

static bool IsContains(const std::string& op) { return op == "contains" || op == "!contains"; }

// A bad number is refused with what the command takes.
bool ScriptRunner::IntegerArgument(const Line& line, size_t i, long long lo, long long hi, const std::string& takes) {
    // The bounds matter beyond parsing: 5000000000 is a proper long long, yet it is refused for
    // "clock", which takes 32 bits.
    long long value;
    if (ParseIntIn(line.args[i], lo, hi, value)) return true;
    return Fail(line, "bad number \"" + line.args[i] + "\": " + takes);
}

// Arity and numbers are checked before anything runs, so a broken script changes nothing.
bool ScriptRunner::Validate(const Line& line) {
    // Checks only what can be known from the line itself. Whether an object, a scene or a property
    // exists depends on the state of the game when the line is reached, so that is left to
    // Execute. The line must have at least its command in args[0].
    const auto& a = line.args;
    const std::string& cmd = a[0];
    // n counts the command as well: "pref set KEY 5" is need(4). The message subtracts it again
    // and speaks of 3 arguments.
    auto need = [&](size_t n) {
        if (a.size() == n) return true;
        return Fail(line, "\"" + cmd + "\" takes " + std::to_string(n - 1) + " argument" + (n == 2 ? "" : "s"));
    };
    auto integer = [&](size_t i, long long lo, long long hi, const std::string& takes) {
        return IntegerArgument(line, i, lo, hi, takes);
    };
    auto int32 = [&](size_t i, const std::string& what) {
        return IntegerArgument(line, i, INT32_MIN, INT32_MAX, "\"" + what + "\" takes " + INT32_RANGE);
    };
    auto seconds = [&](size_t i) {
        // ParseNumber gives nothing for inf and nan, so those are refused here together with plain
        // words.
        std::optional<double> v = ParseNumber(a[i]);
        if (v && *v >= 0 && *v <= MAX_WAIT_SECONDS) return true;
        return Fail(line, "bad number \"" + a[i] + "\": \"wait\" takes 0 to " + FormatNumber(MAX_WAIT_SECONDS) +
                              " seconds (one hour of game time)");
    };
    // what a check compares with may be a text, but a number written there must be a finite one
    auto comparand = [&](size_t i) {
        if (KindOfNumber(a[i]) != NumberKind::NOT_FINITE) return true;
        return Fail(line, "bad number \"" + a[i] + "\": not a finite number");
    };
    auto oneOf = [&](size_t i, std::initializer_list<const char*> options) {
        for (const char* o : options)
            if (a[i] == o) return true;
        return Fail(line, "\"" + cmd + "\" does not know \"" + a[i] + "\"");
    };
    // Parses into a reference that is thrown away; what counts is that i moves past the object.
    // "land" takes up three arguments, "die" two and a name one, so what follows has no fixed
    // index.
    auto object = [&](size_t& i) {
        ObjectRef ref;
        return ParseObject(line, i, ref);
    };
    // The count is tested before the value in each of these pairs, because the second test reads
    // a[1], which may not be there.
    if (cmd == "seed")
        return need(2) && integer(1, 0, UINT32_MAX, "\"seed\" takes a whole number from 0 to 4294967295");
    if (cmd == "clock") return need(2) && int32(1, "clock");
    if (cmd == "net") return need(2) && oneOf(1, {"on", "off"});
    if (cmd == "timecheck") return need(2) && oneOf(1, {"yes", "no", "none"});
    if (cmd == "ads") return need(2) && oneOf(1, {"ready", "none"});
    if (cmd == "ad") return need(2) && oneOf(1, {"finish", "skip", "fail"});
    if (cmd == "pref" || cmd == "save") {
        if (a.size() < 2) return Fail(line, "\"" + cmd + "\" needs set or del");
        if (a[1] == "set") return need(4) && int32(3, cmd + " set");
        if (a[1] == "del") return need(3);
        return Fail(line, "\"" + cmd + "\" does not know \"" + a[1] + "\"");
    }
    if (cmd == "scene") return need(2);
    if (cmd == "wait") return need(2) && seconds(1);
    if (cmd == "frames")
        return need(2) && integer(1, 0, MAX_FRAMES,
                                  "\"frames\" takes a whole number from 0 to " + std::to_string(MAX_FRAMES) +
                                      " (one hour of game time)");
    if (cmd == "press" || cmd == "tap") {
        size_t i = 1;
        if (!object(i)) return false;
        return i == a.size() ? true : Fail(line, "too many arguments");
    }
    if (cmd == "drag") {
        size_t i = 1;
        if (!object(i)) return false;
        // Counted from behind the object: "drag land 2 3 10 0" has six arguments and i at 4,
        // leaving 2, while "drag Ball 10 0 0.5" has five and i at 2, leaving 3, the last being the
        // time.
        size_t rest = a.size() - i;
        if (rest != 2 && rest != 3) return Fail(line, "\"drag\" takes OBJ DX DY [SECONDS]");
        for (size_t k = i; k < i + 2; ++k) {
            std::optional<double> v = ParseNumber(a[k]);
            if (!v || std::abs(*v) > MAX_DRAG_PIXELS)
                return Fail(line, "bad number \"" + a[k] + "\": \"drag\" moves -" + FormatNumber(MAX_DRAG_PIXELS) +
                                      " to " + FormatNumber(MAX_DRAG_PIXELS) + " pixels");
        }
        if (rest == 3) {
            std::optional<double> v = ParseNumber(a[i + 2]);
            if (!v || *v < 0 || *v > MAX_DRAG_SECONDS)
                return Fail(line, "bad number \"" + a[i + 2] + "\": \"drag\" takes 0 to " +
                                      FormatNumber(MAX_DRAG_SECONDS) + " seconds");
        }
        return true;
    }
    if (cmd == "key") {
        if (a.size() != 3) return Fail(line, "\"key\" takes down or up and a key");
        return oneOf(1, {"down", "up"});
    }
    if (cmd == "pause" || cmd == "resume" || cmd == "quit") return need(1);
    if (cmd == "screenshot") return need(2);
    if (cmd == "dump") {
        if (a.size() == 1) return true;
        size_t i = 1;
        if (!object(i)) return false;
        return i == a.size() ? true : Fail(line, "too many arguments");
    }
    static const std::vector<std::string> OPS = {"==", "!=", "<", "<=", ">", ">=", "contains", "!contains"};
    if (cmd == "expect") {
        if (a.size() < 2) return Fail(line, "\"expect\" needs something to check");
        const std::string& what = a[1];
        // These words are tried before objects, so "expect" cannot start with an object whose
        // plain name is pref, save, scene, log or event.
        if (what == "pref" || what == "save") {
            if (a.size() != 5) return Fail(line, "\"expect " + what + "\" takes KEY OP VALUE");
            if (std::find(OPS.begin(), OPS.end(), a[3]) == OPS.end()) return Fail(line, "unknown comparison \"" + a[3] + "\"");
            // Containment is a test on texts, so "contains inf" is allowed where "== inf" is not.
            return IsContains(a[3]) || comparand(4);
        }
        if (what == "scene") {
            if (a.size() != 4 || (a[2] != "==" && a[2] != "!=")) return Fail(line, "\"expect scene\" takes == NAME");
            return true;
        }
        if (what == "log" || what == "event") {
            if (a.size() != 4 || (a[2] != "contains" && a[2] != "!contains"))
                return Fail(line, "\"expect " + what + "\" takes contains TEXT");
            return true;
        }
        size_t i = 1;
        if (!object(i)) return false;
        if (a.size() - i != 3) return Fail(line, "\"expect\" takes OBJ PROP OP VALUE");
        if (std::find(OPS.begin(), OPS.end(), a[i + 1]) == OPS.end())
            return Fail(line, "unknown comparison \"" + a[i + 1] + "\"");
        return IsContains(a[i + 1]) || comparand(i + 2);
    }
    if (cmd == "print") {
        // The count decides along with the word: "print scene" names the scene, while "print scene
        // text" falls through and reads the text of an object called scene. Execute repeats the
        // same conditions and has to stay in step with them.
        if (a.size() == 2 && (a[1] == "scene" || a[1] == "hint")) return true;
        if (a.size() == 3 && (a[1] == "pref" || a[1] == "save")) return true;
        size_t i = 1;
        if (a.size() < 3) return Fail(line, "\"print\" takes OBJ PROP, pref KEY, save KEY or scene");
        if (!object(i)) return false;
        return a.size() - i == 1 ? true : Fail(line, "\"print\" takes OBJ PROP");
    }
    return Fail(line, "unknown command \"" + cmd + "\"");
}

// Reads one object address starting at index and moves index behind it; on failure index stays
// where it was. tokens is what Resolve works from and text is how messages name the object.
// Validate calls this to check, Execute again to get the reference, and FindObject for an address
// from outside a script.
bool ScriptRunner::ParseObject(const Line& line, size_t& index, ObjectRef& ref) {
    const auto& a = line.args;
    if (index >= a.size()) return Fail(line, "missing object");
    auto int32 = [&](size_t i, const std::string& what) {
        return IntegerArgument(line, i, INT32_MIN, INT32_MAX, "\"" + what + "\" takes " + INT32_RANGE);
    };
    if (a[index] == "land") {
        if (index + 2 >= a.size()) return Fail(line, "\"land\" takes a column and a row");
        if (!int32(index + 1, "land") || !int32(index + 2, "land")) return false;
        ref.tokens = {a[index], a[index + 1], a[index + 2]};
        ref.text = "land " + a[index + 1] + " " + a[index + 2];
        index += 3;
        return true;
    }
    if (a[index] == "die") {
        if (index + 1 >= a.size()) return Fail(line, "\"die\" takes a number");
        if (!int32(index + 1, "die")) return false;
        ref.tokens = {a[index], a[index + 1]};
        ref.text = "die " + a[index + 1];
        index += 2;
        return true;
    }
    ref.tokens = {a[index]};
    ref.text = a[index];
    ++index;
    return true;
}

// Gathers the objects that the rest of a path leads to, depth being the next name to match. A name
// may be at any depth below the one before it, so Panel/Icon finds an Icon inside a Row inside
// Panel. Below a match the search continues with the following name only: with a Row inside a Row,
// Panel/Row gives the outer one. Children about to be destroyed are skipped with all below them.
static void Collect(GameObject* from, const std::vector<std::string>& path, size_t depth, std::vector<GameObject*>& out) {
    if (depth == path.size()) {
        out.push_back(from);
        return;
    }
    // the next name is looked for among the descendants, in tree order
    std::function<void(GameObject*)> walk = [&](GameObject* o) {
        for (engine::Transform* c : o->transform.Children()) {
            GameObject* child = c->gameObject;
            if (child->IsDestroyPending()) continue;
            if (child->name == path[depth]) Collect(child, path, depth + 1, out);
            else walk(child);
        }
    };
    walk(from);
}

// Asks the object's own components first, then its descendants depth first, and stops at the first
// that knows the name. An empty text can be a real value, so "\x01" stands for no answer;
// ReadProperty tests for that same text.
static std::string ComponentValue(GameObject* object, const std::string& name) {
    std::string value;
    std::function<bool(GameObject*)> walk = [&](GameObject* o) {
        for (auto& c : o->Components())
            if (c->ScriptProperty(name, value)) return true;
        for (engine::Transform* t : o->transform.Children())
            if (walk(t->gameObject)) return true;
        return false;
    };
    return walk(object) ? value : std::string("\x01");
}

GameObject* ScriptRunner::Resolve(const Line& line, const ObjectRef& ref) {
    engine::World& world = engine::World::Get();
    if (ref.tokens[0] == "land" && ref.tokens.size() == 3) {
        for (GameObject* o : world.FindAllByName("Block(Clone)", true)) {
            // Fresh for each block, so a position cannot carry over from the block before. The two
            // values may come from different components, and they are compared with the script's
            // numbers as texts.
            std::string x, y;
            for (auto& c : o->Components()) {
                // a component without the property leaves the text empty
                (void)c->ScriptProperty("posX", x);
                (void)c->ScriptProperty("posY", y);
            }
            if (x == ref.tokens[1] && y == ref.tokens[2]) return o;
        }
        Fail(line, "object not found: " + ref.text);
        return nullptr;
    }
    std::string address = ref.tokens[0] == "die" && ref.tokens.size() == 2 ? "Dice (" + ref.tokens[1] + ")" : ref.tokens[0];
    long long pick = 0;
    // A number after the last # picks among several matches, counted from 0: Panel/Icon#2 is the
    // third Icon. When what follows is no number or is negative, the # stays part of the name and
    // the first match is taken; pick is then reset, since parsing may have changed it.
    if (size_t hash = address.rfind('#'); hash != std::string::npos && hash + 1 < address.size()) {
        if (ParseInt(address.substr(hash + 1), pick) && pick >= 0) address = address.substr(0, hash);
        else pick = 0;
    }
    std::vector<std::string> path;
    // a name with a slash in it is a name; asked without noting a miss, since a path is no name
    if (!world.FindAllByName(address, true).empty()) {
        path = {address};
    } else {
        std::stringstream ss(address);
        std::string part;
        while (std::getline(ss, part, '/')) path.push_back(part);
    }
    std::vector<GameObject*> matches;
    if (!path.empty())
        for (GameObject* o : world.FindAllByName(path[0], true)) Collect(o, path, 1, matches);
    if (pick < static_cast<long long>(matches.size())) return matches[static_cast<size_t>(pick)];
    Fail(line, "object not found: " + ref.text);
    return nullptr;
}

// Looks an address up without a script line around it. Nothing passes through Validate here, so
// the number of objects is checked on the spot: "land 2 3 4" parses as one object with an argument
// left over and is refused. Null comes with the reason in error, which SplitLine fills for an
// unclosed quote and error_ supplies otherwise.
GameObject* ScriptRunner::FindObject(const std::string& address, std::string& error) {
    Line line;
    if (!SplitLine(address, line.args, line.text, error)) return nullptr;
    // a name with blanks needs no quotes here: only the shorthands take arguments
    if (line.args.size() > 1 && line.args[0] != "land" && line.args[0] != "die") line.args = {line.text};
    size_t index = 0;
    ObjectRef ref;
    GameObject* found = nullptr;
    if (ParseObject(line, index, ref)) {
        if (index == line.args.size())
            found = Resolve(line, ref);
        else
            Fail(line, "more than one object: " + address);
    }
    if (!found) error = error_.reason;
    return found;
}

// The names listed here win over a component's own property of the same name, as components are
// asked only at the end. Text, picture and button may come from a descendant, but activity,
// position, scale and the child count are those of the object itself.
bool ScriptRunner::ReadProperty(const Line& line, GameObject* o, const std::string& prop, std::string& v) {
    auto* text = FindInTree<engine::Text>(o);
    auto* image = FindInTree<engine::Image>(o);
    const engine::Transform& t = o->transform;
    if (prop == "text") {
        if (!text) return Fail(line, o->name + " has no text");
        v = text->text;
    } else if (prop == "active") {
        v = Bool(o->ActiveInHierarchy());
    } else if (prop == "self-active") {
        v = Bool(o->ActiveSelf());
    } else if (prop == "alpha") {
        // The picture's or text's own alpha times that of the canvas groups, so 0.5 inside a group
        // at 0.5 reads 0.25. A picture is preferred to a text. The groups are asked for at the
        // object that carries the graphic, which can lie below o; without a graphic, the groups
        // alone count.
        float own = 1;
        GameObject* graphic = o;
        if (image) {
            own = image->color.a;
            graphic = image->gameObject;
        } else if (text) {
            own = text->color.a;
            graphic = text->gameObject;
        }
        v = FormatNumber(own * engine::CanvasGroup::EffectiveAlpha(graphic));
    } else if (prop == "interactable") {
        if (auto* button = FindInTree<engine::Button>(o)) v = Bool(button->IsInteractable());
        else v = Bool(engine::CanvasGroup::EffectiveInteractable(o));
    } else if (prop == "sprite") {
        if (!image) return Fail(line, o->name + " has no picture");
        v = image->ShownSprite();
    } else if (prop == "color") {
        if (image) v = FormatColor(image->color);
        else if (text) v = FormatColor(text->color);
        else return Fail(line, o->name + " has no colour");
    } else if (prop == "x" || prop == "y" || prop == "z") {
        engine::Vec3 p = t.Position();
        v = FormatNumber(prop == "x" ? p.x : prop == "y" ? p.y : p.z);
    } else if (prop == "lx") {
        v = FormatNumber(t.localPosition.x);
    } else if (prop == "ly") {
        v = FormatNumber(t.localPosition.y);
    } else if (prop == "scale") {
        v = FormatNumber(t.localScale.x);
    } else if (prop == "font-size") {
        if (!text) return Fail(line, o->name + " has no text");
        v = std::to_string(text->fontSize);
    } else if (prop == "children") {
        v = std::to_string(t.ChildCount());
    } else {
        v = ComponentValue(o, prop);
        if (v == "\x01") return Fail(line, "unknown property \"" + prop + "\" of " + o->name);
    }
    return true;
}

// The stage's hint as it shows now; "none" outside a stage.
static std::string HintText() {
    HintController* hint = HintController::instance.Get();
    return hint ? hint->HintText() : "none";
}

// An absent key reads as a word and not as 0, so a script can tell the two apart with "expect pref
// KEY == missing".
static std::string ReadPref(const std::string& key) {
    auto& prefs = engine::Services::Preferences();
    return prefs.HasKey(key) ? std::to_string(prefs.GetInt(key)) : "missing";
}

// A save that exists but yields no value when loaded reads as "missing" too. The kind is asked for
// first, because lists and integers are loaded by different calls.
static std::string ReadSave(const std::string& key) {
    auto& saves = engine::Services::Saves();
    if (!saves.Exists(key)) return "missing";
    if (saves.HoldsList(key)) {
        auto list = saves.LoadList(key);
        return list ? JoinList(*list) : "missing";
    }
    auto value = saves.LoadInt(key);
    return value ? std::to_string(*value) : "missing";
}

template <class T>
static bool Holds(const std::string& op, const T& x, const T& y) {
    if (op == "==") return x == y;
    if (op == "!=") return x != y;
    if (op == "<") return x < y;
    if (op == "<=") return x <= y;
    if (op == ">") return x > y;
    // What remains is ">=": Validate admits no other operator, and Check deals with the two
    // containment ones itself.
    return x >= y;
}

// Compares as numbers when both sides read as numbers, else as texts. So "1.0" equals "1" and 10 >
// 9 holds, but a value of "missing" is ordered by its characters: "missing" > "5" holds, since m
// comes after 5. The result is true even when the check fails, because a failed check must not
// stop the script.
bool ScriptRunner::Check(const Line& line, const std::string& actual, const std::string& op,
                         const std::string& expected) {
    std::optional<double> x = ParseNumber(actual), y = ParseNumber(expected);
    bool held = IsContains(op) ? (actual.find(expected) != std::string::npos) == (op == "contains")
                : x && y       ? Holds(op, *x, *y)
                               : Holds(op, actual, expected);
    if (held) {
        ++passed_;
    } else {
        ++failed_;
        std::string what = line.text.substr(std::min(line.text.size(), line.text.find("expect") + 6));
        size_t a = what.find_first_not_of(" \t");
        what = a == std::string::npos ? "" : what.substr(a);
        out_ << "line " << line.number << ": expected " << what << ", got " << actual << "\n";
    }
    return true;
}

// One step is FRAME seconds of game time however long it takes to compute. The host, if there is
// one, is called after each step and so sees each frame in turn.
void ScriptRunner::RunFrames(long long count) {
    for (long long i = 0; i < count; ++i) {
        engine::Engine::Step(FRAME);
        if (host_) host_->AfterFrame();
    }
}

// The finger goes down, moves the same step every frame for the time given, and is lifted where it ends.
void ScriptRunner::Drag(engine::Vec2 from, engine::Vec2 by, double seconds) {
    engine::Engine::DispatchInput([from] { engine::Pointer::Down(from); });
    // Rounds up to whole frames. The small subtraction takes off the division's rounding error: a
    // time of 30 frames that comes out as 30.0000000001 stays 30 and does not become 31. With 0
    // seconds the finger goes down and up without a move or a frame between.
    long long frames = static_cast<long long>(std::ceil(seconds / FRAME - 1e-6));
    for (long long k = 1; k <= frames; ++k) {
        float t = float(k) / float(frames);
        // Worked out from the start each time, so rounding does not add up and the last move, at t
        // = 1, ends at the full distance: 100 pixels over 4 frames go 25, 50, 75, 100.
        engine::Vec2 at = from + by * t;
        engine::Engine::DispatchInput([at] { engine::Pointer::Move(at); });
        RunFrames(1);
    }
    engine::Vec2 to = from + by;
    engine::Engine::DispatchInput([to] { engine::Pointer::Up(to); });
}

// Prints an object and all below it, two blanks deeper per level. "(inactive)" tells of the
// object's own switch, so a child that is off only through its parent carries no mark.
void ScriptRunner::Dump(GameObject* object, int depth) {
    out_ << std::string(static_cast<size_t>(depth) * 2, ' ') << object->name;
    if (!object->ActiveSelf()) out_ << " (inactive)";
    for (auto& c : object->Components())
        if (auto* text = dynamic_cast<engine::Text*>(c.get())) out_ << " \"" << text->text << "\"";
    out_ << "\n";
    for (engine::Transform* c : object->transform.Children()) Dump(c->gameObject, depth + 1);
}

// False ends the run with the reason in error_; true lets it go on, also after a failed check.
// Results of parsing are ignored or dereferenced directly here because Validate has already
// accepted the same arguments.
bool ScriptRunner::Execute(const Line& line) {
    const auto& a = line.args;
    const std::string& cmd = a[0];
    long long n = 0; // numbers were checked in Validate

    if (cmd == "seed") {
        ParseInt(a[1], n);
        engine::Random::Seed(static_cast<uint64_t>(n));
    } else if (cmd == "clock") {
        ParseInt(a[1], n);
        // These commands act on the fake services. When another implementation is installed the
        // cast gives null and the line passes without effect; the same goes for net, timecheck,
        // ads and ad.
        if (auto* clock = dynamic_cast<engine::FakeClock*>(&engine::Services::Clock())) clock->Set(n);
    } else if (cmd == "net") {
        if (auto* r = dynamic_cast<engine::FakeReachability*>(&engine::Services::Reachability())) r->Set(a[1] == "on");
    } else if (cmd == "timecheck") {
        if (auto* tc = dynamic_cast<engine::FakeTimeCheck*>(&engine::Services::TimeCheck()))
            tc->SetAnswer(a[1] == "yes"  ? engine::FakeTimeCheck::Answer::YES
                          : a[1] == "no" ? engine::FakeTimeCheck::Answer::NO
                                         : engine::FakeTimeCheck::Answer::NONE);
    } else if (cmd == "ads") {
        if (auto* ads = dynamic_cast<engine::FakeAds*>(&engine::Services::Ads())) ads->SetReady(a[1] == "ready");
    } else if (cmd == "ad") {
        if (auto* ads = dynamic_cast<engine::FakeAds*>(&engine::Services::Ads())) {
            bool ended = a[1] == "finish" ? ads->Finish() : a[1] == "skip" ? ads->Skip() : ads->Fail();
            // With no advert to end, the line only warns: the run continues and neither count
            // changes.
            if (!ended) engine::Log::Warn("script: no advert is playing to " + a[1]);
        }
    } else if (cmd == "pref") {
        if (a[1] == "set") {
            ParseInt(a[3], n);
            // The cast loses nothing, as Validate keeps the number within 32 bits.
            engine::Services::Preferences().SetInt(a[2], static_cast<int32_t>(n));
        } else {
            engine::Services::Preferences().DeleteKey(a[2]);
        }
    } else if (cmd == "save") {
        if (a[1] == "set") {
            ParseInt(a[3], n);
            engine::Services::Saves().SaveInt(a[2], static_cast<int32_t>(n));
        } else {
            engine::Services::Saves().Delete(a[2]);
        }
    } else if (cmd == "scene") {
        int index = engine::SceneManager::Get().IndexOf(a[1]);
        // An unknown scene ends the run, unlike a failed check. Otherwise loading and RunStarts
        // follow each other with no frame stepped between, so no game time passes before the next
        // line.
        if (index < 0) return Fail(line, "no scene named \"" + a[1] + "\"");
        engine::SceneManager::Get().LoadNow(index);
        engine::Engine::RunStarts();
    } else if (cmd == "wait") {
        double seconds = ParseNumber(a[1]).value_or(0);
        // Rounded up as in Drag: any time above a negligible one runs at least one frame, and
        // "wait 0" runs none.
        RunFrames(static_cast<long long>(std::ceil(seconds / FRAME - 1e-6)));
    } else if (cmd == "frames") {
        ParseInt(a[1], n);
        RunFrames(n);
    } else if (cmd == "press" || cmd == "tap") {
        size_t i = 1;
        ObjectRef ref;
        ParseObject(line, i, ref);
        GameObject* o = Resolve(line, ref);
        if (!o) return false;
        if (cmd == "press") {
            // "press" calls the button directly and therefore checks first that it is there,
            // active and interactable, naming the first of these that does not hold. "tap" makes
            // none of these checks and only hands over the point at the object's centre.
            auto* button = o->GetComponentInChildren<engine::Button>(true);
            std::string why;
            if (!button) why = "no button";
            else if (!button->gameObject->ActiveInHierarchy()) why = "inactive";
            else if (!button->IsInteractable()) why = "not interactable";
            if (!why.empty()) {
                // An unpressable button is a failed check and the script goes on; an object that
                // is not found has already ended the run above.
                ++failed_;
                out_ << "line " << line.number << ": expected " << ref.text << " to be pressable, got " << why << "\n";
                return true;
            }
            engine::Engine::DispatchInput([button] { button->Press(); });
        } else {
            engine::Vec2 at = engine::DrawList::RectOf(o).Center();
            engine::Engine::DispatchInput([at] { engine::DrawList::Tap(at); });
        }
    } else if (cmd == "drag") {
        size_t i = 1;
        ObjectRef ref;
        ParseObject(line, i, ref);
        GameObject* o = Resolve(line, ref);
        if (!o) return false;
        // i now stands behind the object, at DX. The numbers can be dereferenced because Validate
        // parsed the same texts; without a third one the default time is used.
        Drag(engine::DrawList::RectOf(o).Center(), {float(*ParseNumber(a[i])), float(*ParseNumber(a[i + 1]))},
             i + 2 < a.size() ? *ParseNumber(a[i + 2]) : DEFAULT_DRAG_SECONDS);
    } else if (cmd == "key") {
        std::string key = a[2];
        // Key names reach the input in capitals, so "left" and "LEFT" are the same key. The
        // unsigned char matters: toupper is undefined for negative values, which a plain char can
        // hold.
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::toupper(c); });
        if (a[1] == "down") engine::Input::KeyDown(key);
        else engine::Input::KeyUp(key);
    } else if (cmd == "pause") {
        engine::Engine::Pause();
    } else if (cmd == "resume") {
        engine::Engine::Resume();
    } else if (cmd == "quit") {
        engine::Engine::Quit();
    } else if (cmd == "screenshot") {
        std::string error;
        // Neither a missing host nor a failed picture stops or fails the script, so one script can
        // run with and without a renderer.
        if (!host_) {
            engine::Log::Warn("screenshot " + a[1] + " skipped: no renderer");
        } else if (!host_->Screenshot(a[1], error)) {
            engine::Log::Warn("screenshot " + a[1] + " failed: " + error);
        }
    } else if (cmd == "dump") {
        if (a.size() == 1) {
            for (GameObject* root : engine::World::Get().Roots()) Dump(root, 0);
        } else {
            size_t i = 1;
            ObjectRef ref;
            ParseObject(line, i, ref);
            GameObject* o = Resolve(line, ref);
            if (!o) return false;
            Dump(o, 0);
        }
    } else if (cmd == "print") {
        std::string value;
        if (a[1] == "scene" && a.size() == 2) value = engine::SceneManager::Get().ActiveSceneName();
        else if (a[1] == "hint" && a.size() == 2) value = HintText();
        else if (a[1] == "pref" && a.size() == 3) value = ReadPref(a[2]);
        else if (a[1] == "save" && a.size() == 3) value = ReadSave(a[2]);
        else {
            size_t i = 1;
            ObjectRef ref;
            ParseObject(line, i, ref);
            GameObject* o = Resolve(line, ref);
            // An unknown object or property ends the run, as there is no value to print.
            if (!o || !ReadProperty(line, o, a[i], value)) return false;
        }
        out_ << value << "\n";
    } else if (cmd == "expect") {
        const std::string& what = a[1];
        if (what == "pref") return Check(line, ReadPref(a[2]), a[3], a[4]);
        if (what == "save") return Check(line, ReadSave(a[2]), a[3], a[4]);
        if (what == "scene") return Check(line, engine::SceneManager::Get().ActiveSceneName(), a[2], a[3]);
        if (what == "log" || what == "event") {
            bool found;
            if (what == "log") {
                found = engine::Log::Contains(a[3]); // without a copy of what may be megabytes of lines
            } else {
                std::vector<std::string> lines = engine::Services::Analytics().Lines();
                found = std::any_of(lines.begin(), lines.end(),
                                    [&](const std::string& l) { return l.find(a[3]) != std::string::npos; });
            }
            // Holds when the finding agrees with the operator: for "!contains" the left side is
            // false, so the check passes when nothing was found.
            bool held = (a[2] == "contains") == found;
            if (held) ++passed_;
            else {
                ++failed_;
                out_ << "line " << line.number << ": expected " << what << " " << a[2] << " " << a[3] << ", got "
                     << (found ? "it" : "none") << "\n";
            }
            return true;
        }
        size_t i = 1;
        ObjectRef ref;
        ParseObject(line, i, ref);
        GameObject* o = Resolve(line, ref);
        std::string value;
        // An object or property that does not exist is an error in the script and not a failed
        // check, so it ends the run before Check is reached.
        if (!o || !ReadProperty(line, o, a[i], value)) return false;
        return Check(line, value, a[i + 1], a[i + 2]);
    }
    return true;
}

}  // namespace script
