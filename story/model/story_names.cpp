/*
 * Supplies the fixed name lists of the story as function-local statics, built on the first call
 * and returned by const reference, so callers share one copy. Position carries meaning in the
 * character list, and characterIndex turns a name into that position. The list with "NONE" is
 * derived from the plain one, and the background list is flattened from chapter groups.
 */
#include "story/model/story_names.h"

#include <algorithm>

namespace sg {

const std::vector<std::string>& characterNames() {
    // Inserting or moving a name shifts the index of those after it; "Maria" is 2 here.
    static const std::vector<std::string> names{"Destiny", "Sophia", "Maria", "Olivia", "Emma",
                                                "Dylan",   "Logan",  "George", "Jack",  "Richard"};
    return names;
}

const std::vector<std::string>& characterNamesWithNone() {
    static const std::vector<std::string> names = [] {
        // "NONE" pushes the names up by one: "Destiny" is 0 in characterNames() but 1 here, so
        // indices of the two lists must not be mixed.
        std::vector<std::string> all{"NONE"};
        for (const auto& n : characterNames()) all.push_back(n);
        return all;
    }();
    return names;
}

const std::vector<std::string>& animationNames() {
    static const std::vector<std::string> names{
        "WALK",          "WALKLOOP",        "ANGRYP1",         "HAPPYP1",        "NORMALP1",       "PHONECALL",
        "PHONECALLANGRY", "PHONECALLHAPPY", "PHONECALLSAD",    "SADP1",          "IDDLEANGRYP1",   "IDDLEHAPPYP1",
        "IDDLENORMAL",   "IDDLESADP1",      "PHONECALLIDDLE",  "PHONECALLIDDLEANGRY", "PHONECALLIDDLEHAPPY",
        "PHONECALLIDDLESAD", "ANGRYR*",     "CONFUSED*",       "DANCE*",         "DANCE1*",        "EXCITED*",
        "KISS",          "KISS1",           "SCARED*",         "SMILE*",         "SUPRISED*",      "THINKING1*",
        "TWISTEYES*",    "WINK*",           "WORRIED*",        "ANGRYRSTATE",    "CONFUSEDSTATE",  "DANCE1STATE",
        "DANCESTATE",    "EXCITEDSTATE",    "SCAREDSTATE",     "SMILESTATE",     "SUPRISEDSTATE",  "THINKINGSTATE",
        "TWISTEYESSTATE", "WORRIEDSTATE",   "WINKSTATE"};
    return names;
}

const std::vector<std::string>& enteringObjectNames() {
    static const std::vector<std::string> names{"NONE", "Dog", "Cocain", "Man", "Roses"};
    return names;
}

const std::vector<BackgroundPick>& backgroundPickList() {
    static const std::vector<BackgroundPick> list = [] {
        // A vector of pairs keeps the chapters in written order; a map sorted by label would put
        // "Chapter 10" before "Chapter 2".
        const std::vector<std::pair<std::string, std::vector<std::string>>> groups{
            {"Chapter 1",
             {"cofeeny", "destiniroom", "emaroom", "househall", "INCAR", "livingroom", "nightstreet", "office",
              "rooftop", "smithhouse"}},
            {"Chapter 2",
             {"boutique", "elevator", "hall", "hall1", "hoffice", "hotelentry", "kitchen", "kitchenlove", "raped",
              "room103"}},
            {"Chapter 3", {"apartment_x", "beachlake", "desroom", "dilroom", "hotelbar", "hotelparty", "sity", "sophiaroom"}},
            {"Chapter 4", {"bathlove", "bathroom", "beachlove", "cottage", "desstrip", "logroom"}},
            {"Chapter 5", {"carhand", "carlove", "parking"}},
            {"Chapter 6", {"rroom", "sroom"}},
            {"Chapter 7", {"apartment1", "club", "emmaslepy", "officelove", "oroom"}},
            {"Chapter 8", {"girlslove", "newroom", "restaurant", "road", "taxides"}},
            {"Chapter 9", {"cottage1", "frontr"}},
            {"Chapter 10", {"frontc", "jroom", "park"}},
            {"Chapter 11", {"cottageema"}},
            {"Chapter 12", {"plane", "planelove"}},
            {"Chapter /", {"BED", "black", "frontc"}},
        };
        std::vector<BackgroundPick> all;
        // The label goes into displayPath only, so "frontc", listed under two labels, gives two
        // entries with the same value.
        for (const auto& [label, names] : groups)
            for (const auto& n : names) all.push_back({label + "/" + n, n});
        return all;
    }();
    return list;
}

int characterIndex(std::string_view name) {
    const auto& names = characterNames();
    // The match is exact, case included: "Emma" gives 4, while "emma" and "NONE" give -1, which
    // must be tested before it is used as an index.
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

}  // namespace sg
