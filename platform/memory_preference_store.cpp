/*
 * Keeps preferences in a map that lasts as long as the store, each value being either an integer
 * or a text. Reading an absent key gives the caller's default; so does reading a value of the
 * other kind, but with a warning, as nothing is converted.
 */
#include <map>
#include <string>
#include <variant>

#include "platform/log.h"
#include "platform/preference_store.h"

namespace sg {

namespace {

class MemoryPreferenceStore final : public PreferenceStore {
public:
    int getInt(std::string_view key, int defaultValue) override {
        const auto found = values_.find(key);
        if (found == values_.end()) return defaultValue;
        if (const int* value = std::get_if<int>(&found->second)) return *value;
        Log::warning("preference \"" + std::string(key) + "\" holds a text but is read as an integer; using the default");
        return defaultValue;
    }

    std::string getString(std::string_view key, std::string_view defaultValue) override {
        const auto found = values_.find(key);
        if (found == values_.end()) return std::string(defaultValue);
        if (const std::string* value = std::get_if<std::string>(&found->second)) return *value;
        Log::warning("preference \"" + std::string(key) + "\" holds an integer but is read as a text; using the default");
        return std::string(defaultValue);
    }

    void setInt(std::string_view key, int value) override { set(key, value); }
    void setString(std::string_view key, std::string_view value) override { set(key, std::string(value)); }
    // Writes take effect in the map at once, so there is nothing left to flush.
    bool flush() override { return true; }

private:
    // Replaces the value together with its kind, so a key that held a text can become an integer.
    void set(std::string_view key, std::variant<int, std::string> value) {
        const auto found = values_.find(key);
        if (found != values_.end()) {
            found->second = std::move(value);
        } else {
            values_.emplace(std::string(key), std::move(value));
        }
    }

    // The transparent std::less<> lets find() take a string_view without building a std::string
    // for each lookup.
    std::map<std::string, std::variant<int, std::string>, std::less<>> values_;
};

}  // namespace

std::unique_ptr<PreferenceStore> makeMemoryPreferenceStore() { return std::make_unique<MemoryPreferenceStore>(); }

}  // namespace sg
