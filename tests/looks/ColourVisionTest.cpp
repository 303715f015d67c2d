// The simulations confuse the colours each deficiency confuses, and only those: a pair of
// colours far apart for normal vision that one simulation brings together stays apart under
// the others (a transposed or mistyped matrix would confuse the wrong pairs).
#include "ColourVision.h"

#include <gtest/gtest.h>

namespace {

using looks_test::Distance;
using looks_test::Simulate;
using looks_test::Srgb;
using looks_test::Vision;

TEST(ColourVision, EachSimulationConfusesItsOwnPairsOnly) {
    struct Case {
        Vision confusedBy;
        Srgb a, b;
    };
    const Case cases[] = {
        {Vision::Protan, {0.25f, 0.25f, 0.75f}, {0.75f, 0.0f, 0.75f}},  // blue and violet
        {Vision::Deutan, {0.0f, 0.75f, 1.0f}, {1.0f, 0.25f, 1.0f}},     // sky blue and pink
        {Vision::Tritan, {0.0f, 0.5f, 1.0f}, {0.0f, 0.75f, 0.0f}},      // blue and green
        {Vision::Grey, {0.9f, 0.16f, 0.14f}, {0.0f, 0.5f, 0.6f}},       // red and teal
    };
    for (const Case& c : cases) {
        ASSERT_GT(Distance(c.a, c.b), 0.5f);
        for (Vision vision : looks_test::kVisions) {
            const float d = Distance(Simulate(c.a, vision), Simulate(c.b, vision));
            if (vision == c.confusedBy) {
                EXPECT_LT(d, 0.13f) << looks_test::Name(vision);
            } else if (vision != Vision::Grey) {
                EXPECT_GT(d, 0.3f)
                    << looks_test::Name(c.confusedBy) << " pair under " << looks_test::Name(vision);
            }
        }
    }
}

TEST(ColourVision, GreysStayGrey) {
    for (float v : {0.0f, 0.2f, 0.5f, 1.0f})
        for (Vision vision : looks_test::kVisions) {
            const Srgb s = Simulate({v, v, v}, vision);
            EXPECT_NEAR(s.r, v, 0.01f) << looks_test::Name(vision);
            EXPECT_NEAR(s.g, v, 0.01f) << looks_test::Name(vision);
            EXPECT_NEAR(s.b, v, 0.01f) << looks_test::Name(vision);
        }
}

}  // namespace
