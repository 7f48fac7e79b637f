// Test-only program for the screen read-back check: where the rows of the labels that show a
// text are on the game's screenshots. It plays a script headless, as `storygame --headless`
// does, with the real fonts and a save of its own, but draws nothing; at every `shot FILE.png`
// command of the script it writes, after the events so far, one transcript event per row of
// every active label with a text that is not fully transparent:
//
//   {"t":..,"ev":"text-row","shot":"FILE.png","row":I,"left":L,"top":T,"width":W,"height":H,"size":S,"text":"..."}
//
// with the place row I is drawn in, in the pixels of a screenshot of the run's --size (y down),
// the label's font size in pixels there, and the label's whole text.
//
//   text_boxes [storygame options: --content, --save, --clock, --chapter, --script, --size]
//              --transcript FILE|-
// Exits 2 on a usage or script mistake.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/script_runner.h"
#include "app/transcript.h"
#include "platform/sdl/frame_drawer.h"
#include "platform/ui.h"
#include "tests/programs/headless_game.h"

namespace {

using namespace sg;

void reportLabels(Engine& engine, const std::string& shot, const CanvasView& view) {
    engine.forEachObject([&](GameObject& object) {
        if (!object.activeInHierarchy()) return;
        Text* label = object.getComponent<Text>();
        if (!label || !object.rectTransform() || label->text.find_first_not_of(" \n") == std::string::npos ||
            label->color.a <= 0)
            return;
        for (const auto& [i, row] : label->shownRows()) {
            const SDL_FPoint p = view.toPixels({row.x, row.y}), q = view.toPixels({row.x + row.width, row.y + row.height});
            engine.events().emit("text-row", EventFields{{"shot", shot},
                                                         {"row", i},
                                                         {"left", std::lround(std::min(p.x, q.x))},
                                                         {"top", std::lround(std::min(p.y, q.y))},
                                                         {"width", std::lround(std::abs(q.x - p.x))},
                                                         {"height", std::lround(std::abs(q.y - p.y))},
                                                         {"size", std::lround(static_cast<float>(label->shownFontSize()) * view.scale)},
                                                         {"text", label->text}});
        }
    });
}

int run(const std::vector<std::string>& args) {
    std::vector<std::string> gameArgs{"--headless"};
    gameArgs.insert(gameArgs.end(), args.begin(), args.end());
    std::string error;
    auto options = parseCommandLine(gameArgs, error);
    if (!options || !options->save || !options->script || !options->transcript) {
        std::cerr << "text_boxes: " << (options ? "give --save FILE, --script FILE and --transcript FILE" : error) << "\n";
        return 2;
    }
    std::vector<ScriptCommand> commands;
    if (!readScript(*options, "text_boxes", commands)) return 2;
    std::ofstream transcriptFile;
    bool transcriptOk = true;
    std::ostream* transcriptOut = openTranscript(options->transcript, transcriptFile, transcriptOk);
    if (!transcriptOk || !transcriptOut) return 2;

    int status = 0;
    HeadlessGame headless(*options);
    Game& game = headless.game();
    game.engine().setEventSink(
        std::make_unique<TranscriptWriter>(*transcriptOut, [&game] { return game.engine().realTime(); }));
    game.boot(options->chapter);
    const CanvasView view = CanvasView::fit(options->width, options->height);
    // The script's commands one at a time, so that the labels are reported at each screenshot.
    ScriptRunner runner(game, headless.clock(), headless.host(), std::nullopt);
    const std::size_t first = runner.runSetup(commands, error);
    for (std::size_t i = first; error.empty() && i < commands.size(); ++i) {
        const ScriptCommand& command = commands[i];
        if (command.name == "shot") {
            reportLabels(game.engine(), command.args.at(0), view);
            continue;
        }
        if (!runner.runFrom(std::vector<ScriptCommand>{command}, 0, error)) break;
    }
    if (!error.empty()) {
        std::cerr << "text_boxes: " << options->script->string() << ": " << error << "\n";
        status = 2;
    }
    game.quit();
    return status;
}

}  // namespace

int main(int argc, char** argv) { return run(std::vector<std::string>(argv + 1, argv + argc)); }
