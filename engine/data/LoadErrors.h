#pragma once
// Problems found while loading one scene or template file. Every message names the file, the
// JSON path of the value at fault (a JSON pointer, e.g. /objects/3/components/0/fields/_speed)
// and what was expected there, so a person can fix the file without reading the loader.
#include <string>
#include <vector>

namespace engine::data {

class LoadErrors {
public:
    LoadErrors(std::string file, std::vector<std::string>& out)
        : _file(std::move(file)), _out(out) {}

    void Add(const std::string& jsonPath, const std::string& problem);
    // Messages from another file (a template this one uses) are passed on unchanged.
    void AddRaw(const std::string& message) { _out.push_back(message); }
    const std::string& File() const { return _file; }
    size_t Count() const { return _out.size(); }

private:
    std::string _file;
    std::vector<std::string>& _out;
};

// The JSON pointer of a member or an element below `path`.
std::string Child(const std::string& path, const std::string& key);
std::string Child(const std::string& path, size_t index);

}  // namespace engine::data
