#pragma once
// What opening a chapter sets before the chapter scene starts. The home screen's loading
// dialog and the app's start straight into a chapter (--chapter) both go through here, so a
// chapter opens the same way either way.

namespace sg {

// The outfit the chapter was last read in (or the one of the chapter before) becomes the one
// worn, stored at once.
void wearChapterOutfit(int chapter);
// The chapter scene will show this chapter, with its texts in the selected language.
void openChapterTexts(int chapter);
// Both, in that order.
void prepareChapter(int chapter);

}  // namespace sg
