#include "tools/authoring/findings.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tools/authoring/json_lines.h"

namespace sg {

const char* checkName(Check check) {
    switch (check) {
        case Check::Files: return "files";
        case Check::References: return "references";
        case Check::Branches: return "branches";
        case Check::Speakers: return "speakers";
        case Check::Texts: return "texts";
        case Check::Money: return "money";
        case Check::Ranges: return "ranges";
        case Check::Layout: return "layout";
    }
    return "files";
}

// Severity and check are not part of the key: if the same message at the same place comes first as
// an error and then as a warning, the error stays and the warning is dropped.
void Findings::add(Finding finding) {
    auto key = std::make_tuple(finding.file, finding.pointer, finding.line, finding.message);
    if (!seen_.insert(std::move(key)).second) return;
    findings_.push_back(std::move(finding));
}

void Findings::error(Check check, std::string file, std::string pointer, std::string message) {
    add({Severity::Error, check, std::move(file), std::move(pointer), 0, std::move(message)});
}

void Findings::warning(Check check, std::string file, std::string pointer, std::string message) {
    add({Severity::Warning, check, std::move(file), std::move(pointer), 0, std::move(message)});
}

void Findings::errorAt(Check check, std::string file, int line, std::string message) {
    add({Severity::Error, check, std::move(file), "", line, std::move(message)});
}

void Findings::warningAt(Check check, std::string file, int line, std::string message) {
    add({Severity::Warning, check, std::move(file), "", line, std::move(message)});
}

std::size_t Findings::errors() const {
    return static_cast<std::size_t>(
        std::count_if(findings_.begin(), findings_.end(), [](const Finding& f) { return f.severity == Severity::Error; }));
}

std::size_t Findings::warnings() const { return findings_.size() - errors(); }

void Findings::resolveLines(const Locator& locate) {
    std::map<std::string, std::unique_ptr<JsonLineIndex>> indexes;
    // Map nodes stay put as more files are added, so the views held by earlier indexes remain
    // valid.
    std::map<std::string, std::string> texts;  // the index views the text
    for (Finding& f : findings_) {
        if (f.line > 0 || f.file.empty()) continue;
        if (f.pointer.empty()) {
            f.line = 1;  // the file as a whole
            continue;
        }
        auto it = indexes.find(f.file);
        if (it == indexes.end()) {
            // A file that can't be opened reads as empty text; its index then holds nothing and
            // lineOf answers 1.
            std::ifstream in(locate(f.file), std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            texts[f.file] = s.str();
            it = indexes.emplace(f.file, std::make_unique<JsonLineIndex>(texts[f.file])).first;
        }
        f.line = it->second->lineOf(f.pointer);
    }
}

// The pointers lead into findings_, so the result must not be used after another add. Order goes
// by pack path, with findings on the pack as a whole first because their path is empty, and the
// stable sort keeps findings on the same line in the order they were reported.
std::vector<const Finding*> Findings::sorted() const {
    std::vector<const Finding*> out;
    out.reserve(findings_.size());
    for (const Finding& f : findings_) out.push_back(&f);
    std::stable_sort(out.begin(), out.end(), [](const Finding* a, const Finding* b) {
        return std::tie(a->file, a->line) < std::tie(b->file, b->line);
    });
    return out;
}

namespace {
std::string shownFile(const Finding& f, const Findings::Locator& locate) {
    if (f.file.empty()) return "(pack)";
    return locate(f.file).string();
}
}  // namespace

void Findings::writeText(std::ostream& out, const Locator& locate) const {
    for (const Finding* f : sorted()) {
        out << shownFile(*f, locate);
        if (f->line > 0) out << ":" << f->line;
        out << ": " << (f->severity == Severity::Warning ? "warning: " : "") << f->message << "\n";
    }
}

void Findings::writeJson(std::ostream& out, const Locator& locate) const {
    nlohmann::json list = nlohmann::json::array();
    for (const Finding* f : sorted()) {
        list.push_back({{"file", shownFile(*f, locate)},
                        {"path", f->file},
                        {"line", f->line},
                        {"severity", f->severity == Severity::Error ? "error" : "warning"},
                        {"check", checkName(f->check)},
                        {"message", f->message}});
    }
    out << list.dump(2) << "\n";
}

}  // namespace sg
