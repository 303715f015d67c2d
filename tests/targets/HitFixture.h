#pragma once
// A world with a level, a hammer and the score keeper, and a journal of what a strike causes:
// the hammer's announcements and the actions bound in the scene data, in the order they ran.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/hammer/Hammer.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelProgress.h"
#include "support/World.h"

namespace targets_test {

// Stands in for any component a scene's action list calls: each operation writes its name.
class ActionProbe : public engine::Component {
    ENGINE_COMPONENT(ActionProbe)
public:
    static inline std::vector<std::string>* journal = nullptr;
    void Default() { Note("default"); }
    void Good() { Note("good"); }
    void Bad() { Note("bad"); }
    void Fired() { Note("fired"); }

private:
    static void Note(const char* what) {
        if (journal)
            journal->push_back(what);
    }
};

struct HitWorld {
    testing_support::World w;
    std::vector<std::string> journal;
    game::LevelManager* level = nullptr;
    game::Hammer* hammer = nullptr;
    game::LevelProgress* progress = nullptr;
    engine::GameObject* probe = nullptr;

    HitWorld();
    ~HitWorld();
    // Builds one more object inside the world's build step; returns it after the first frame.
    template <class T>
    T* Add(const std::string& name, const std::function<void(T&)>& configure = {}) {
        T* t = nullptr;
        w.Build([&] {
            t = w.Create(name)->AddComponent<T>();
            if (configure)
                configure(*t);
        });
        w.Tick();
        return t;
    }
    // An action list calling one ActionProbe operation.
    engine::ActionList Calls(const std::string& op) const;
};

}  // namespace targets_test
