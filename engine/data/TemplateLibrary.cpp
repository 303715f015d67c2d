#include "engine/data/TemplateLibrary.h"

#include <filesystem>
#include <unordered_map>

#include "engine/core/GameObject.h"

namespace engine::data {

TemplateLibrary& TemplateLibrary::Of(Engine& engine) {
    // Keyed by address: a later engine at the same address finds only empty handles here,
    // since its predecessor's template store died with it.
    static std::unordered_map<const Engine*, TemplateLibrary> libraries;
    return libraries[&engine];
}

std::string TemplateLibrary::Resolve(const std::string& path) const {
    std::filesystem::path p(path);
    if (p.is_absolute())
        return p.string();
    return (std::filesystem::path(assetsRoot) / p).string();
}

std::string TemplateLibrary::Key(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().generic_string();
}

GameObject* TemplateLibrary::Find(const std::string& key) const {
    auto it = _roots.find(key);
    return it == _roots.end() ? nullptr : it->second.Get();
}

void TemplateLibrary::Add(const std::string& key, GameObject* root) {
    _roots[key] = root;
}

}  // namespace engine::data
