// Authoring ranges: the values the authoring view lets an author give a node's number fields.
// Outside them a camera leaves the stage or never arrives, an overlay or a box leaves the
// screen; a value the file gives outside its range is an error at its line.

#include <array>
#include <fstream>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "tools/authoring/lint.h"

namespace sg {

namespace {

struct AuthoringRange {
    std::string_view field;
    double min, max;
};

// Of the node record.
constexpr std::array<AuthoringRange, 13> nodeRanges{{
    {"Move", -10, 10},
    {"MoveVertical", -10, 10},
    {"SpeedMove", 0.1, 5},
    {"Zoom", 0, 5},
    {"SpeedZoom", 0.1, 5},
    {"BlurHeight", 0, 2000},
    {"BlurWidht", 0, 2000},
    {"BlurX", -1000, 1000},
    {"BlurY", -1000, 1000},
    {"EnteringObjectHeight", 500, 2000},
    {"EnteringObjectWidth", 500, 2000},
    {"EnteringObjectX", -2000, 2000},
    {"EnteringObjectY", -2000, 2000},
}};

// Of a dialogue line (an entry of Texts).
constexpr std::array<AuthoringRange, 4> lineRanges{{
    {"textDialogPosition", -100, 100},
    {"pointerPosition", -200, 200},
    {"pointerRotation", -100, 100},
    {"naratorVerticalPosition", 150, 2000},
}};

std::string number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

template <std::size_t N>
void checkObject(const nlohmann::json& object, const std::array<AuthoringRange, N>& ranges, const std::string& file,
                 const std::string& pointer, Findings& findings) {
    if (!object.is_object()) return;
    for (const AuthoringRange& range : ranges) {
        const auto it = object.find(std::string(range.field));
        // A value of another type is the file check's to report.
        if (it == object.end() || !it->is_number()) continue;
        const double value = it->get<double>();
        if (value >= range.min && value <= range.max) continue;
        findings.error(Check::Ranges, file, pointer + "/" + std::string(range.field),
                       std::string(range.field) + " is " + number(value) + ", outside its range " + number(range.min) +
                           " to " + number(range.max));
    }
}

}  // namespace

void checkRanges(const AuthoringPack& pack, Findings& findings) {
    for (const PackChapter& chapter : pack.chapters) {
        if (!chapter.chapter) continue;  // unreadable: the file check says so
        std::ifstream in(pack.locate(chapter.path), std::ios::binary);
        const nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
        const auto parts = file.is_object() ? file.find("parts") : file.end();
        if (parts == file.end() || !parts->is_array()) continue;
        for (std::size_t p = 0; p < parts->size(); ++p) {
            const nlohmann::json& part = (*parts)[p];
            const auto nodes = part.is_object() ? part.find("nodes") : part.end();
            if (nodes == part.end() || !nodes->is_array()) continue;
            for (std::size_t n = 0; n < nodes->size(); ++n) {
                const nlohmann::json& node = (*nodes)[n];
                const std::string at = nodePointer(p, n);
                checkObject(node, nodeRanges, chapter.path, at, findings);
                const auto texts = node.is_object() ? node.find("Texts") : node.end();
                if (texts == node.end() || !texts->is_array()) continue;
                for (std::size_t t = 0; t < texts->size(); ++t)
                    checkObject((*texts)[t], lineRanges, chapter.path, at + "/Texts/" + std::to_string(t), findings);
            }
        }
    }
}

}  // namespace sg
