// In the browser there is no fontconfig: the page brings the pack's fonts as files in one
// folder (scripts/web puts them there).

#include "platform/sdl/font_finder.h"

namespace sg {

std::unique_ptr<FontFinder> makeSystemFontFinder() { return std::make_unique<FolderFontFinder>("/fonts"); }

}  // namespace sg
