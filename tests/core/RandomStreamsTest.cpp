// A drawer's numbers depend on the run's seed, the scene it is in, its name and place, and how
// many namesakes woke before it: nothing another drawer does can move them.
#include "engine/core/RandomStreams.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/World.h"

namespace {

using testing_support::World;

class Drawer : public engine::Component {
    ENGINE_COMPONENT(Drawer)
public:
    void Awake() override { _random.Bind(*this); }
    std::vector<int> Draw(int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i)
            out.push_back(_random->Range(0, 1 << 30));
        return out;
    }

private:
    engine::RandomStream _random;
};

struct Layout {
    uint64_t seed = 5;
    std::vector<std::string> before;  // drawers made (and drawn from heavily) before ours
    std::string parent = "Track";
    int namesakes = 0;  // drawers of our own name and place woken before ours
};

// The first draws of the drawer "Track/Spawner" in a world laid out so.
std::vector<int> DrawsOf(const Layout& l) {
    World w;
    w.engine.Seed(l.seed);
    std::vector<Drawer*> others;
    Drawer* ours = nullptr;
    w.Build([&] {
        for (const std::string& name : l.before)
            others.push_back(w.Create(name)->AddComponent<Drawer>());
        engine::GameObject* parent = w.Create(l.parent);
        for (int i = 0; i <= l.namesakes; ++i)
            ours = w.Create("Spawner", parent)->AddComponent<Drawer>();
    });
    for (Drawer* other : others)
        other->Draw(1000);
    return ours->Draw(8);
}

TEST(RandomStreams, ADrawersNumbersAreItsOwn) {
    const std::vector<int> reference = DrawsOf({});
    EXPECT_EQ(DrawsOf({}), reference) << "the same seed and layout repeat";

    struct Case {
        const char* name;
        Layout layout;
        bool same;
    };
    const Case cases[] = {
        {"others made and drawn from before it",
         {5, {"Walls", "Blocks", "Decal"}, "Track", 0},
         true},
        {"another seed", {6, {}, "Track", 0}, false},
        {"another place", {5, {}, "Road", 0}, false},
        {"the second of its name and place", {5, {}, "Track", 1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DrawsOf(c.layout) == reference, c.same) << c.name;
}

// Each scene the engine begins is the next level of the seed: a reload draws anew, and the same
// seed brings the same levels in the same order.
TEST(RandomStreams, EachSceneBegunIsTheNextLevelOfTheSeed) {
    const auto levels = [] {
        World w;
        w.engine.Seed(9);
        std::vector<std::vector<int>> out;
        for (int level = 0; level < 3; ++level) {
            w.engine.ResetScene();
            Drawer* d = nullptr;
            w.Build([&] { d = w.Create("Spawner")->AddComponent<Drawer>(); });
            out.push_back(d->Draw(4));
        }
        return out;
    };
    const auto first = levels();
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(first[1], first[2]);
    EXPECT_EQ(levels(), first);
}

TEST(RandomStreams, DrawingBeforeWakingIsRefused) {
    engine::RandomStream unbound;
    EXPECT_THROW(unbound->Range(0, 10), std::logic_error);
}

}  // namespace
