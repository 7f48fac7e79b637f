#pragma once
// The persistent key-value preference store: 32-bit integers and texts under text keys.
// Writes are visible to reads at once; flush() makes every write so far durable.
// A value keeps the kind it was written with: reading it as the other kind gives the default.

#include <memory>
#include <string>
#include <string_view>

#include "platform/ref.h"

namespace sg {

class PreferenceStore : public Object {
public:
    virtual ~PreferenceStore() = default;
    [[nodiscard]] virtual int getInt(std::string_view key, int defaultValue) = 0;
    [[nodiscard]] virtual std::string getString(std::string_view key, std::string_view defaultValue) = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    // Returns false when the writes could not be made durable (the reason is logged); the
    // values stay readable from memory and are tried again at the next flush.
    virtual bool flush() = 0;
};

// A store that lives in memory only: for tests and for running without a save file.
std::unique_ptr<PreferenceStore> makeMemoryPreferenceStore();

}  // namespace sg
