/*
 * Gives tests a bare engine with one empty scene on a simulated clock, which moves only when a
 * test steps it. `scene_` points into the engine, so it is valid only while `engine` lives.
 * TempDir is independent of both and gives a test a randomly named folder to write pack files
 * into.
 */
#include "tests/support/engine_fixture.h"

#include <fstream>
#include <random>

namespace sg::test {

SystemTime fixedStart() {
    SystemTime t;
    parseIsoUtc("2026-12-23T10:00:00Z", t);
    return t;
}

EngineFixture::EngineFixture() {
    EngineSetup setup;
    setup.clock = std::make_unique<SimulatedClock>(fixedStart());
    engine = std::make_unique<Engine>(std::move(setup));
    scene_ = &engine->scenes().createScene("Test");
}

EngineFixture::~EngineFixture() { engine.reset(); }

void EngineFixture::frames(int n) {
    for (int i = 0; i < n; ++i) engine->step(frameTime);
}

void EngineFixture::runFor(double seconds) {
    // The margin of 1e-9 absorbs rounding in the summed frame times: without it half a second
    // could take 31 frames instead of 30.
    const double end = engine->time() + seconds - 1e-9;
    while (engine->time() < end) engine->step(frameTime);
}

GameObject& EngineFixture::makeObject(std::string name, GameObject* parent) {
    if (parent) return parent->createChild(std::move(name));
    return scene_->createRoot(std::move(name));
}

TempDir::TempDir() {
    std::random_device device;
    path_ = std::filesystem::temp_directory_path() / ("storygame-test-" + std::to_string(device()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // Passing an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& relative, const std::string& contents) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << contents;
}

}  // namespace sg::test
