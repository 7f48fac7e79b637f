// storylint: checks content packs the way the game reads them and prints every problem.

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/sdl/sdl_text_metrics.h"
#include "tools/authoring/lint.h"

namespace {

// Scripts may depend on the exit statuses and JSON field names promised here, so a change to
// either belongs in this text too.
const char* const help = R"HELP(NAME
    storylint - check a storygame content pack

SYNOPSIS
    storylint [--json] [--strict] PACK...

DESCRIPTION
    Reads the pack (several packs are layered as the game's --content layers them: a
    file in a later pack replaces the file of the same path in an earlier one) through
    the game's own loaders and checks what the game would meet while playing:

    files       JSON syntax, unknown fields, wrong types, files a reference cannot read
    references  backgrounds, entering objects, effects and sounds by name; the states
                of the character controllers an animation asks for; the states and
                parameters inside every controller
    branches    per choice: the parts its answers jump to, the part reading continues
                at, sub-choice counts against the parts that follow; parts never
                played, parts reached by reading on into a branch, loops, nodes after a
                choice, the chapter's end
    speakers    the speaker of every speech and thought line is in its node's
                Characterrs; animation names are among the 44 (a reaction also without
                its "*"); every name is one of the cast
    texts       every key a chapter uses has English text (chapter N's texts lie in
                Languages/chapter<N+1>/); keys missing in other languages (warnings);
                catalogue lines the game would read surprisingly; label keys of the
                screens in Languages/Other/
    money       every priced answer has a free answer beside it; the chapter's end can
                be reached without spending
    ranges      the number fields of nodes and lines a file gives lie within their
                authoring ranges (camera moves and zooms, the blur, entering objects,
                bubble and narrator box placement)
    layout      every dialogue line in every language that has it, typed into its box's
                label (narrator box, speech bubble, thought bubble, chat bubble, call
                line box) at the size the game gives it and measured with the real fonts
                (game.json's families, through fontconfig): rows that overflow the box,
                words wider than the box, and characters no font can draw

    Every problem is printed as `file:line: message`; warnings as
    `file:line: warning: message`.

OPTIONS
    --json      print the findings as a JSON list of objects with file, path (pack
                path), line, severity ("error" or "warning"), check and message
    --strict    warnings also make the exit status 1
    --help      this text

EXIT STATUS
    0  no errors (warnings alone, unless --strict)
    1  one or more errors (or warnings with --strict)
    2  a mistake on the command line
)HELP";

}  // namespace

// Sets up in a fixed order: arguments, folder checks, log filter, pack, lint, output. Findings go
// to standard output; log messages, usage errors and the totals go to standard error, so the
// findings can be piped on their own.
int main(int argc, char** argv) {
    // Strict changes the exit status alone; the findings printed are the same with or without it.
    bool json = false, strict = false;
    std::vector<std::filesystem::path> packs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << help;
            return 0;
        } else if (arg == "--json") {
            json = true;
        } else if (arg == "--strict") {
            strict = true;
        } else if (arg.starts_with("-")) {
            std::cerr << "storylint: unknown option " << arg << " (see storylint --help)\n";
            return 2;
        } else {
            // Whatever is not an option is a pack, kept in the order given, since a later pack
            // replaces files of an earlier one.
            packs.emplace_back(arg);
        }
    }
    // Running the tool with no pack is a command line mistake, not an empty result, so it returns
    // 2 and cannot be mistaken for a pack without problems.
    if (packs.empty()) {
        std::cerr << "usage: storylint [--json] [--strict] PACK...   (see storylint --help)\n";
        return 2;
    }
    // Every folder is checked before any is loaded, so a mistyped name gives status 2 at once and
    // not a list of findings about missing files.
    for (const auto& pack : packs) {
        if (!std::filesystem::is_directory(pack)) {
            std::cerr << "storylint: " << pack.string() << " is not a folder\n";
            return 2;
        }
    }
    // Only problems are worth an author's eye; the loaders' own notes stay quiet.
    sg::Log::setSink([](sg::LogLevel level, std::string_view message) {
        // The comparison relies on the log levels being ordered by severity. What passes goes
        // straight to standard error and is not added to the findings, so a log warning by itself
        // changes neither the totals nor the exit status. The sink is set before the pack is built
        // so that it also covers messages from its construction.
        if (level >= sg::LogLevel::Warning) std::cerr << "storylint: " << message << "\n";
    });
    // The real fonts, as the game measures with them (also headless).
    sg::AuthoringPack pack(packs, std::make_unique<sg::SdlTextMetrics>());
    // Filled by lintPack and only read after that, so the printed list, the totals and the exit
    // status all describe the same set.
    sg::Findings findings;
    sg::lintPack(pack, findings);
    // Both writers need the pack's locator to give places in the files, so the pack has to be
    // alive until the output is done.
    if (json) findings.writeJson(std::cout, pack.locator());
    else findings.writeText(std::cout, pack.locator());
    // Pushes the findings out before the totals, so the totals come last when both streams share a
    // terminal or a file.
    std::cout.flush();
    // Written to standard error so that the output of --json stays parseable. The plural drops
    // only for exactly one: "1 error", but "0 errors".
    std::cerr << "storylint: " << findings.errors() << " error" << (findings.errors() == 1 ? "" : "s") << ", "
              << findings.warnings() << " warning" << (findings.warnings() == 1 ? "" : "s") << " in "
              << pack.jsonFiles.size() << " files\n";
    // Three warnings and no errors give status 0, or 1 with --strict; a single error gives 1
    // either way.
    const bool failed = findings.errors() > 0 || (strict && findings.warnings() > 0);
    return failed ? 1 : 0;
}
