/*
 * Maps the template paths written in scene data to files and to roots already built. Roots are
 * kept by normalised key from one load to the next, while failures and resolved paths are
 * remembered only until the outermost load ends, which `_loads` tracks.
 */
#include "engine/data/TemplateLibrary.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/GameObject.h"

namespace engine::data {

std::string TemplateLibrary::Resolve(const std::string& path) const {
    std::filesystem::path p(path);
    if (p.is_absolute())
        return p.string();
    return (std::filesystem::path(assetsRoot) / p).string();
}

bool TemplateLibrary::ResolveInside(const std::string& path, std::string& full,
                                    std::string& why) const {
    // Outside a load nothing is remembered, so each call looks at the disk again.
    if (_loads == 0)
        return ResolveNow(path, full, why);
    // Keyed by the root too: a root set again mid-load resolves afresh.
    auto [it, added] = _resolved.try_emplace(assetsRoot + '\0' + path);
    Resolved& r = it->second;
    // A refusal is kept as well, with its reason, so each path is worked out once per load.
    if (added)
        r.ok = ResolveNow(path, r.full, r.why);
    (r.ok ? full : why) = r.ok ? r.full : r.why;
    return r.ok;
}

bool TemplateLibrary::ResolveNow(const std::string& path, std::string& full,
                                 std::string& why) const {
    namespace fs = std::filesystem;
    if (path.empty() || path.find('\0') != std::string::npos) {
        why = "expected a file path relative to the assets folder";
        return false;
    }
    fs::path p(path);
    if (p.is_absolute()) {
        why = "expected a path relative to the assets folder, '" + path + "' is absolute";
        return false;
    }
    // Resolved first, then checked: links inside the folder may point anywhere.
    std::error_code ec;
    fs::path root = fs::weakly_canonical(fs::absolute(assetsRoot, ec), ec);
    fs::path file = ec ? fs::path() : fs::weakly_canonical(root / p, ec);
    // "a/../b.json" comes out as "b.json" and passes; "../b.json" still starts with ".." and is
    // refused, as is ".", the folder itself.
    fs::path inside = file.lexically_relative(root);
    if (ec || inside.empty() || *inside.begin() == ".." || inside == ".") {
        why = "expected a path that stays inside the assets folder, '" + path + "' leads out of it";
        return false;
    }
    full = file.string();
    return true;
}

std::string TemplateLibrary::Key(const std::string& path) {
    // Works on the text alone, without the disk: "./a//b/../c.json" becomes "a/c.json", so
    // different spellings share one entry.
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

namespace engine::data {

void TemplateLibrary::EndLoad() {
    // Loads nest, so only the outermost clears these; the next load then tries failed files again.
    // The roots stay.
    if (--_loads == 0) {
        _failed.clear();
        _resolved.clear();
    }
}

bool TemplateLibrary::IsLoading(const std::string& key) const {
    return std::find(_loading.begin(), _loading.end(), key) != _loading.end();
}

}  // namespace engine::data
