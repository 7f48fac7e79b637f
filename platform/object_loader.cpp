/*
 * Turns JSON into game objects and fills their component fields in two passes. TreeBuilder creates
 * the objects recursively, a JsonFieldReader reads each component's plain fields, and the
 * component is remembered with its JSON. Once the objects exist, resolveRefs visits the remembered
 * components again to bind the fields that name other objects by path. A field of the wrong kind
 * does not stop the load: it keeps its value, and the LoadReport gets an issue with a JSON pointer
 * to the place. The JSON must stay alive and unchanged through both passes, because builder and
 * readers point into it.
 */
#include "platform/object_loader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/type_registry.h"
#include "platform/ui.h"

namespace sg {

using nlohmann::json;

void LoadReport::add(std::string file, std::string where, std::string message) {
    issues.push_back({std::move(file), std::move(where), std::move(message)});
}

std::string LoadReport::describe() const {
    std::string out;
    for (const auto& issue : issues) {
        // An empty pointer means the file's top value and is printed as "/".
        out += issue.file + ":" + (issue.where.empty() ? "/" : issue.where) + ": " + issue.message + "\n";
    }
    return out;
}

void LoadReport::logAll() const {
    for (const auto& issue : issues)
        Log::warning(issue.file + ":" + (issue.where.empty() ? "/" : issue.where) + ": " + issue.message);
}

namespace {

std::string jsonKind(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::string: return "a text";
        case json::value_t::array: return "a list";
        case json::value_t::object: return "an object";
        // The kinds left for parsed JSON are the signed, unsigned and floating-point numbers.
        default: return "a number";
    }
}

// Escapes a key for use as one step of a JSON pointer: "a/b~c" becomes "a~1b~0c". Going through
// the key once keeps the ~ of an inserted ~1 from being escaped again.
std::string escapePointer(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

// Reads one JSON object (or, for list elements, one JSON value) into the visited fields.
// With resolveRefs set, only reference fields are read (the second pass, once every object
// of the file exists); otherwise reference fields are only checked for their type.
class JsonFieldReader final : public FieldVisitor {
public:
    // The value and the file name are kept by reference and refs by pointer, so they must outlive
    // the reader.
    JsonFieldReader(const json& value, Assets& assets, LoadReport& report, const std::string& file, std::string where,
                    const RefResolver* refs, bool resolveRefs)
        : value_(value), assets_(assets), report_(report), file_(file), where_(std::move(where)), refs_(refs),
          resolveRefs_(resolveRefs) {}
    // A reader for a value inside another one; its JSON path is only spelled out for messages.
    JsonFieldReader(const json& value, const JsonFieldReader& parent, std::string_view name, long index)
        : value_(value), assets_(parent.assets_), report_(parent.report_), file_(parent.file_), refs_(parent.refs_),
          resolveRefs_(parent.resolveRefs_), parent_(&parent), nameInParent_(name), indexInParent_(index) {}

    // Names the fields that were not visited (unknown to the type).
    void reportUnknown(const std::vector<std::string_view>& alsoKnown = {}) {
        // The second pass stays silent here, or each unknown field would be reported twice.
        if (resolveRefs_ || !value_.is_object()) return;
        // Each key is counted once when first visited, so equal counts mean that nothing is
        // unknown and the scan can be skipped.
        if (seenCount_ == value_.size()) return;
        // Counts in the same iteration order as index(), because the seen marks are stored by
        // position.
        std::size_t position = 0;
        for (auto it = value_.begin(); it != value_.end(); ++it, ++position) {
            const std::string& key = it.key();
            if (wasSeen(position, key)) continue;
            if (std::find(alsoKnown.begin(), alsoKnown.end(), key) != alsoKnown.end()) continue;
            report_.add(file_, where() + "/" + escapePointer(key), "unknown field \"" + key + "\"");
        }
    }

    void visit(std::string_view name, bool& v) override {
        if (resolveRefs_) return;
        if (const json* j = member(name, true)) {
            if (j->is_boolean()) v = j->get<bool>();
            else wrong(name, *j, "true or false");
        }
    }
    void visit(std::string_view name, int& v) override {
        if (resolveRefs_) return;
        if (const json* j = member(name, true)) {
            // Compares in 64 bits before narrowing, so 3000000000 is reported instead of wrapping
            // to a negative int.
            if (j->is_number_integer() && j->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                j->get<std::int64_t>() <= std::numeric_limits<int>::max()) {
                v = static_cast<int>(j->get<std::int64_t>());
            } else if (j->is_number_float() && std::floor(j->get<double>()) == j->get<double>() &&
                       std::abs(j->get<double>()) < 2e9) {
                // A number written with a decimal point is accepted when it has no fraction: 3.0
                // gives 3, while 2.5 is reported. The 2e9 bound lies inside the range of a 32-bit
                // int, so the cast cannot overflow.
                v = static_cast<int>(j->get<double>());
            } else {
                wrong(name, *j, "a whole number");
            }
        }
    }
    void visit(std::string_view name, float& v) override {
        if (resolveRefs_) return;
        if (const json* j = member(name, true)) {
            if (j->is_number()) v = j->get<float>();
            else wrong(name, *j, "a number");
        }
    }
    void visit(std::string_view name, double& v) override {
        if (resolveRefs_) return;
        if (const json* j = member(name, true)) {
            if (j->is_number()) v = j->get<double>();
            else wrong(name, *j, "a number");
        }
    }
    void visit(std::string_view name, std::string& v) override {
        if (resolveRefs_) return;
        if (const json* j = member(name, true)) {
            if (j->is_string()) v = j->get<std::string>();
            else wrong(name, *j, "a text");
        }
    }
    void visit(std::string_view name, Vec2& v) override {
        if (resolveRefs_) return;
        if (const json* j = member(name, true)) {
            if (!readNumbers(*j, 2, 2, &v.x, &v.y, nullptr)) wrong(name, *j, "a list of two numbers");
        }
    }
    void visit(std::string_view name, Vec3& v) override {
        if (resolveRefs_) return;
        if (const json* j = member(name, true)) {
            // Goes through a local so that z becomes 0 when the list has two numbers: [3, 4] gives
            // (3, 4, 0), whatever z was before. A rejected list leaves all three parts alone.
            float z = 0;
            if (!readNumbers(*j, 2, 3, &v.x, &v.y, &z)) wrong(name, *j, "a list of two or three numbers");
            else v.z = z;
        }
    }
    void visit(std::string_view name, Color& v) override {
        if (resolveRefs_) return;
        if (const json* j = member(name, true)) {
            if (j->is_string()) {
                if (auto c = parseHtmlColor(j->get<std::string>())) v = *c;
                else wrong(name, *j, "a colour like \"#RRGGBB\" or \"#RRGGBBAA\"");
            } else if (j->is_array() && (j->size() == 3 || j->size() == 4) &&
                       std::all_of(j->begin(), j->end(), [](const json& e) { return e.is_number(); })) {
                // List channels are taken as they stand, already on the 0 to 1 scale, unlike the
                // text form, whose bytes are divided by 255. Three numbers leave the colour
                // opaque.
                v = {(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>(),
                     j->size() == 4 ? (*j)[3].get<float>() : 1.0f};
            } else {
                wrong(name, *j, "a colour like \"#RRGGBB\" or a list of 3 or 4 numbers");
            }
        }
    }
    void visit(std::string_view name, EnumSlot& slot) override {
        if (resolveRefs_) return;
        if (const json* j = member(name, true)) {
            const auto& names = slot.names();
            if (j->is_string()) {
                auto it = std::find(names.begin(), names.end(), j->get<std::string>());
                if (it != names.end()) {
                    // The position in names() is the value passed on, so the second name sets 1.
                    slot.set(static_cast<int>(it - names.begin()));
                    return;
                }
            }
            // Reached both for a value that is not a text and for a text that matches no name, so
            // the message lists the accepted ones.
            std::string choices;
            for (auto n : names) choices += (choices.empty() ? "" : ", ") + std::string(n);
            wrong(name, *j, "one of " + choices);
        }
    }
    // Does its work over both passes: the first only checks that the value is a text or null, the
    // second looks the path up and binds the slot. The target may come later in the file than the
    // object that names it, which is why binding has to wait.
    void visit(std::string_view name, RefSlot& slot) override {
        const json* j = member(name, !resolveRefs_);
        if (!j) return;
        // Null leaves the slot as it was, whereas a null asset field clears its slot.
        if (j->is_null()) return;
        if (!j->is_string()) {
            // Reported in the first pass only, to keep the message from appearing twice.
            if (!resolveRefs_) wrong(name, *j, "a path to an object");
            return;
        }
        if (!resolveRefs_) return;
        const std::string path = j->get<std::string>();
        GameObject* target = refs_ ? refs_->resolve(path) : nullptr;
        if (!target) {
            // A path that leads nowhere is told apart from one whose object lacks the needed
            // component, since the author mends them in different places.
            report_.add(file_, pointer(name), "no object at \"" + path + "\"");
        } else if (!slot.assignFromObject(*target)) {
            report_.add(file_, pointer(name), "\"" + path + "\" does not have the component this field needs");
        }
    }
    void visit(std::string_view name, AssetSlot& slot) override {
        if (resolveRefs_) return;
        if (const json* j = member(name, true)) {
            if (j->is_null()) {
                // Null and the empty text both clear the slot, which lets an object drop an asset
                // that its template had set.
                slot.clear();
                return;
            }
            if (!j->is_string()) {
                wrong(name, *j, "a pack path");
                return;
            }
            const std::string path = j->get<std::string>();
            if (path.empty()) {
                slot.clear();
                return;
            }
            std::string error;
            if (!slot.load(assets_, path, error)) report_.add(file_, pointer(name), error);
        }
    }
    // Runs in both passes, because a record may itself hold reference fields that only the second
    // pass can bind.
    void visit(std::string_view name, RecordSlot& slot) override {
        if (const json* j = member(name, true)) {
            if (!j->is_object()) {
                if (!resolveRefs_) wrong(name, *j, "an object");
                return;
            }
            // The nested reader inherits the pass and the resolver from this one; index -1 marks a
            // step by name, not by position.
            JsonFieldReader nested(*j, *this, name, -1);
            slot.visitFields(nested);
            nested.reportUnknown();
        }
    }
    void visit(std::string_view name, ListSlot& slot) override {
        const json* j = member(name, true);
        if (!j) return;
        if (!j->is_array()) {
            if (!resolveRefs_) wrong(name, *j, "a list");
            return;
        }
        // Only the first pass sets the length. The second finds the elements already filled and
        // merely binds references inside them.
        if (!resolveRefs_) slot.resize(j->size());
        // The list's own path step, then the element's index.
        JsonFieldReader list(*j, *this, name, -1);
        // Bounded by the slot's size too, since the second pass relies on the length the slot has
        // by then.
        for (std::size_t i = 0; i < j->size() && i < slot.size(); ++i) {
            JsonFieldReader element((*j)[i], list, {}, static_cast<long>(i));
            // Lets a visit with an empty name read the element itself, as a list of plain numbers
            // needs, while named fields are still looked up inside an object.
            element.elementMode_ = true;
            slot.visitElement(i, element);  // a record element checks its own fields
        }
    }

private:
    // The JSON value for a field: the member `name`, or the value itself for list elements.
    const json* member(std::string_view name, bool markSeen) {
        if (elementMode_ && name.empty()) return &value_;
        // A value that is not an object has no members, so its fields look absent and keep their
        // values.
        if (!value_.is_object()) return nullptr;
        // Authored objects hold a handful of the many fields a type has: a scan of a flat list
        // that compares lengths first beats the map's ordered search here.
        if (!indexed_) index();
        const std::size_t count = std::min(entryCount_, inlineEntries);
        for (std::size_t position = 0; position < entryCount_; ++position) {
            // Entries past the inline ones continue in moreEntries_: with 20 keys, position 18 is
            // moreEntries_[2].
            const Entry& e = position < count ? entries_[position] : moreEntries_[position - count];
            if (e.key->size() != name.size() || e.key->compare(0, name.size(), name) != 0) continue;
            if (markSeen || resolveRefs_) markSeen_(position, *e.key);
            return e.value;
        }
        return nullptr;
    }
    // Lists the members once, in iteration order. The entries are pointers into the JSON, so
    // nothing is copied.
    void index() {
        indexed_ = true;
        for (auto it = value_.begin(); it != value_.end(); ++it) {
            Entry e{&it.key(), &*it};
            if (entryCount_ < inlineEntries) entries_[entryCount_] = e;
            else moreEntries_.push_back(e);
            ++entryCount_;
        }
    }
    void markSeen_(std::size_t position, const std::string& key) {
        // The first 64 positions have a bit each, and later ones are kept as keys. Either way a
        // key counts once however often it is visited, which reportUnknown() needs for its
        // comparison with the object's size.
        if (position < 64) {
            const std::uint64_t bit = std::uint64_t{1} << position;
            if (!(seenBits_ & bit)) ++seenCount_;
            seenBits_ |= bit;
        } else if (std::find(seenMore_.begin(), seenMore_.end(), key) == seenMore_.end()) {
            seenMore_.push_back(key);
            ++seenCount_;
        }
    }
    [[nodiscard]] bool wasSeen(std::size_t position, const std::string& key) const {
        if (position < 64) return (seenBits_ >> position) & 1;
        return std::find(seenMore_.begin(), seenMore_.end(), key) != seenMore_.end();
    }
    // The JSON pointer of this reader's value.
    [[nodiscard]] std::string where() const {
        if (!parent_) return where_;
        std::string base = parent_->where();
        if (indexInParent_ >= 0) return base + "/" + std::to_string(indexInParent_);
        if (nameInParent_.empty()) return base;
        return base + "/" + escapePointer(nameInParent_);
    }
    [[nodiscard]] std::string pointer(std::string_view name) const {
        // An empty name means the reader's own value, so no step is added for a plain list
        // element.
        if (name.empty()) return where();
        return where() + "/" + escapePointer(name);
    }
    void wrong(std::string_view name, const json& got, const std::string& expected) {
        report_.add(file_, pointer(name), "expected " + expected + ", found " + jsonKind(got));
    }
    // Checks the length and the kind of each element before the first write, so a false result
    // leaves the outputs untouched.
    static bool readNumbers(const json& j, std::size_t minCount, std::size_t maxCount, float* a, float* b, float* c) {
        if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
        for (const auto& e : j)
            if (!e.is_number()) return false;
        *a = j[0].get<float>();
        *b = j[1].get<float>();
        // With only two numbers the third output keeps what the caller put there.
        if (c && j.size() > 2) *c = j[2].get<float>();
        return true;
    }

    const json& value_;
    Assets& assets_;
    LoadReport& report_;
    const std::string& file_;
    // Used only by a reader without a parent; nested readers work out their place from the three
    // parent fields below.
    std::string where_;
    const RefResolver* refs_;
    bool resolveRefs_;
    bool elementMode_ = false;
    // Not owned. Nested readers are locals of the parent's visit() calls, so the parent outlives
    // them.
    const JsonFieldReader* parent_ = nullptr;
    std::string_view nameInParent_;
    long indexInParent_ = -1;
    struct Entry {
        const std::string* key = nullptr;
        const json* value = nullptr;
    };
    // Objects with up to 16 keys are indexed inside the reader, without a heap allocation.
    static constexpr std::size_t inlineEntries = 16;
    bool indexed_ = false;
    std::size_t entryCount_ = 0;
    std::array<Entry, inlineEntries> entries_{};
    std::vector<Entry> moreEntries_;
    std::uint64_t seenBits_ = 0;
    std::size_t seenCount_ = 0;
    // Views of keys held by the JSON object, valid as long as it is.
    std::vector<std::string_view> seenMore_;
};

// ---- object trees ---------------------------------------------------------------------------

struct PendingComponent {
    // Not owned: the component belongs to the object it is attached to.
    Component* component;
    // Points into the JSON given to build(), which must stay in place until resolveRefs() has run.
    const json* value;
    std::string where;
};

// Builds trees and gathers their components in pending_. One builder can serve several trees of a
// file, with a single resolveRefs() after the last build(), so that references between them can be
// bound.
class TreeBuilder {
public:
    TreeBuilder(Assets& assets, LoadReport& report, const std::string& file)
        : assets_(assets), report_(report), file_(file) {}

    // Calls itself for children and returns null only when the value is not an object. The where
    // argument is the JSON pointer of the value and grows by one step per level, such as
    // "/roots/0/children/1".
    std::unique_ptr<GameObject> build(const json& value, const std::string& where) {
        if (!value.is_object()) {
            report_.add(file_, where, "expected an object, found " + jsonKind(value));
            return nullptr;
        }
        std::unique_ptr<GameObject> object;
        // Taken out of turn, before the loop, because the template supplies the object that the
        // other keys then change.
        if (auto it = value.find("template"); it != value.end()) {
            object = instantiateTemplate(*it, where + "/template");
        }
        // A template that failed to load still leaves an object to work on, so the other keys are
        // read and their problems reported in the same run.
        if (!object) object = std::make_unique<GameObject>("GameObject");

        for (auto it = value.begin(); it != value.end(); ++it) {
            const std::string& key = it.key();
            const json& v = *it;
            const std::string at = where + "/" + escapePointer(key);
            if (key == "name") {
                if (v.is_string()) object->setName(v.get<std::string>());
                else report_.add(file_, at, "expected a text, found " + jsonKind(v));
            } else if (key == "active") {
                if (v.is_boolean()) object->setActive(v.get<bool>());
                else report_.add(file_, at, "expected true or false, found " + jsonKind(v));
            } else if (key == "transform") {
                readTransform(*object, v, at);
            } else if (key == "rect") {
                RectTransform* rect = object->rectTransform();
                // A rect on an object that has no RectTransform yet adds one; otherwise the
                // existing one is changed and keeps the fields not given.
                if (!rect) rect = &object->addComponent<RectTransform>();
                JsonFieldReader reader(v, assets_, report_, file_, at, nullptr, false);
                rect->visitFields(reader);
                reader.reportUnknown();
            } else if (key == "components") {
                readComponents(*object, v, at);
            } else if (key == "children") {
                if (!v.is_array()) {
                    report_.add(file_, at, "expected a list, found " + jsonKind(v));
                    continue;
                }
                // Listed children are adopted one by one after being built. One that is not an
                // object is reported and left out, while the messages for the others keep their
                // positions in the JSON.
                for (std::size_t i = 0; i < v.size(); ++i)
                    if (auto child = build(v[i], at + "/" + std::to_string(i))) object->adopt(std::move(child));
            } else if (key != "template") {
                report_.add(file_, at, "unknown field \"" + key + "\"");
            }
        }
        return object;
    }

    // Second pass: references, now that every object exists.
    void resolveRefs(const RefResolver& resolver) {
        for (auto& pending : pending_) {
            // A component that is no longer alive by the second pass gets no references.
            if (!pending.component->alive()) continue;
            // Starts from a fresh reader over the same JSON, now with a resolver, so plain fields
            // are passed over and keep their first-pass values.
            JsonFieldReader reader(*pending.value, assets_, report_, file_, pending.where, &resolver, true);
            pending.component->visitFields(reader);
        }
    }

private:
    std::unique_ptr<GameObject> instantiateTemplate(const json& value, const std::string& where) {
        if (!value.is_string()) {
            report_.add(file_, where, "expected a pack path, found " + jsonKind(value));
            return nullptr;
        }
        std::string error;
        auto tmpl = assets_.load<Template>(value.get<std::string>(), &error);
        if (!tmpl) {
            report_.add(file_, where, error);
            return nullptr;
        }
        // Hands out a copy, so the changes made by the object's other keys do not reach the loaded
        // template.
        return tmpl->root->cloneTree();
    }

    void readTransform(GameObject& object, const json& v, const std::string& at) {
        // Gives the transform's values the shape of visitable fields, so they get the same checks
        // and messages as component fields.
        struct TransformFields {
            Vec3 position;
            Vec3 scale{1, 1, 1};
            float rotation = 0;
            void visitFields(FieldVisitor& f) {
                field(f, "position", position);
                field(f, "scale", scale);
                field(f, "rotation", rotation);
            }
        } fields;
        Transform& t = object.transform();
        // Begins with the current values so that absent keys keep what the template set:
        // {"rotation": 90} leaves position and scale alone.
        fields.position = t.localPosition();
        fields.scale = t.localScale();
        fields.rotation = t.localRotation();
        JsonFieldReader reader(v, assets_, report_, file_, at, nullptr, false);
        fields.visitFields(reader);
        reader.reportUnknown();
        // The reader passes over a value that is not an object without a word, so the kind is
        // reported here. The setters below then only write the old values back.
        if (!v.is_object()) report_.add(file_, at, "expected an object, found " + jsonKind(v));
        t.setLocalPosition(fields.position);
        t.setLocalScale(fields.scale);
        t.setLocalRotation(fields.rotation);
    }

    void readComponents(GameObject& object, const json& v, const std::string& at) {
        if (!v.is_array()) {
            report_.add(file_, at, "expected a list, found " + jsonKind(v));
            return;
        }
        for (std::size_t i = 0; i < v.size(); ++i) {
            const json& c = v[i];
            const std::string where = at + "/" + std::to_string(i);
            // The order of the tests matters: reading c["type"] from a const object requires that
            // the key exists.
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                report_.add(file_, where, "a component needs a \"type\"");
                continue;
            }
            const std::string type = c["type"].get<std::string>();
            // Created before looking for an existing component, so an unknown type name is caught
            // in either case.
            std::unique_ptr<Component> component = assets_.types().create(type);
            if (!component) {
                report_.add(file_, where + "/type", "unknown component type \"" + type + "\"");
                continue;
            }
            // A component of the same type that the object already has (from its template, or
            // the RectTransform of "rect") is configured rather than added again.
            Component* target = object.componentNamed(type);
            // When the object already has this type, the new component is dropped at the end of
            // the turn. Two entries of one type in a list thus configure the same component, and
            // the later values win.
            if (!target) target = &object.attach(std::move(component));
            JsonFieldReader reader(c, assets_, report_, file_, where, nullptr, false);
            target->visitFields(reader);
            // The type was read above and not through a field visit, so it has to be named as
            // known.
            reader.reportUnknown({"type"});
            // Components that came from a template are queued too when they are listed here, since
            // their entry may set references.
            pending_.push_back({target, &c, where});
        }
    }

    Assets& assets_;
    LoadReport& report_;
    const std::string& file_;
    std::vector<PendingComponent> pending_;
};

// Looks paths up from the root of a single tree, for trees loaded without a scene.
class TreeResolver final : public RefResolver {
public:
    explicit TreeResolver(GameObject& root) : root_(root) {}
    GameObject* resolve(std::string_view path) const override { return followPath(root_, path); }

private:
    GameObject& root_;
};

// Looks paths up through the scene, so the roots have to be adopted before it is used.
class SceneResolver final : public RefResolver {
public:
    explicit SceneResolver(Scene& scene) : scene_(scene) {}
    GameObject* resolve(std::string_view path) const override { return scene_.find(path); }

private:
    Scene& scene_;
};

}  // namespace

// Reads one object into whatever fields the callback visits. With refs given the callback runs
// twice, so it must visit the same fields each time and do nothing that may not be repeated.
// Without refs, reference fields are checked for their kind but never bound.
void readFields(const json& value, const std::function<void(FieldVisitor&)>& visitFields, Assets& assets,
                LoadReport& report, const std::string& file, const std::string& where, const RefResolver* refs) {
    if (!value.is_object()) {
        report.add(file, where, "expected an object, found " + jsonKind(value));
        return;
    }
    JsonFieldReader reader(value, assets, report, file, where, nullptr, false);
    visitFields(reader);
    reader.reportUnknown({"type"});
    if (refs) {
        JsonFieldReader refReader(value, assets, report, file, where, refs, true);
        visitFields(refReader);
    }
}

std::unique_ptr<GameObject> loadObjectTree(const json& value, Assets& assets, LoadReport& report,
                                           const std::string& file) {
    TreeBuilder builder(assets, report, file);
    auto root = builder.build(value, "");
    // Null only when the top value is not an object; lesser problems still give a tree, and the
    // caller learns of them from the report.
    if (!root) return nullptr;
    TreeResolver resolver(*root);
    builder.resolveRefs(resolver);
    return root;
}

void loadSceneRoots(Scene& scene, const json& value, Assets& assets, LoadReport& report, const std::string& file) {
    if (!value.is_object()) {
        report.add(file, "", "expected an object, found " + jsonKind(value));
        return;
    }
    TreeBuilder builder(assets, report, file);
    // Runs before the check for the list, so stray keys are reported even when the roots are
    // missing.
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (it.key() != "roots") report.add(file, "/" + escapePointer(it.key()), "unknown field \"" + it.key() + "\"");
    }
    auto roots = value.find("roots");
    if (roots == value.end() || !roots->is_array()) {
        report.add(file, "/roots", "a scene needs a list \"roots\"");
        return;
    }
    // Holds the finished roots until the whole list has been built, so none joins the scene while
    // others are still being read.
    std::vector<std::unique_ptr<GameObject>> built;
    for (std::size_t i = 0; i < roots->size(); ++i)
        if (auto root = builder.build((*roots)[i], "/roots/" + std::to_string(i))) built.push_back(std::move(root));
    for (auto& root : built) scene.adoptRoot(std::move(root));
    // All roots are in the scene by now, so a component under "/roots/0" can name an object under
    // "/roots/3".
    SceneResolver resolver(scene);
    builder.resolveRefs(resolver);
}

// Returns JSON null on failure and puts the reason in the report. A file that contains just null
// gives the same value, so the report is what tells the two apart.
json parsePackJson(Assets& assets, std::string_view path, LoadReport& report) {
    auto text = assets.resources().readFile(path);
    if (!text) {
        report.add(std::string(path), "", "file not found in the content packs");
        return json();
    }
    try {
        return json::parse(*text);
    } catch (const json::parse_error& error) {
        // Turns the parser's exception into an issue, so malformed content reaches the author like
        // any other problem.
        report.add(std::string(path), "", std::string("not valid JSON: ") + error.what());
        return json();
    }
}

}  // namespace sg
