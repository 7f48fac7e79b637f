// storygraph: a chapter's parts and branches as a Graphviz graph.

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "services/language_codes.h"
#include "tools/authoring/graph.h"
#include "tools/authoring/pack.h"
#include "tools/authoring/spawn.h"

namespace {

// The HELP delimiter is needed: the text contains a closing parenthesis followed by a quote, in
// "(never played)", which would end a raw string without a delimiter.
const char* const help = R"HELP(NAME
    storygraph - draw a chapter's parts and branches

SYNOPSIS
    storygraph [--svg FILE] [--lang CODE] PACK... CHAPTER

DESCRIPTION
    Reads the packs (layered as the game's --content layers them) and writes the
    chapter's reading graph in Graphviz DOT to standard output, or with --svg draws it
    into an SVG file through Graphviz's dot.

    CHAPTER is the chapter's number (its entry in the chapter catalogue, from 0) or the
    pack path of a chapter file (chapters/chapter0.json).

    The graph shows:
      - each part as a box with its first beats: backgrounds in [brackets], dialogue
        lines with their speaker, chat messages and call lines, dress rooms; texts
        are shown through the chapter's catalogue (English unless --lang);
      - each choice as a record below its part: the question, then one row per answer
        with its price in Diamonds and, for sub-choice answers, their sub-parts;
      - jumps from each answer to its branch part (brown), returns from a branch to the
        part after the choice's branches (dashed blue), reading on to the next part
        (black), and the chapter's start and end;
      - parts no way of reading reaches, dashed on grey, "(never played)".

OPTIONS
    --svg FILE   run `dot -Tsvg -o FILE` on the graph instead of printing it
    --lang CODE  show the texts of that language (one of en de ar es fr it pt pl ru
                 tr); keys it lacks show in English
    --help       this text

EXIT STATUS
    0 the graph was written; 1 the chapter could not be read or dot failed; 2 a
    mistake on the command line
)HELP";

int usageError(const std::string& message) {
    std::cerr << "storygraph: " << message << " (see storygraph --help)\n";
    return 2;
}

}  // namespace

// Settles the command line first, then finds the chapter, builds its text table, and makes the
// graph once as a string that is either printed or piped to dot.
int main(int argc, char** argv) {
    std::vector<std::string> positional;
    std::string svg, lang = "en";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << help;
            return 0;
        } else if (arg == "--svg" || arg == "--lang") {
            if (i + 1 >= argc) return usageError(arg + " needs a value");
            (arg == "--svg" ? svg : lang) = argv[++i];
        } else if (arg.starts_with("-")) {
            return usageError("unknown option " + arg);
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() < 2) return usageError("give one or more packs and a chapter");
    // Checked after the loop but before any pack is read, so an unknown code is a command line
    // mistake with status 2.
    if (!sg::isLanguageCode(lang)) return usageError("unknown language " + lang);
    const std::string which = positional.back();
    // With the chapter taken off, what remains are the packs in the order given.
    positional.pop_back();
    std::vector<std::filesystem::path> packs;
    for (const auto& p : positional) {
        if (!std::filesystem::is_directory(p)) return usageError(p + " is not a folder");
        packs.emplace_back(p);
    }

    // Owns the loaded chapters. The chapter pointer below refers into pack.chapters, so the pack
    // must outlive it and its chapter list must not change while the pointer is in use.
    sg::AuthoringPack pack(packs);
    // Collects what loading has to say but is not printed; an unreadable chapter is referred to
    // storylint below.
    sg::Findings findings;
    pack.loadChapters(findings);
    const sg::PackChapter* chapter = nullptr;
    // Digits alone mean a catalogue number, anything else a pack path: "0" is compared with the
    // index, "chapters/chapter0.json" with the path. The search has no early exit, so the last
    // match stays.
    const bool number = !which.empty() && which.find_first_not_of("0123456789") == std::string::npos;
    for (const auto& c : pack.chapters)
        if (number ? c.index == std::stoi(which) : c.path == which) chapter = &c;
    // Two failures are told apart: here the catalogue has no such entry, while the next test
    // catches an entry whose chapter file did not load.
    if (!chapter) {
        std::cerr << "storygraph: no chapter " << which << " in the chapter catalogue\n";
        return 1;
    }
    if (!chapter->chapter) {
        std::cerr << "storygraph: " << chapter->path << " cannot be read (storylint says why)\n";
        return 1;
    }
    sg::TextTable texts;
    // A chapter with a negative index has no catalogue to load, so the table stays empty.
    if (chapter->index >= 0) {
        // English goes in first and the chosen language is laid over it, skipping empty texts.
        // With English a="Hi", b="Bye" and German a="Hallo", b="", the table ends as a="Hallo",
        // b="Bye". Reversing the order would let English overwrite the translation.
        if (auto en = pack.chapterTexts(chapter->index, "en")) texts = std::move(*en);
        if (lang != "en")
            if (auto other = pack.chapterTexts(chapter->index, lang))
                for (auto& [key, text] : *other)
                    if (!text.empty()) texts[key] = text;
    }
    const std::string dot = sg::chapterGraph(*chapter, &texts);
    if (svg.empty()) {
        std::cout << dot;
        return 0;
    }
    // Each argument is passed on its own without a shell, so blanks or quotes in the file name
    // need no escaping. The graph travels through standard input, so no temporary file is made.
    const auto result = sg::runProgram({"dot", "-Tsvg", "-o", svg}, dot);
    // Has to be tested before the status, which says nothing about dot when the program never ran.
    if (!result.started) {
        std::cerr << "storygraph: cannot run Graphviz's dot (is the graphviz package installed?)\n";
        return 1;
    }
    // dot's own error text is passed on unchanged, with no newline added.
    if (result.status != 0) {
        std::cerr << "storygraph: dot failed: " << result.errors;
        return 1;
    }
    return 0;
}
