#pragma once
// The story's way to the chapter texts and to sound: every text key the stage shows and every
// clip it plays goes through these, so the story does not care how they are provided.

#include <string>
#include <string_view>

#include "platform/ui.h"

namespace sg {

// The chapter catalogue's text for a key, or the key itself when it has none.
std::string translate(std::string_view key);
// Where a story text (a line, a call line, a message) authored to start at the left stands in
// the chapters' language: a language read right to left starts its lines at the right. Other
// alignments stay as authored.
TextAnchor storyAlignment(TextAnchor authored);
// Music by catalogue name.
void playMusic(std::string_view name);
// A sound effect by catalogue name.
void playEffect(std::string_view name);

}  // namespace sg
