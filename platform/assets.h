#pragma once
// Pack assets loaded once and shared read-only: templates, pictures, clips, animator
// controllers and the game's catalogues. Each asset type T provides
//   static std::shared_ptr<const T> loadAsset(Assets&, std::string_view path, std::string& error);

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "platform/fields.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace sg {

class GameObject;
class TypeRegistry;

// An object tree kept outside any scene; instantiate copies it.
class Template {
public:
    std::unique_ptr<GameObject> root;
    [[nodiscard]] const std::string& name() const;
    static std::shared_ptr<const Template> loadAsset(Assets& assets, std::string_view path, std::string& error);
    ~Template();
};

// A picture (SVG or PNG). Only its path and natural size are known here; backends decode it.
class Sprite {
public:
    std::string path;
    float width = 0, height = 0;  // natural size in pixels (SVG: its width/height or view box)
    static std::shared_ptr<const Sprite> loadAsset(Assets& assets, std::string_view path, std::string& error);
};

class Assets {
public:
    Assets(Resources& resources, TypeRegistry& types) : resources_(resources), types_(types) {}

    template <class T>
    Asset<T> load(std::string_view path, std::string* errorOut = nullptr) {
        std::string error;
        auto normalised = Resources::normalise(path);
        if (!normalised) {
            error = "'" + std::string(path) + "' is not a pack path";
        } else {
            auto key = std::make_pair(std::type_index(typeid(T)), *normalised);
            if (auto it = cache_.find(key); it != cache_.end())
                return Asset<T>(std::static_pointer_cast<const T>(it->second), *normalised);
            if (loading_.contains(key)) {
                error = "'" + *normalised + "' refers to itself";
            } else {
                loading_[key] = true;
                auto loaded = T::loadAsset(*this, *normalised, error);
                loading_.erase(key);
                if (loaded) {
                    cache_[key] = loaded;
                    return Asset<T>(std::move(loaded), *normalised);
                }
            }
        }
        if (errorOut) *errorOut = error;
        return {};
    }

    [[nodiscard]] Resources& resources() { return resources_; }
    [[nodiscard]] TypeRegistry& types() { return types_; }
    void clear() { cache_.clear(); }

private:
    Resources& resources_;
    TypeRegistry& types_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> cache_;
    std::map<std::pair<std::type_index, std::string>, bool> loading_;  // guards against cycles
};

template <class T>
bool detail::AssetSlotOf<T>::load(Assets& assets, std::string_view path, std::string& error) {
    asset_ = assets.load<T>(path, &error);
    return static_cast<bool>(asset_);
}

}  // namespace sg
