// A file's hierarchy may be as deep as the loader allows and no deeper: a chain at the limit
// loads, places, dumps, reloads and clones like a shallow one; a longer one is refused at the
// object past the limit, however long it is, without the loader recursing along it.
#include <cmath>

#include "DataFixture.h"
#include "TestComponents.h"
#include "engine/data/LoadLimits.h"

namespace data_test {
namespace {

using engine::Vec3;

// Objects o0 ... o<n-1>, each the child of the one before, at local position (1, 0, 0) and
// turned 10 degrees about y (unless not `placed`). Written leaf first when `reversed`, so no
// object's parent has been seen yet when it is read.
std::string Chain(int n, bool reversed = false, bool placed = true) {
    std::string objects;
    for (int k = 0; k < n; ++k) {
        int i = reversed ? n - 1 - k : k;
        std::string o = R"({"id": "o)" + std::to_string(i) + "\"";
        if (i > 0)
            o += R"(, "parent": "o)" + std::to_string(i - 1) + "\"";
        if (placed)
            o += R"(, "transform": {"position": [1, 0, 0], "rotation": [0, 10, 0]})";
        o += "}";
        objects += (objects.empty() ? "" : ",\n") + o;
    }
    return R"({"objects": [)" + objects + "]}";
}

// Where the leaf of Chain(n) is: each object is one unit from its parent along the parent's
// heading, which turns 10 degrees further at each level.
Vec3 LeafOfChain(int n) {
    Vec3 p;
    for (int i = 0; i < n; ++i) {
        float heading = static_cast<float>(i) * 10.0f * 3.14159265f / 180.0f;
        p = p + Vec3(std::cos(heading), 0, -std::sin(heading));
    }
    return p;
}

class DeepHierarchy : public DataTest {
protected:
    bool LoadText(const std::string& text) {
        errors.clear();
        return engine::data::LoadFromString(world.engine, world.scene(), text, "deep.json", errors);
    }
    std::vector<std::string> errors;
};

TEST_F(DeepHierarchy, AChainAtTheLimitLoadsPlacedAndRoundTrips) {
    const int n = engine::data::kMaxObjectDepth + 1;  // the leaf has kMaxObjectDepth parents
    for (bool reversed : {false, true}) {
        engine::Scene& scene = world.engine.ResetScene("Deep");
        ASSERT_TRUE(engine::data::LoadFromString(world.engine, scene, Chain(n, reversed),
                                                 "deep.json", errors))
            << Joined(errors);
        ASSERT_EQ(scene.ObjectCount(), static_cast<size_t>(n));
        engine::GameObject* leaf = nullptr;
        for (auto& o : scene.Objects())
            if (o->name == "o" + std::to_string(n - 1))
                leaf = o.get();
        ASSERT_NE(leaf, nullptr);
        Vec3 expected = LeafOfChain(n);
        EXPECT_NEAR(leaf->transform().Position().x, expected.x, 0.05f) << reversed;
        EXPECT_NEAR(leaf->transform().Position().z, expected.z, 0.05f) << reversed;

        nlohmann::json first = engine::data::DumpScene(scene);
        engine::Scene& again = world.engine.ResetScene("Again");
        ASSERT_TRUE(
            engine::data::LoadFromString(world.engine, again, first.dump(), "dump.json", errors))
            << Joined(errors);
        EXPECT_EQ(engine::data::DumpScene(again), first);

        engine::GameObject* copy = again.Instantiate(*again.Roots().front());
        EXPECT_EQ(again.ObjectCount(), static_cast<size_t>(2 * n));
        EXPECT_EQ(engine::data::DumpObject(*copy),
                  engine::data::DumpObject(*again.Roots().front()));
    }
}

TEST_F(DeepHierarchy, ChainsPastTheLimitAreRefusedAtTheFirstObjectTooDeep) {
    const int limit = engine::data::kMaxObjectDepth;
    struct {
        int length;
        bool reversed;
        size_t messages;
        int firstAt;  // object index of the first message, in the file
    } cases[] = {
        {limit + 2, false, 1, limit + 1},
        {limit + 2, true, 1, 0},
        // Long enough to overflow the stack of a loader that recursed once per level; cut
        // after every limit's worth of objects, it reports once per cut.
        {100000, false, (100000 - 1) / (limit + 1), limit + 1},
        {100000, true, (100000 - 1) / (limit + 1), 100000 - 1 - (limit + 1)},
    };
    for (auto& c : cases) {
        size_t before = world.scene().ObjectCount();
        EXPECT_FALSE(LoadText(Chain(c.length, c.reversed, false))) << c.length;
        EXPECT_EQ(errors.size(), c.messages) << c.length;
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors[0], "deep.json: /objects/" + std::to_string(c.firstAt) +
                                 "/parent: expected at most " + std::to_string(limit) +
                                 " parents above an object, this one has more");
        EXPECT_EQ(world.scene().ObjectCount(), before);
    }
}

TEST_F(DeepHierarchy, DeepRectChainsArePlacedAsEachElementWouldPlaceItself) {
    // Anchored positions depend on every rectangle above; the loader works them out parents
    // first, and an element asked afterwards must agree with what the file said.
    const int n = 300;
    std::string objects = R"({"id": "r0", "rect": {"size": [1000, 1800]}})";
    for (int i = 1; i < n; ++i) {
        float a = static_cast<float>(i % 7) / 10.0f;
        objects += ",\n" + std::string(R"({"id": "r)") + std::to_string(i) + R"(", "parent": "r)" +
                   std::to_string(i - 1) + R"(", "rect": {"anchorMin": [)" + std::to_string(a) +
                   ", 0.1], \"anchorMax\": [" + std::to_string(a + 0.3f) +
                   R"(, 0.9], "pivot": [0.25, 0.75], "size": [-10, 4], "position": [)" +
                   std::to_string(i % 5) + ", -" + std::to_string(i % 3) + "]}}";
    }
    ASSERT_TRUE(LoadText(R"({"objects": [)" + objects + "]}")) << Joined(errors);
    int checked = 0;
    for (auto& o : world.scene().Objects()) {
        auto* rt = dynamic_cast<engine::RectTransform*>(&o->transform());
        if (!rt || o->name == "r0")
            continue;
        int i = std::stoi(o->name.substr(1));
        engine::Vec2 p = rt->AnchoredPosition();
        EXPECT_NEAR(p.x, static_cast<float>(i % 5), 1e-3f) << o->name;
        EXPECT_NEAR(p.y, -static_cast<float>(i % 3), 1e-3f) << o->name;
        ++checked;
    }
    EXPECT_EQ(checked, n - 1);
}

}  // namespace
}  // namespace data_test
