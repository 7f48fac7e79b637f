/*
 * Plays a list of script commands against the game on simulated time. A run is split in two: the
 * commands before the first that lets time pass, then the rest, and both parts hand their commands
 * one at a time to execute. Commands that name an object go through resolve, which walks a scene
 * path or follows a reference field, and a tap becomes a point handed to the driver. The story
 * commands look up MainManager::instance afresh, because the stage can come or go while frames
 * run. A command that fails leaves its message in the error string and ends the run.
 */
#include "app/script_runner.h"

#include <charconv>

#include "app/game.h"
#include "app/script_host.h"
#include "platform/event_system.h"
#include "platform/log.h"
#include "story/chapter_manager.h"
#include "story/main_manager.h"

namespace sg {

namespace {

double toSeconds(const std::string& s) { return numberArgument(s); }

// How long a run's first story command waits for the chapter to come on stage.
constexpr double stageWaitLimit = 10;

// Finds a reference field, or entry i of a list of references, by name.
class FieldFinder final : public FieldVisitor {
public:
    FieldFinder(std::string_view name, std::optional<std::size_t> index) : name_(name), index_(index) {}
    // The three results are read together: matched false means no such field was seen, a non-empty
    // problem means the field cannot be followed, and a null found with neither of these means the
    // reference is empty.
    Object* found = nullptr;
    bool matched = false;
    std::string problem;

    void visit(std::string_view, bool&) override {}
    void visit(std::string_view n, int&) override { plain(n); }
    void visit(std::string_view n, float&) override { plain(n); }
    void visit(std::string_view n, double&) override { plain(n); }
    void visit(std::string_view n, std::string&) override { plain(n); }
    void visit(std::string_view n, Vec2&) override { plain(n); }
    void visit(std::string_view n, Vec3&) override { plain(n); }
    void visit(std::string_view n, Color&) override { plain(n); }
    void visit(std::string_view n, EnumSlot&) override { plain(n); }
    void visit(std::string_view n, AssetSlot&) override { plain(n); }
    void visit(std::string_view n, RecordSlot&) override { plain(n); }
    void visit(std::string_view n, RefSlot& slot) override {
        // A list hands its entry back to this same visitor, so the name is not compared here: the
        // slot is the wanted entry whatever name it comes with.
        if (inElement_) {
            found = slot.target();
            return;
        }
        if (n != name_) return;
        matched = true;
        if (index_) problem = "is not a list";
        else found = slot.target();
    }
    void visit(std::string_view n, ListSlot& slot) override {
        if (n != name_ || inElement_) return;
        matched = true;
        if (!index_) {
            problem = "is a list: name an entry with #i";
            return;
        }
        // Entries count from 0, so a list of 3 accepts #0 to #2 and #3 gives "has no entry 3". The
        // check has to come before visitElement is given the index.
        if (*index_ >= slot.size()) {
            problem = "has no entry " + std::to_string(*index_);
            return;
        }
        // The flag is up only while the one entry is visited. It turns off name matching for that
        // visit, and it must drop again so that later fields are not taken for entries.
        inElement_ = true;
        slot.visitElement(*index_, *this);
        inElement_ = false;
    }

private:
    void plain(std::string_view n) {
        if (n == name_ && !inElement_) {
            matched = true;
            problem = "does not refer to an object";
        }
    }
    std::string_view name_;
    std::optional<std::size_t> index_;
    bool inElement_ = false;
};

// Paths go on from a GameObject, so a reference to a component stands for the object that carries
// it. A null target fails both casts and gives null, which resolve reports as an empty field.
GameObject* objectOf(Object* target) {
    if (auto* o = dynamic_cast<GameObject*>(target)) return o;
    if (auto* c = dynamic_cast<Component*>(target)) return &c->gameObject();
    return nullptr;
}

}  // namespace

// The game, the clock and the host are kept by reference or pointer and must outlive the runner.
// The host may be null; then only the host command fails. The driver is given the same clock that
// the clock command moves.
ScriptRunner::ScriptRunner(Game& game, SimulatedClock& clock, ScriptHost* host,
                           std::optional<std::filesystem::path> shots)
    : game_(game), engine_(game.engine()), clock_(clock), host_(host), shots_(std::move(shots)),
      driver_(game.engine(), clock) {}

GameObject* ScriptRunner::resolve(const std::string& path, std::string& why) {
    if (path.empty()) {
        why = "the path is empty";
        return nullptr;
    }
    if (path.front() == '@') {
        // @Class.field[#i] then /steps
        const auto slash = path.find('/');
        // For "@Shop.items#2/Row/Label" the slash is at 13, so the head is the 12 characters
        // "Shop.items#2". That splits into class "Shop", field "items" and entry 2, and
        // "Row/Label" is left to be followed from the object found.
        const std::string head = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
        const auto dot = head.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == head.size()) {
            why = "'" + path + "' is not of the form @Class.field";
            return nullptr;
        }
        const std::string className = head.substr(0, dot);
        std::string fieldName = head.substr(dot + 1);
        std::optional<std::size_t> index;
        if (const auto hash = fieldName.find('#'); hash != std::string::npos) {
            std::size_t i = 0;
            const std::string digits = fieldName.substr(hash + 1);
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), i);
            // The digits must be used up to the end: "#", "#2x" and "#-1" are all refused instead
            // of being read as some nearby entry.
            if (ec != std::errc() || end != digits.data() + digits.size()) {
                why = "'" + fieldName + "' has no entry number after #";
                return nullptr;
            }
            index = i;
            fieldName = fieldName.substr(0, hash);
        }
        Component* owner = nullptr;
        Component* inactiveOwner = nullptr;
        // The first active object with the component wins. An inactive one is only remembered, and
        // used when the walk ends without an active one, so a hidden copy met earlier does not
        // hide the one in play.
        engine_.forEachObject([&](GameObject& o) {
            if (owner) return;
            if (Component* c = o.componentNamed(className)) {
                if (o.activeInHierarchy()) owner = c;
                else if (!inactiveOwner) inactiveOwner = c;
            }
        });
        if (!owner) owner = inactiveOwner;
        if (!owner) {
            why = "no live " + className + " in the loaded scenes";
            return nullptr;
        }
        FieldFinder finder(fieldName, index);
        owner->visitFields(finder);
        if (!finder.matched) {
            why = className + " has no field " + fieldName;
            return nullptr;
        }
        if (!finder.problem.empty()) {
            why = className + "." + fieldName + " " + finder.problem;
            return nullptr;
        }
        GameObject* start = objectOf(finder.found);
        if (!start) {
            why = className + "." + fieldName + (index ? "#" + std::to_string(*index) : "") + " is empty";
            return nullptr;
        }
        if (slash == std::string::npos) return start;
        GameObject* target = followPath(*start, path.substr(slash + 1));
        if (!target) why = "nothing at '" + path + "'";
        return target;
    }
    // A scene path: the top-most scene (the last loaded) that has it.
    GameObject* found = nullptr;
    std::vector<Scene*> scenes;
    engine_.scenes().forEachScene([&](Scene& s) { scenes.push_back(&s); });
    for (auto it = scenes.rbegin(); it != scenes.rend() && !found; ++it) found = (*it)->find(path);
    if (!found) why = "nothing at '" + path + "'";
    return found;
}

// Gives the centre of the tap area's rectangle. It does not look at whether the area is active or
// covered; storyTapReady answers that.
std::optional<Vec2> ScriptRunner::storyTapPoint(std::string& why) {
    MainManager* stage = MainManager::instance.get();
    if (!stage) {
        why = "there is no chapter stage (MainManager) in the loaded scenes";
        return std::nullopt;
    }
    Button* button = stage->GlobalClickButton.get();
    if (!button || !button->gameObject().rectTransform()) {
        why = "the chapter stage has no full-screen tap area (GlobalClickButton)";
        return std::nullopt;
    }
    return button->gameObject().rectTransform()->worldRect().center();
}

bool ScriptRunner::storyTapReady() {
    MainManager* stage = MainManager::instance.get();
    if (!stage) return false;
    std::string why;
    auto point = storyTapPoint(why);
    // A missing tap area just means not ready yet, so the reason is dropped and waiting callers
    // try again.
    if (!point) return false;
    // Whatever lies on top at the tap point takes the tap: the tap area, or the blur.
    return stage->storyTapWouldAct(engine_.eventSystem().clickTargetAt(*point));
}

bool ScriptRunner::idle(double limit) {
    return driver_.advanceUntil([this] { return storyTapReady(); }, limit);
}

void ScriptRunner::awaitStageAtStart() {
    // Only the very start of a run waits. Once simulated time has moved this returns at once, so
    // each story command can call it without adding delay later on.
    if (driver_.seconds() > 0) return;
    driver_.advanceUntil(
        [this] {
            MainManager* stage = MainManager::instance.get();
            // Without a stage the wait ends as soon as time leaves 0, so a run that opens no
            // chapter does not sit through the whole stageWaitLimit.
            if (!stage) return driver_.seconds() > 0;
            return static_cast<bool>(stage->ChapMng) || stage->needsOtherInput();
        },
        stageWaitLimit);
}

// The word "story" is reserved for the chapter's tap area and never looked up as a path. For other
// paths the optional form forgives a missing or inactive object, but an object without a rectangle
// is an error either way.
bool ScriptRunner::tapObject(const std::string& path, bool optional, std::string& error) {
    if (path == "story") {
        awaitStageAtStart();
        auto point = storyTapPoint(error);
        if (!point) return optional;
        driver_.tap(*point);
        return true;
    }
    std::string why;
    GameObject* target = resolve(path, why);
    if (!target || !target->activeInHierarchy()) {
        if (optional) return true;
        error = target ? "'" + path + "' is not active" : why;
        return false;
    }
    RectTransform* rect = target->rectTransform();
    if (!rect) {
        error = "'" + path + "' is not on a canvas (it has no rectangle to tap)";
        return false;
    }
    driver_.tap(rect->worldRect().center());
    return true;
}

bool ScriptRunner::chooseAnswer(std::size_t k, bool optional, std::string& error) {
    awaitStageAtStart();
    MainManager* stage = MainManager::instance.get();
    GameObject* answers = stage ? stage->CaseForChoices.get() : nullptr;
    // A panel that is active but has no children counts as no open choice, the same as a hidden
    // one.
    if (!answers || !answers->activeInHierarchy() || answers->childCount() == 0) {
        if (optional) return true;
        error = !stage ? "there is no chapter stage (MainManager) in the loaded scenes" : "no choice is open";
        return false;
    }
    // Answers count from 0: with 3 answers open, 2 is the last and 3 ends in the error below,
    // unless the command is optional.
    GameObject* answer = answers->child(k);
    if (!answer) {
        if (optional) return true;
        error = "the open choice has " + std::to_string(answers->childCount()) + " answers: there is no answer " +
                std::to_string(k);
        return false;
    }
    RectTransform* rect = answer->rectTransform();
    if (!rect) {
        error = "answer " + std::to_string(k) + " is not on a canvas (it has no rectangle to tap)";
        return false;
    }
    driver_.tap(rect->worldRect().center());
    return true;
}

// Arguments are read by position without counting them, so each command must arrive with the ones
// its name needs. Returns false with a message only for errors that should stop the script.
bool ScriptRunner::execute(const ScriptCommand& c, std::string& error) {
    const auto& a = c.args;
    if (c.name == "wait") {
        driver_.advance(toSeconds(a[0]));
    } else if (c.name == "frames") {
        driver_.frames(static_cast<int>(numberArgument(a[0])));
    } else if (c.name == "tap" || c.name == "tap?") {
        return tapObject(a[0], c.name == "tap?", error);
    } else if (c.name == "back") {
        engine_.queueBack();
        // One frame is run so that the queued key has a step to be handled in before the next
        // command.
        driver_.frames(1);
    } else if (c.name == "print") {
        std::string why;
        GameObject* target = resolve(a[0], why);
        if (!target) {
            error = why;
            return false;
        }
        Text* label = target->getComponentInChildren<Text>(true);
        // An object without a label still gives an event, with empty text, so the transcript shows
        // that the command ran.
        engine_.events().emit("print", EventFields{{"path", a[0]},
                                                   {"text", label ? label->text : std::string()},
                                                   {"active", target->activeInHierarchy()}});
    } else if (c.name == "idle") {
        awaitStageAtStart();
        // The result is not used: reaching the limit, 30 seconds by default, does not fail the
        // script.
        idle(a.empty() ? 30.0 : toSeconds(a[0]));
    } else if (c.name == "choose" || c.name == "choose?") {
        return chooseAnswer(static_cast<std::size_t>(numberArgument(a[0])), c.name == "choose?", error);
    } else if (c.name == "play") {
        // The limit counts taps, not seconds.
        const long long limit = a.empty() ? 1000 : static_cast<long long>(numberArgument(a[0]));
        awaitStageAtStart();
        for (long long i = 0; i < limit; ++i) {
            // Another scene (the chapter is over) takes no story taps.
            if (!MainManager::instance) break;
            // An open choice, a ringing button or the dress room waits for the player, not for a
            // story tap.
            auto waitsForPlayer = [] {
                MainManager* stage = MainManager::instance.get();
                return stage && stage->needsOtherInput();
            };
            auto stageGone = [] { return !MainManager::instance; };
            // The wait also ends when the stage goes or the player is needed, otherwise either
            // would cost the full 30 seconds. The next line tells those cases from a story that is
            // ready for its tap. Running out of time ends the command without an error.
            if (!driver_.advanceUntil([&] { return stageGone() || waitsForPlayer() || storyTapReady(); }, 30.0)) break;
            if (stageGone() || waitsForPlayer()) break;
            std::string why;
            auto point = storyTapPoint(why);
            if (!point) break;
            driver_.tap(*point);
        }
    } else if (c.name == "host") {
        if (!host_) {
            error = "host callbacks need --host script";
            return false;
        }
        host_->callback(a[0], a.size() > 1 ? a[1] : std::string());
    } else if (c.name == "focus") {
        engine_.sendFocus(a[0] == "gained");
    } else if (c.name == "clock") {
        // The first character is dropped as a sign: "+1.5" becomes 1.5 seconds, or 1500000
        // microseconds. Only the clock moves; no frame is run.
        const double s = toSeconds(a[0].substr(1));
        clock_.advance(std::chrono::microseconds(static_cast<long long>(s * 1e6)));
    } else if (c.name == "prefs") {
        int value = 0;
        const std::string& text = a[1];
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Only text that is wholly a number within int's range is stored as an int. "12" is, while
        // "12a", "+5", an empty text or a number too large for int is stored as a string.
        if (ec == std::errc() && end == text.data() + text.size()) {
            engine_.prefs().setInt(a[0], value);
        } else {
            engine_.prefs().setString(a[0], text);
        }
        if (!engine_.prefs().flush()) Log::error("prefs: the store could not be saved");
    } else if (c.name == "shot") {
        // The length test comes first because size() - 4 would wrap round on a shorter name. It
        // also refuses a bare ".png", so "a.png" is the shortest name accepted.
        if (a[0].size() < 5 || a[0].substr(a[0].size() - 4) != ".png") {
            error = "shot takes a file name ending in .png";
            return false;
        }
        Renderer* renderer = engine_.renderer();
        if (!renderer) {
            // Counts as success, so the same script can run with or without a renderer.
            Log::warning("shot " + a[0] + ": this run has no renderer, no screenshot taken");
            return true;
        }
        std::filesystem::path file = a[0];
        if (shots_ && file.is_relative()) file = *shots_ / file;
        std::string why;
        if (!renderer->screenshot(engine_, file, why)) Log::error("shot " + a[0] + ": " + why);
    } else if (c.name == "drag") {
        auto at = [&a](std::size_t i) { return static_cast<float>(numberArgument(a[i])); };
        driver_.drag({at(0), at(1)}, {at(2), at(3)}, toSeconds(a[4]));
    } else {
        error = "the command '" + c.name + "' is not available in this build";
        return false;
    }
    return true;
}

// Returns the index of the first command not completed, both when it stops at one that lets time
// pass and when one fails. Only the error text tells the two apart.
std::size_t ScriptRunner::runSetup(const std::vector<ScriptCommand>& commands, std::string& error) {
    std::size_t i = 0;
    for (; i < commands.size() && !advancesTime(commands[i]); ++i) {
        if (!execute(commands[i], error)) {
            error = "line " + std::to_string(commands[i].line) + ": " + error;
            return i;
        }
    }
    return i;
}

bool ScriptRunner::runFrom(const std::vector<ScriptCommand>& commands, std::size_t first, std::string& error) {
    for (std::size_t i = first; i < commands.size(); ++i) {
        if (!execute(commands[i], error)) {
            error = "line " + std::to_string(commands[i].line) + ": " + error;
            return false;
        }
        // The game was left (the back key on the home screen): what follows is not played.
        if (engine_.app().quitRequested) {
            engine_.events().emit("quit", EventFields{{"line", commands[i].line}});
            return true;
        }
    }
    return true;
}

// The error string must be empty on entry: a message left from before would be taken for a failed
// setup and the rest would not run.
bool ScriptRunner::run(const std::vector<ScriptCommand>& commands, std::string& error) {
    const std::size_t first = runSetup(commands, error);
    if (!error.empty()) return false;
    return runFrom(commands, first, error);
}

}  // namespace sg
