#pragma once
// An engine on a pack written by the test, with the text catalogues and the progress store
// wired to it, and the log's warnings collected.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "home/process_state.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "services/prefs_manager.h"
#include "services/text_manager.h"
#include "tests/support/engine_fixture.h"

namespace sg::test {

class TextFixture : public ::testing::Test {
protected:
    TextFixture() {
        resetProcessState();
        Log::setSink([this](LogLevel level, std::string_view message) {
            if (level == LogLevel::Warning) warnings.emplace_back(message);
        });
    }
    ~TextFixture() override {
        engine.reset();
        resetProcessState();
    }

    // Builds the engine on the pack; values written to `prefs` before stay in its store.
    void startEngine(std::unique_ptr<TextMetrics> metrics = nullptr) {
        EngineSetup setup;
        setup.packs = {pack.path()};
        setup.prefs = std::move(pendingPrefs);
        setup.clock = std::make_unique<SimulatedClock>(fixedStart());
        setup.textMetrics = std::move(metrics);
        engine = std::make_unique<Engine>(std::move(setup));
        PrefsManager::use(engine->prefs(), engine->clock());
        TextManager::use(*engine);
        TxtUIMng::use(*engine);
        scene = &engine->scenes().createScene("Test");
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine->step(frameTime);
    }
    PreferenceStore& prefs() { return pendingPrefs ? *pendingPrefs : engine->prefs(); }

    // An object with a label of the given width (font size 20 unless said) under a canvas.
    Text& makeLabel(GameObject& parent, float width, std::string text = {}, int fontSize = 20) {
        GameObject& object = parent.createChild("Label");
        auto& rect = object.addComponent<RectTransform>();
        rect.sizeDelta = {width, 200};
        auto& label = object.addComponent<Text>();
        label.fontSize = fontSize;
        label.text = std::move(text);
        return label;
    }
    GameObject& makeCanvas(std::string name = "Canvas") {
        GameObject& canvas = scene->createRoot(std::move(name));
        canvas.addComponent<Canvas>();
        return canvas;
    }

    [[nodiscard]] bool warned(std::string_view part) const {
        for (const auto& w : warnings)
            if (w.find(part) != std::string::npos) return true;
        return false;
    }

    TempDir pack;
    std::unique_ptr<PreferenceStore> pendingPrefs = makeMemoryPreferenceStore();
    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
    std::vector<std::string> warnings;
};

// A catalogue file of key/text pairs in the normal form.
inline std::string catalogue(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string out;
    for (const auto& [key, text] : entries) out += "msgid \"" + key + "\"\nmsgstr \"" + text + "\"\n\n";
    return out;
}

}  // namespace sg::test
