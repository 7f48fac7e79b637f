#include "story/chapter_manager.h"

#include <charconv>

#include "home/global_data.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "services/prefs_manager.h"
#include "story/main_manager.h"
#include "story/model/node_manager.h"

namespace sg {

int ChapterManager::Chapter = 0;
int ChapterManager::WhatPart = 0;
int ChapterManager::Node = 0;
bool ChapterManager::CanClick = false;
bool ChapterManager::cameraMooving = false;
bool ChapterManager::IsChoice = false;
int ChapterManager::HowMuchChoice = 0;
bool ChapterManager::IsSubChoice = false;
int ChapterManager::SubChoices = 0;
int ChapterManager::SubPosition = -1;

void ChapterManager::resetStatics() {
    Chapter = 0;
    WhatPart = 0;
    Node = 0;
    CanClick = false;
    cameraMooving = false;
    clearBranchSignals();
}

void ChapterManager::clearBranchSignals() {
    IsChoice = false;
    HowMuchChoice = 0;
    IsSubChoice = false;
    SubChoices = 0;
    SubPosition = -1;
}

void ChapterManager::start() {
    CanClick = true;
    ListOfParts.clear();
    for (std::size_t i = 0; i < gameObject().childCount(); ++i) ListOfParts.emplace_back(gameObject().child(i));

    const std::string& name = gameObject().name();
    int number = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (ec != std::errc() || end != name.data() + name.size()) {
        Log::error("the chapter root is named '" + name + "', not a chapter number: the chapter cannot start");
        return;
    }
    Chapter = number;
    clearBranchSignals();

    WhatPart = PrefsManager::getChapterCurrentPart(Chapter);
    Node = PrefsManager::getChapterCurrentNode(Chapter);
    const int parts = partCount();
    if (WhatPart < 0) {
        Log::warning("stored part " + std::to_string(WhatPart) + " of chapter " + std::to_string(Chapter) +
                     " is negative: reading restarts at the first part");
        WhatPart = 0;
        Node = -1;
    }
    if (WhatPart > parts - 1 && WhatPart > 0) {
        // The runner only ever stores a part it is reading: a changed file or a chapter that
        // became shorter. Everything the chapter has lies behind that point, so it counts as read.
        Log::warning("stored part " + std::to_string(WhatPart) + " of chapter " + std::to_string(Chapter) +
                     " is past its last part (" + std::to_string(parts) +
                     " parts): the chapter counts as read to its end");
    }
    if (WhatPart < parts) {
        // A stored node one past the last would resume at a node that does not exist: the part
        // is read again from its first node instead. The last node's own index keeps its meaning
        // (the part counts as finished).
        const int nodeCount = static_cast<int>(ListOfParts[static_cast<std::size_t>(WhatPart)]->childCount());
        if (Node > nodeCount - 1 || Node < -1) {
            Log::warning("stored node " + std::to_string(Node) + " does not fit part " + std::to_string(WhatPart) +
                         " of chapter " + std::to_string(Chapter) + ": the part restarts at its first node");
            Node = -1;
        }
    }
    PrefsManager::saveChapterPartsCount(Chapter, parts);
    GoToPart(WhatPart, true);
    if (MainManager::instance) MainManager::instance->ChapMng = Ref<ChapterManager>(*this);
}

void ChapterManager::GoToPart(int i, bool IsFromStart) {
    if (i < 0) {
        Log::warning("part " + std::to_string(i) + " of chapter " + std::to_string(Chapter) +
                     " does not exist: the chapter ends here");
        i = partCount();
    }
    if (i > partCount() - 1) {
        if (Engine* e = engine()) e->events().emit("chapter-end", EventFields{{"chapter", Chapter}});
        if (PrefsManager::isRewardedForChapter(Chapter)) {
            continueToNextChapter();
        } else if (MainManager::instance) {
            MainManager::instance->showGetReward(Chapter);
        } else {
            continueToNextChapter();
        }
        return;
    }
    for (auto& part : ListOfParts)
        if (part) part->setActive(false);
    WhatPart = i;
    GameObject* part = ListOfParts[static_cast<std::size_t>(i)].get();
    if (!part) return;
    part->setActive(true);
    ListOfNodes.clear();
    for (std::size_t n = 0; n < part->childCount(); ++n) ListOfNodes.emplace_back(part->child(n));
    if (!IsFromStart) Node = -1;
    GoToNode(Node + 1);
}

void ChapterManager::GoToNode(int i) {
    const int nodeCount = static_cast<int>(ListOfNodes.size());
    if (Node >= nodeCount - 1) {
        const int finished = WhatPart;
        const bool branchEnds = IsSubChoice || IsChoice;
        int whatPart = WhatPart;
        PartIndex next;
        if (IsSubChoice) {
            IsSubChoice = false;
            next = PartIndex{SubChoices} + (SubPosition != -1 ? SubPosition : WhatPart);
            whatPart = saturatedInt(next);
            IsChoice = false;
        } else if (IsChoice) {
            whatPart = HowMuchChoice;
            next = PartIndex{HowMuchChoice} + 1;
            IsChoice = false;
        } else {
            next = PartIndex{WhatPart} + 1;
        }
        if (!isPartToReadOn(next, partCount())) {
            // The counts of the choice's answers do not fit the chapter.
            Log::warning(std::string(branchEnds ? "the branch that ended in part " : "part ") +
                         std::to_string(finished) + " of chapter " + std::to_string(Chapter) + " leads on to part " +
                         std::to_string(next) + ", but the chapter has " + std::to_string(partCount()) +
                         " parts: the chapter ends here");
            next = partCount();
        } else {
            WhatPart = whatPart;
        }
        GoToPart(static_cast<int>(next), false);
        return;
    }
    for (auto& node : ListOfNodes)
        if (node) node->setActive(false);
    Node = i;
    if (i < 0 || i >= nodeCount || !ListOfNodes[static_cast<std::size_t>(i)]) return;
    if (Engine* e = engine())
        e->events().emit("node", EventFields{{"chapter", Chapter}, {"part", WhatPart}, {"node", Node}});
    ListOfNodes[static_cast<std::size_t>(i)]->setActive(true);
}

void ChapterManager::enterBranch(PartIndex part) {
    const int parts = partCount();
    if (isBranchPart(part, WhatPart, parts)) {
        GoToPart(static_cast<int>(part), false);
        return;
    }
    // As if the branch had been read: reading goes on after the choice's branches.
    const PartIndex after = PartIndex{HowMuchChoice} + 1;
    IsChoice = false;
    IsSubChoice = false;
    const bool goesOn = after > WhatPart && after < parts;
    Log::warning("an answer of the choice in part " + std::to_string(WhatPart) + " of chapter " +
                 std::to_string(Chapter) + " leads to part " + std::to_string(part) +
                 ", which is no part after the choice (the chapter has " + std::to_string(parts) + " parts): " +
                 (goesOn ? "reading goes on at part " + std::to_string(after) + ", after the choice's branches"
                         : std::string("the chapter ends here")));
    GoToPart(goesOn ? static_cast<int>(after) : parts, false);
}

int ChapterManager::partCount() const { return static_cast<int>(ListOfParts.size()); }

NodeManager* ChapterManager::activeNode() const {
    if (Node < 0 || Node >= static_cast<int>(ListOfNodes.size())) return nullptr;
    GameObject* node = ListOfNodes[static_cast<std::size_t>(Node)].get();
    return node ? node->getComponent<NodeManager>() : nullptr;
}

bool ChapterManager::clickWouldAct() const {
    const NodeManager* n = activeNode();
    if (n && n->changingBackground()) return false;
    const bool sequencesDone = !n || (n->CountOfTexts <= 1 && n->CountOfSms <= 1 && n->CountOfPhone <= 1);
    if (CanClick && !cameraMooving && sequencesDone) return true;
    if (!n || (n->MoveCamera && !n->EnableText)) return false;
    // The tap goes to the running chat, dialogue or call (in that order), which takes it when
    // its item is complete and the node has shown the first one itself (see Click): it shows the
    // next item, or ends the sequence.
    if (n->CountOfSms >= 1 && n->EnableSms) return NodeManager::CanSms && n->CountItSms > 0;
    if (n->CountOfTexts >= 1 && n->EnableText) return NodeManager::CanText && n->CountIt > 0;
    if (n->CountOfPhone >= 1 && n->EnablePhone) return NodeManager::CanPhone && n->CountItPhone > 0;
    return false;
}

void ChapterManager::Click() {
    // The background node passes the story on itself once its change is done; a tap before
    // that would run ahead of it and cut its change short.
    NodeManager* n = activeNode();
    if (n && n->changingBackground()) return;
    const bool sequencesDone = !n || (n->CountOfTexts <= 1 && n->CountOfSms <= 1 && n->CountOfPhone <= 1);
    if (CanClick && !cameraMooving && sequencesDone) {
        GoToNode(Node + 1);
        return;
    }
    if (!n) return;
    if (n->MoveCamera && !n->EnableText) return;
    // A sequence takes taps once the node has shown its first item itself: a tap in the frame
    // between setting it up and opening it would show an item of a chat or call not yet open.
    if (n->CountOfSms >= 1 && n->EnableSms) {
        if (n->CountItSms > 0) n->GoToSms(0);
    } else if (n->CountOfTexts >= 1 && n->EnableText) {
        if (n->CountIt > 0) n->GoToText();
    } else if (n->CountOfPhone >= 1 && n->EnablePhone) {
        if (n->CountItPhone > 0) n->GoToPhone(0);
    }
}

void ChapterManager::continueToNextChapter() {
    PrefsManager::unlockChapter(Chapter + 1);
    PrefsManager::setChapterFinished(Chapter, true);
    PrefsManager::setLastClothForChapter(Chapter, PrefsManager::getWardrobe());
    PrefsManager::resetTimerSpeedup();
    PrefsManager::setTimerForNextChapter();
    GlobalData::nextChapterFlag = true;
    if (Engine* e = engine()) e->scenes().loadSceneAsync("Start");
}

void ChapterManager::SaveCurrectNode() {
    if (IsChoice) return;
    PrefsManager::saveChapterCurrentPart(Chapter, WhatPart);
    PrefsManager::saveChapterCurrentNode(Chapter, Node - 1);
}

}  // namespace sg
