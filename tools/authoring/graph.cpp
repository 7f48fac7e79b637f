/*
 * Writes one chapter as DOT text: first a box for each part and a record for each choice, then the
 * edges between them. Node names tie the two halves together: p3 is part 3, c3 its choice, and a0
 * and a1 the ports of its answers. Jumps are read from the chapter's shape, so even a part that is
 * never played shows where its answers lead, while returns and reading on come from the steps of
 * the flow.
 */
#include "tools/authoring/graph.h"

#include <map>
#include <set>
#include <sstream>

#include "story/model/node_manager.h"
#include "tools/authoring/chapter_flow.h"
#include "tools/authoring/pack.h"

namespace sg {

namespace {

constexpr std::size_t beatsShown = 3;
// Counted in bytes, not characters: a text in two-byte letters is cut after about 21 of them. The
// three dots come on top.
constexpr std::size_t lineWidth = 42;

// A text cut to one short row, at a character boundary.
std::string clipped(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    if (text.size() <= lineWidth) return text;
    // A byte of the form 10xxxxxx continues a character, so the cut moves back to where that
    // character begins. With a two-byte letter in bytes 41 and 42, the cut goes from 42 to 41 and
    // the letter is dropped whole.
    std::size_t cut = lineWidth;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "...";
}

// Text inside a record label: its structure characters and quotes escaped.
std::string recordText(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (std::string_view("{}|<>\"\\").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

// Text inside a quoted label: quotes and backslashes escaped; `\l` rows stay as written.
std::string quoted(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

std::string shown(const TextTable* texts, const std::string& key) { return clipped(lookupText(texts, key)); }

// Only the first AnimList entry counts; with no entry, or with NONE, the name is empty and the row
// shows the text alone.
std::string speakerOf(const Texts& line) {
    const std::string who = line.AnimList.empty() ? "" : line.AnimList.front().Character;
    return who == "NONE" ? "" : who;
}

// The first beats of a part, one row each.
std::vector<std::string> firstBeats(const PackChapter& chapter, std::size_t part, const TextTable* texts) {
    std::vector<std::string> rows;
    auto add = [&](std::string row) {
        // The cap is checked here too, because one node can hold several lines and pass three rows
        // before the outer loop looks again. The speaker's name is part of the row and uses up
        // some of its 42 bytes.
        if (rows.size() < beatsShown) rows.push_back(clipped(std::move(row)));
    };
    for (std::size_t n = 0; n < chapter.nodeCount(part) && rows.size() < beatsShown; ++n) {
        const NodeManager* node = chapter.node(part, n);
        if (!node) continue;
        // A background change yields its one row, and whatever else the node has set is not shown.
        if (node->ChangeBg) {
            add("[" + node->BgName + "]");
            continue;
        }
        if (node->EnableText)
            for (const auto& line : node->Texts) {
                const std::string who = speakerOf(line);
                const std::string text = lookupText(texts, line.TextToSet);
                add(who.empty() ? text : who + (line.IsThinking ? " (thinks): " : ": ") + text);
            }
        // A camera move may carry texts, added above, but its chat, call and outfit fields are
        // ignored.
        if (node->MoveCamera) continue;
        if (node->EnableSms)
            for (const auto& sms : node->SMS) add("chat " + (sms.MyPhone ? std::string("me") : sms.Character) + ": " +
                                                  lookupText(texts, sms.SmsText));
        else if (node->EnablePhone)
            for (const auto& line : node->Phone)
                add("call " + (line.IsFirst ? node->CharPhone1 : node->CharPhone2) + ": " +
                    lookupText(texts, line.PhoneText));
        if (node->IsCloth) add(node->GoToWardrobe ? "[dress room]" : "[outfits]");
    }
    return rows;
}

}  // namespace

std::string chapterGraph(const PackChapter& chapter, const TextTable* texts) {
    const ChapterShape shape = ChapterShape::of(chapter);
    const ChapterFlow flow(shape);
    const int parts = static_cast<int>(shape.parts.size());
    std::ostringstream dot;
    const std::string name = chapter.index >= 0 ? "chapter" + std::to_string(chapter.index) : "chapter";
    dot << "digraph \"" << quoted(name) << "\" {\n"
        << "  graph [rankdir=TB, fontname=\"DejaVu Sans\", label=\"" << quoted(chapter.path)
        << "\", labelloc=t, nodesep=0.4, ranksep=0.5];\n"
        << "  node [shape=box, style=rounded, fontname=\"DejaVu Sans\", fontsize=10];\n"
        << "  edge [fontname=\"DejaVu Sans\", fontsize=9];\n"
        << "  start [shape=circle, label=\"start\", width=0.5];\n"
        << "  end [shape=doublecircle, label=\"end\", width=0.5];\n";

    for (int p = 0; p < parts; ++p) {
        std::string label = "Part " + std::to_string(p) + "\\l";
        // Each row is escaped before its closing \l is added; escaping the finished label would
        // turn the row break into a visible backslash and letter.
        for (const auto& row : firstBeats(chapter, static_cast<std::size_t>(p), texts)) label += quoted(row) + "\\l";
        const bool played = flow.partReached(p);
        if (!played) label += "(never played)\\l";
        dot << "  p" << p << " [label=\"" << label << "\"";
        if (!played) dot << ", style=\"rounded,dashed,filled\", fillcolor=\"#e6e6e6\", color=\"#b00000\"";
        dot << "];\n";
        const auto& part = shape.parts[static_cast<std::size_t>(p)];
        if (part.choiceNode < 0) continue;
        const NodeManager* node = chapter.node(static_cast<std::size_t>(p), static_cast<std::size_t>(part.choiceNode));
        std::string record = "{";
        record += recordText(node && !node->QuestionChoice.empty() ? shown(texts, node->QuestionChoice) : "(choice)");
        for (std::size_t k = 0; k < part.answers.size(); ++k) {
            const auto& a = part.answers[k];
            std::string text = std::to_string(k) + ": " + shown(texts, a.key);
            if (a.price > 0) text += "  [" + std::to_string(a.price) + " Diamonds]";
            if (a.sub) text += "  (sub-parts: " + std::to_string(a.count) + ")";
            record += "|<a" + std::to_string(k) + "> " + recordText(text);
        }
        record += "}";
        // The record was escaped piece by piece, quotes included. Passing it through quoted as
        // well would double those backslashes and undo the escapes of its structure characters.
        dot << "  c" << p << " [shape=record, style=filled, fillcolor=\"#fff4d6\", label=\"" << record << "\"];\n";
        dot << "  p" << p << " -> c" << p << " [style=bold];\n";
    }

    // An index outside the chapter means its end: with 5 parts, 4 gives p4, while 5 and -1 both
    // give end.
    auto target = [&](PartIndex part) { return part >= parts || part < 0 ? std::string("end") : "p" + std::to_string(part); };
    dot << "  start -> p0;\n";
    // Jumps are fixed by the layout; returns and reading on depend on the signals met on the
    // way, so they come from every way of reading the flow found.
    for (int p = 0; p < parts; ++p) {
        const auto& part = shape.parts[static_cast<std::size_t>(p)];
        for (int k = 0; k < static_cast<int>(part.answers.size()); ++k) {
            const PartIndex to = ChapterFlow::branchPartOf(part, p, k);
            const auto& a = part.answers[static_cast<std::size_t>(k)];
            dot << "  c" << p << ":a" << k << " -> " << target(to) << " [color=\"#b07000\"";
            if (a.price > 0) dot << ", label=\"" << a.price << " Diamonds\"";
            dot << "];\n";
        }
    }
    // The flow can enter one part with different signals, as separate states, and each may give
    // the same step. The set draws such steps once, yet a return and reading on between the same
    // two parts stay two edges.
    std::set<std::tuple<int, int, StepKind>> drawn;
    for (const auto& step : flow.steps()) {
        if (step.kind == StepKind::Jump) continue;
        const int from = flow.states()[step.from].part;
        if (!drawn.insert({from, step.targetPart, step.kind}).second) continue;
        dot << "  p" << from << " -> " << target(step.targetPart);
        if (step.kind == StepKind::Return) dot << " [style=dashed, color=\"#2060b0\", label=\"return\"]";
        dot << ";\n";
    }
    dot << "}\n";
    return dot.str();
}

}  // namespace sg
