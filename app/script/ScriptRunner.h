#pragma once
// Plays a game script against the running game: device settings, input, time, and checks.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/script/ScriptNumbers.h"
#include "app/script/ScriptParser.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace script {

// What the window (or nothing, headless) does for a script.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual void AfterFrame() {}                                   // draw, keep the pace, pump events
    virtual bool Screenshot(const std::string& file, std::string& error) = 0;
};

class ScriptRunner {
public:
    ScriptRunner(std::ostream& out, std::ostream& err, ScriptHost* host);

    // Exit status: 0 every check held, 1 a check failed, 2 the script could not run.
    int RunFile(const std::string& path);
    int RunSource(const std::string& source);
    // The object a script's OBJ names ("Money Text", "Dices/Dice (3)", "land 2 1", "die 4"), or null
    // with the reason in error. A name with blanks may go without its quotes.
    engine::GameObject* FindObject(const std::string& address, std::string& error);
    // Called after each line has run: lets a test read the saves at every step of a script.
    void ObserveLines(std::function<void(const Line&)> observer) { afterLine_ = std::move(observer); }

    static constexpr float FRAME = 1.0f / 60.0f;
    // The most game time one wait or frames command may ask for: an hour.
    static constexpr double MAX_WAIT_SECONDS = 3600;
    static constexpr long long MAX_FRAMES = 3600 * 60;
    // A drag: how far the finger may go, how long it may take, and how long it takes when not told.
    static constexpr double MAX_DRAG_PIXELS = 100000;
    static constexpr double MAX_DRAG_SECONDS = 60;
    static constexpr double DEFAULT_DRAG_SECONDS = 0.25;

private:
    struct Failure {
        int line;
        std::string reason;
    };
    struct ObjectRef {
        std::vector<std::string> tokens;
        std::string text;
    };

    bool Execute(const Line& line);  // false: stop with status 2 (error_ set)
    bool Validate(const Line& line);
    void RunFrames(long long count);
    void Drag(engine::Vec2 from, engine::Vec2 by, double seconds);
    bool Fail(const Line& line, std::string reason);
    bool IntegerArgument(const Line& line, size_t index, long long lo, long long hi, const std::string& takes);

    // Object addressing: consumes tokens from args[index]
    bool ParseObject(const Line& line, size_t& index, ObjectRef& ref);
    engine::GameObject* Resolve(const Line& line, const ObjectRef& ref);
    bool ReadProperty(const Line& line, engine::GameObject* object, const std::string& prop, std::string& value);

    bool Check(const Line& line, const std::string& actual, const std::string& op, const std::string& expected);
    void Dump(engine::GameObject* object, int depth);

    std::ostream& out_;
    std::ostream& err_;
    ScriptHost* host_;
    int passed_ = 0;
    int failed_ = 0;
    Failure error_{0, ""};
    std::function<void(const Line&)> afterLine_;
};

}  // namespace script
