#pragma once
// A headless engine on simulated time for tests: 60 frames a second, an in-memory store and a
// clock that starts at a fixed instant.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace sg::test {

inline constexpr double frameTime = 1.0 / 60.0;

SystemTime fixedStart();  // 2026-12-23T10:00:00Z

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture();
    ~EngineFixture() override;

    // Runs n frames of 1/60 s.
    void frames(int n = 1);
    // Runs frames until `seconds` of game time have passed.
    void runFor(double seconds);

    Scene& scene() { return *scene_; }
    GameObject& makeObject(std::string name = "Object", GameObject* parent = nullptr);

    std::unique_ptr<Engine> engine;
    Scene* scene_ = nullptr;
};

// A temporary folder removed when the test ends.
class TempDir {
public:
    TempDir();
    ~TempDir();
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    void write(const std::string& relative, const std::string& contents) const;

private:
    std::filesystem::path path_;
};

}  // namespace sg::test
