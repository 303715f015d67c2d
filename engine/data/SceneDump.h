#pragma once
// Writes objects back in the scene file format, through the same field descriptions the loader
// uses, so a dump loads again into an equal scene (and its dump is the same). Every object gets
// an id made from its name; read-only fields are included, as the loader ignores them.
#include <nlohmann/json.hpp>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace engine::data {

// Every live object of the scene, roots in order, each followed by its children.
nlohmann::json DumpScene(const Scene& scene);
// One object and its descendants; references to objects outside them are written as null.
nlohmann::json DumpObject(const GameObject& root);

}  // namespace engine::data
