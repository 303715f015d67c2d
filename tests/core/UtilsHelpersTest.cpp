// The synchronous helpers of Utils: text prefix, list insert / duplicate / shuffle, showing one
// object of a list, moving part of the way, UI rectangle sizes, hierarchy walks, and the Bezier
// guide lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/scene3d/Material.h"
#include "engine/scene3d/ParticleSystem.h"
#include "game/core/BezierTest.h"
#include "game/core/ReadOnlyAttribute.h"
#include "game/core/Utils.h"
#include "support/World.h"

using namespace engine;
using game::Utils;
using testing_support::World;

namespace {

using Letters = std::vector<std::string>;
// The starting list shared by the tests below. It is const, so a helper that edits in place has to
// be given a copy.
const Letters kKLM = {"K", "L", "M"};

// Each helper has its own table of inputs and results, because they treat an index differently:
// AddAt accepts -1 and Dublicate does not.
TEST(UtilsHelpersTest, TextAndListEditsFollowTheirIndexRules) {
    struct PrefixCase {
        std::string text;
        int count;
        std::string expected;
    };
    // One prefix only, however short the text is.
    for (const PrefixCase& c : std::vector<PrefixCase>{
             {"5", 2, "05"}, {"5", 3, "05"}, {"12", 2, "12"}, {"123", 2, "123"}, {"", 1, "0"}})
        EXPECT_EQ(Utils::AddCharIfLess(c.text, c.count, "0"), c.expected) << c.text << c.count;

    // AddAt inserts behind the given index and returns the result as a new list: 0 puts X after K,
    // 2 puts it at the end, and -1 puts it at the head. For three letters the valid range is
    // therefore -1 to 2.
    struct AddAtCase {
        int id;
        Letters expected;  // empty: an index error
    };
    for (const AddAtCase& c : std::vector<AddAtCase>{{0, {"K", "X", "L", "M"}},
                                                     {2, {"K", "L", "M", "X"}},
                                                     {-1, {"X", "K", "L", "M"}},
                                                     {3, {}},
                                                     {-2, {}}}) {
        // None of the successful results is empty, so an empty expected list can stand for the
        // error case.
        if (c.expected.empty())
            EXPECT_THROW(Utils::AddAt(kKLM, c.id, std::string("X")), std::out_of_range) << c.id;
        else
            EXPECT_EQ(Utils::AddAt(kKLM, c.id, std::string("X")), c.expected) << c.id;
    }

    // Dublicate changes the list it is given and puts the copy right beside the original. Its
    // index has to name an existing element, here 0 to 2.
    struct DublicateCase {
        int id;
        Letters expected;  // the list as it is afterwards; unchanged on an index error
        bool throws;
    };
    for (const DublicateCase& c : std::vector<DublicateCase>{{1, {"K", "L", "L", "M"}, false},
                                                             {0, {"K", "K", "L", "M"}, false},
                                                             {2, {"K", "L", "M", "M"}, false},
                                                             {3, kKLM, true},
                                                             {-1, kKLM, true}}) {
        // A fresh copy for each case, or the letters added by one case would shift the indices of
        // the next.
        Letters list = kKLM;
        if (c.throws)
            EXPECT_THROW(Utils::Dublicate(list, c.id), std::out_of_range) << c.id;
        else
            Utils::Dublicate(list, c.id);
        // This is checked after a throw as well, so a refused index must leave the list exactly as
        // it was.
        EXPECT_EQ(list, c.expected) << c.id;
    }
}

// Draws are counted by the order they produce. Three different letters have six orders, and a fair
// shuffle gives each about a sixth of the 6000 draws.
TEST(UtilsHelpersTest, ShuffleReachesEveryOrderAboutEquallyAndLeavesTheInputAlone) {
    World w;
    const Letters input = kKLM;
    std::map<Letters, int> seen;
    constexpr int kDraws = 6000;
    for (int i = 0; i < kDraws; ++i)
        ++seen[Utils::Shuffle(input)];
    EXPECT_EQ(input, kKLM);
    // An order that was never drawn has no entry in the map, and the loop below would pass over it
    // unnoticed. The number of orders is therefore required first.
    ASSERT_EQ(seen.size(), 6u);
    // 1000 expected per order; a standard deviation is about 29, so 850..1150 is five of them.
    for (const auto& [order, count] : seen) {
        EXPECT_GT(count, 850) << order[0] << order[1] << order[2];
        EXPECT_LT(count, 1150) << order[0] << order[1] << order[2];
    }
    // An empty list has to come back empty rather than fail.
    EXPECT_TRUE(Utils::Shuffle(Letters{}).empty());
    // Equal elements are all kept, none lost or doubled.
    Letters twins = Utils::Shuffle(Letters{"A", "A", "B"});
    EXPECT_EQ(std::count(twins.begin(), twins.end(), "A"), 2);
}

// The index picks the one object left active. An index outside the list, such as -1 or 5 for five
// objects, is no error and turns them all off.
TEST(UtilsHelpersTest, EnableByEnumShowsOnlyTheIndexedObject) {
    World w;
    std::vector<Handle<GameObject>> five;
    for (int i = 0; i < 5; ++i)
        five.push_back(w.Create("O" + std::to_string(i)));
    struct Case {
        int index;
        std::vector<bool> active;
    };
    for (const Case& c : std::vector<Case>{{2, {false, false, true, false, false}},
                                           {0, {true, false, false, false, false}},
                                           {-1, {false, false, false, false, false}},
                                           {5, {false, false, false, false, false}}}) {
        // All objects are switched on first, so the helper has to turn the others off itself and
        // the result of the previous case can't help it.
        for (auto& o : five)
            o->SetActive(true);
        Utils::EnableByEnum(c.index, five);
        for (size_t i = 0; i < five.size(); ++i)
            EXPECT_EQ(five[i]->ActiveSelf(), c.active[i]) << "index " << c.index << " object " << i;
    }
}

// The four overloads run through one table. They differ in the space they work in and in whether
// the goal comes from a transform or is given as a vector.
TEST(UtilsHelpersTest, LerpMovesTheClampedFractionInWorldOrLocalSpace) {
    World w;
    // A parent offset makes world and local positions differ, so a mix-up shows.
    GameObject* parent = w.Create("Parent");
    parent->transform().SetPosition({100, 0, 0});
    GameObject* mover = w.Create("Mover", parent);
    GameObject* otherParent = w.Create("OtherParent");
    otherParent->transform().SetPosition({0, 50, 0});
    GameObject* target = w.Create("Target", otherParent);
    target->transform().SetLocalPosition({4, 0, 0});  // world (4, 50, 0)

    using Move = std::function<void(Transform&, float)>;
    // The local flag tells the loop below which position to read before and after the move, it
    // must match the space the overload writes.
    struct Overload {
        const char* name;
        Move move;
        bool local;
        Vec3 goal;  // where value 1 lands, in the space the overload works in
    };
    Transform& t = target->transform();
    const std::vector<Overload> overloads = {
        {"Lerp(transform)",
         [&](Transform& m, float v) { Utils::Lerp(m, t, v); },
         false,
         {4, 50, 0}},
        {"LerpLocal(transform)",
         [&](Transform& m, float v) { Utils::LerpLocal(m, t, v); },
         true,
         {4, 0, 0}},
        {"Lerp(vector)",
         [](Transform& m, float v) {
             Utils::Lerp(m, Vec3{8, 0, 0}, v);
         },
         false,
         {8, 0, 0}},
        {"LerpLocal(vector)",
         [](Transform& m, float v) {
             Utils::LerpLocal(m, Vec3{8, 0, 0}, v);
         },
         true,
         {8, 0, 0}},
    };
    const Vec3 startLocal{0, 0, 0};
    for (const Overload& o : overloads) {
        // 1.5 and -1 lie outside the range and must act as 1 and 0, landing on the goal and
        // staying at the start.
        for (float value : {1.5f, 1.0f, 0.25f, -1.0f}) {
            // Each move begins from where the object stands, so it is put back before every value.
            mover->transform().SetLocalPosition(startLocal);
            Vec3 start = o.local ? startLocal : mover->transform().Position();
            o.move(mover->transform(), value);
            Vec3 now = o.local ? mover->transform().LocalPosition() : mover->transform().Position();
            float f = std::clamp(value, 0.0f, 1.0f);
            // For Lerp(transform) with 0.25 the mover goes from world (100, 0, 0) toward (4, 50,
            // 0) and must stand at (76, 12.5, 0).
            EXPECT_TRUE(Approximately(now, start + (o.goal - start) * f))
                << o.name << " value " << value << " at " << now.x << "," << now.y;
        }
    }
}

// Width and height are taken separately, so the result may join the width of one rect with the
// height of another.
TEST(UtilsHelpersTest, RectScaleTakesTheLargestOfTheRectAndItsDirectChildren) {
    World w;
    // Builds a UI object of a given size. The cast is unchecked and relies on CreateUI giving it a
    // RectTransform.
    auto rect = [&](const std::string& name, Vec2 size, GameObject* parent) {
        GameObject* o = w.CreateUI(name, parent);
        static_cast<RectTransform&>(o->transform()).sizeDelta = size;
        return o;
    };
    GameObject* panel = rect("Panel", {100, 50}, nullptr);
    rect("Wide", {80, 70}, panel);
    GameObject* tall = rect("Tall", {120, 10}, panel);
    rect("Grandchild", {500, 500}, tall);  // not looked at

    // The width 120 comes from Tall and the height 70 from Wide, the panel's own 100 by 50 loses
    // on both axes. The 3 is passed through as the depth.
    EXPECT_TRUE(Approximately(Utils::GetRectScale(panel->transform(), 3), Vec3{120, 70, 3}));

    // The trigger keeps a centre set before, and a second call reuses the same collider.
    BoxCollider* box = panel->AddComponent<BoxCollider>();
    box->center = {1, 2, 3};
    Utils::SetAutoRectCollider(panel->transform(), 0.5f);
    Utils::SetAutoRectCollider(panel->transform(), 0.5f);
    ASSERT_EQ(panel->GetComponents<BoxCollider>().size(), 1u);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_TRUE(Approximately(box->size, Vec3{120, 70, 0.5f}));
    EXPECT_TRUE(Approximately(box->center, Vec3{1, 2, 3}));

    // With no collider present the helper adds one, and with no children the object's own rect
    // sets the size.
    GameObject* bare = rect("Bare", {30, 40}, nullptr);
    Utils::SetAutoRectCollider(bare->transform(), 1);
    ASSERT_NE(bare->GetComponent<BoxCollider>(), nullptr);
    EXPECT_TRUE(Approximately(bare->GetComponent<BoxCollider>()->size, Vec3{30, 40, 1}));

    // A plain transform among the children is a mistake in the scene, not a size of 0.
    w.Create("Plain", panel);
    // This check has to stay last, because the plain child remains under the panel and would make
    // any later size call throw too.
    EXPECT_THROW(Utils::GetRectScale(panel->transform(), 0), std::invalid_argument);
}

// Every object carries the same kind of component, so the order of the names shows the path of the
// walk.
TEST(UtilsHelpersTest, HierarchyWalksVisitDepthFirstInChildOrder) {
    World w;
    GameObject* root = w.Create("Root");
    GameObject* first = w.Create("First", root);
    GameObject* deep = w.Create("Deep", first);
    GameObject* second = w.Create("Second", root);
    for (GameObject* o : {root, first, deep, second})
        o->AddComponent<ParticleSystem>();
    auto nameOf = [](ParticleSystem* p) { return p->gameObject().name; };

    std::vector<ParticleSystem*> found;
    Utils::Find(root->transform(), found);
    std::vector<std::string> names;
    for (ParticleSystem* p : found)
        names.push_back(nameOf(p));
    // Find leaves out the object it starts from, and Deep comes before Second because a child's
    // own children are visited before its next sibling.
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Deep", "Second"}));

    // The object's own component comes first and again at the head of the search.
    std::vector<std::string> selfOrChild;
    // Index 0 is the object's own component, and from 1 on the index counts through a search that
    // starts with that object again. Root therefore answers to both 0 and 1, and First to 2.
    for (int i = 0; i < 5; ++i)
        selfOrChild.push_back(
            nameOf(Utils::GetComponentSelfOrChild<ParticleSystem>(root->transform(), i)));
    EXPECT_EQ(selfOrChild, (std::vector<std::string>{"Root", "Root", "First", "Deep", "Second"}));
    // Four components and the repeated one make five places, so 5 is the first index past the end.
    EXPECT_THROW(Utils::GetComponentSelfOrChild<ParticleSystem>(root->transform(), 5),
                 std::out_of_range);

    // The layer spreads down from the given object and neither up to its parent nor across to its
    // sibling.
    Utils::SetLayer(first->transform(), 7);
    EXPECT_EQ(first->layer, 7);
    EXPECT_EQ(deep->layer, 7);
    EXPECT_EQ(root->layer, 0);
    EXPECT_EQ(second->layer, 0);

    for (int i = 0; i < 200; ++i) {
        // The z range lies apart from the other two, so a mix-up of axes would fall outside its
        // bounds.
        Vec3 v = Utils::RandomVector({0, 0, 5}, {1, 1, 6});
        ASSERT_TRUE(v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1 && v.z >= 5 && v.z <= 6);
    }
}

// One call has to set both the base and the emission colour, with the alpha included.
TEST(UtilsHelpersTest, SetAllColorPaintsBothColourProperties) {
    Material m;
    Utils::SetAllColor(m, Rgba{0.2f, 0.4f, 0.6f, 1});
    EXPECT_EQ(m.GetColor("_Color"), (Rgba{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(m.GetColor("_EmissionColor"), (Rgba{0.2f, 0.4f, 0.6f, 1}));
}

TEST(UtilsHelpersTest, BezierGuideStopsShortOfTheEndAndRestartsFromTheStart) {
    World w;
    game::BezierTest* bezier = nullptr;
    Vec3 pa{0, 0, 4}, pb{0, 4, 4}, pc{4, 4, 4}, pd{4, 0, 4};
    w.Build([&] {
        bezier = w.Create("Guide")->AddComponent<game::BezierTest>();
        bezier->a = &w.Create("A")->transform();
        bezier->b = &w.Create("B")->transform();
        bezier->c = &w.Create("C")->transform();
        bezier->d = &w.Create("D")->transform();
        bezier->a->SetPosition(pa);
        bezier->b->SetPosition(pb);
        bezier->c->SetPosition(pc);
        bezier->d->SetPosition(pd);
        // One line is drawn per step and the parameter moves by 1/4, so the last point is at s =
        // 3/4 and not at the end.
        bezier->steps = 4;
    });
    bezier->DrawGuides();
    const auto& lines = bezier->GuideLines();
    ASSERT_EQ(lines.size(), 4u);
    // The first draw starts at the origin; points at s = 0, 1/4, 1/2, 3/4.
    EXPECT_TRUE(Approximately(lines[0].from, Vec3::Zero()));
    EXPECT_TRUE(Approximately(lines[0].to, pa));
    // At s = 1/2 the weights are 1, 3, 3 and 1 eighths: x is (12 + 4) / 8 = 2 and y is (12 + 12) /
    // 8 = 3.
    EXPECT_TRUE(Approximately(lines[2].to, Vec3{2, 3, 4}));  // the curve's midpoint
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_TRUE(Approximately(lines[i].from, lines[i - 1].to));
    // The last point, at s = 3/4, is (3.375, 2.25, 4), short of pd.
    EXPECT_FALSE(Approximately(lines.back().to, pd));
    // After a draw the remembered point is back at the curve's start, so the next draw opens there
    // and not at the origin.
    EXPECT_TRUE(Approximately(bezier->last, pa));

    bezier->DrawGuides();
    EXPECT_TRUE(Approximately(bezier->GuideLines()[0].from, pa));

    bezier->c = nullptr;
    bezier->DrawGuides();
    // Without one of its points the guide can't be drawn, and the lines of the draw before must be
    // cleared rather than left standing.
    EXPECT_TRUE(bezier->GuideLines().empty());
}

// A component whose counter is state: dumped and cloned, never loaded.
class Counter : public Component {
    ENGINE_COMPONENT(Counter)
public:
    int speed = 0;
    int hits = 0;
    void Describe(FieldVisitor& v) override {
        v("speed", speed);
        // Passing the field through ReadOnlyAttribute is what sets its read-only mark, speed above
        // goes to the visitor directly and stays writable.
        game::ReadOnlyAttribute::Describe(v, "hits", hits);
    }
};

TEST(UtilsHelpersTest, ReadOnlyAttributeMarksTheFieldDescription) {
    Counter counter;
    auto fields = CollectFields(counter);
    // Required before the next line, which uses the found field through its pointer.
    ASSERT_NE(FindField(fields, "hits"), nullptr);
    EXPECT_TRUE(FindField(fields, "hits")->info.readOnly);
    EXPECT_FALSE(FindField(fields, "speed")->info.readOnly);
}

}  // namespace
