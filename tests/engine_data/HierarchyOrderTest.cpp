// However a file orders its objects (parents first, children first, a grandchild ahead of its
// parent's older sibling), each object ends under its parent, at its place, with siblings in
// the order the file lists them.
#include "DataFixture.h"
#include "engine/core/Transform.h"

namespace data_test {
namespace {

std::vector<std::string> ChildNames(engine::GameObject* o) {
    std::vector<std::string> names;
    for (engine::Transform* c : o->transform().Children())
        names.push_back(c->gameObject().name);
    return names;
}

TEST_F(DataTest, ObjectsLinkToTheirParentsWhateverTheOrderOfTheFile) {
    const std::string p = R"({"id": "p", "transform": {"position": [10, 0, 0]}})";
    const std::string a = R"({"id": "a", "parent": "p", "transform": {"position": [1, 0, 0]}})";
    const std::string b = R"({"id": "b", "parent": "p"})";
    const std::string g = R"({"id": "g", "parent": "a", "transform": {"position": [0, 2, 0]}})";
    struct {
        std::vector<std::string> objects;
        std::vector<std::string> childrenOfP;  // as the file lists them
    } orders[] = {
        {{p, a, b, g}, {"a", "b"}},  // parents first
        {{g, a, b, p}, {"a", "b"}},  // children first
        {{p, g, b, a}, {"b", "a"}},  // a grandchild ahead of both of its grandparent's children
        {{b, g, p, a}, {"b", "a"}},
    };
    for (const auto& [order, childrenOfP] : orders) {
        std::string objects;
        for (const auto& o : order)
            objects += (objects.empty() ? "" : ", ") + o;
        engine::Scene& scene = world.engine.ResetScene("Order");
        std::vector<std::string> errors;
        ASSERT_TRUE(engine::data::LoadFromString(
            world.engine, scene, R"({"objects": [)" + objects + "]}", "order.json", errors))
            << Joined(errors);
        SCOPED_TRACE(objects);
        EXPECT_EQ(ChildNames(Object("p")), childrenOfP);
        EXPECT_EQ(ChildNames(Object("a")), (std::vector<std::string>{"g"}));
        ASSERT_EQ(scene.Roots().size(), 1u);
        engine::Vec3 at = Object("g")->transform().Position();
        EXPECT_FLOAT_EQ(at.x, 11);
        EXPECT_FLOAT_EQ(at.y, 2);
    }
}

}  // namespace
}  // namespace data_test
