// storygame in the browser. The page passes what its address asks for as arguments: a chapter
// to open (as --chapter does), a transcript on the console ("-"); the content, the fonts and the
// save are the page's own.

#include <iostream>

#include "app/command_line.h"
#include "app/web_run.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = sg::parseCommandLine(args, error);
    if (!options) {
        std::cerr << "storygame: " << error << "\n";
        return 2;
    }
    if (options->headless || options->script || !options->content.empty() || options->save || options->shots) {
        std::cerr << "storygame: the page plays its own content with its own save (no --headless, --script, --content, --save or --shots)\n";
        return 2;
    }
    return sg::runWeb(*options);
}
