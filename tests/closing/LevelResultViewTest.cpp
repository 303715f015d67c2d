// The end panel's texts are the scene's formats with every "{n}" replaced by the number.
#include <gtest/gtest.h>

#include "game/closing/LevelResultView.h"

namespace {

TEST(LevelResultViewTest, EveryMarkInAFormatTakesTheNumber) {
    struct Case {
        const char* format;
        int n;
        const char* text;
    };
    const Case cases[] = {
        {"+{n} coins", 15, "+15 coins"},
        {"X{n}", -3, "X-3"},
        {"{n}/{n}", 7, "7/7"},
        {"no mark", 4, "no mark"},
        {"", 4, ""},
        {"{n", 4, "{n"},
        {"{n}}", 12, "12}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::LevelResultView::Fill(c.format, c.n), c.text) << c.format;
}

}  // namespace
