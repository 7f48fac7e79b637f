#pragma once
// The chapter runner, on the chapter's root object: resumes the chapter at its stored
// position, activates one node at a time, turns taps into progress, follows the branch
// signals a choice leaves, stores the reading position and finishes the chapter.
// Its progress state is static and shared by everything in the chapter scene.

#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "story/part_index.h"

namespace sg {

class NodeManager;

class ChapterManager final : public Component {
    SG_COMPONENT(ChapterManager)
public:
    static int Chapter;
    static int WhatPart;
    static int Node;  // -1 before the first node of a part
    static bool CanClick;
    static bool cameraMooving;
    // Branch signals, written by the choice handlers and consumed when a part ends.
    static bool IsChoice;
    static int HowMuchChoice;
    static bool IsSubChoice;
    static int SubChoices;
    static int SubPosition;
    static void resetStatics();
    // Clears the branch signals (done when a chapter starts, so that a chapter left in the
    // middle of a branch cannot derail the next one).
    static void clearBranchSignals();

    std::vector<Ref<GameObject>> ListOfParts;
    std::vector<Ref<GameObject>> ListOfNodes;

    void GoToPart(int i, bool IsFromStart);
    void GoToNode(int i);
    // Starts the branch part of an answer taken in the active part. A part that is no part
    // after the choice is reported, and reading goes on after the choice's branches (or the
    // chapter ends when that is no part either).
    void enterBranch(PartIndex part);
    void Click();
    void continueToNextChapter();
    static void SaveCurrectNode();

    // The record of the active node; null when no node is active.
    [[nodiscard]] NodeManager* activeNode() const;
    // Whether Click() would make a step of the story now (without doing it): advance to the
    // next node, or show the next line, message or call line (or end that sequence).
    [[nodiscard]] bool clickWouldAct() const;

protected:
    void start() override;

private:
    [[nodiscard]] int partCount() const;
};

}  // namespace sg
