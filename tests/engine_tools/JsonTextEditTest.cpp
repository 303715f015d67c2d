// Values changed in a JSON text in place: only the value's own characters change, whatever the
// file's layout, and a place that is not there leaves the text alone.
#include "engine/tools/JsonTextEdit.h"

#include <gtest/gtest.h>

namespace {

using engine::tools::FindJsonValue;
using engine::tools::JsonValueText;
using engine::tools::SetJsonValue;
using nlohmann::json;

// Hand-written layout: odd spacing, line breaks, a key with an escaped quote and a slash.
const std::string kText =
    "{ \"objects\" :[\n"
    "   {\"id\":\"a\",  \"components\": [ {\"type\": \"Spring\", \"fields\": {\"stiffness\" : "
    "2.5,\n"
    "        \"anchor\": [0,1 , 2]}}]},\n"
    "   {\"id\": \"b\\\"/c\", \"components\": [{\"type\": \"Spring\", \"fields\": {  }}]}\n"
    " ] }\n";

TEST(JsonTextEdit, ReplacesOrAddsOnlyTheValueAtThePointer) {
    struct Case {
        const char* pointer;
        json value;
        const char* from;  // a stretch of the text (the first one like it)
        const char* to;    // what it becomes
    };
    const Case cases[] = {
        {"/objects/0/components/0/fields/stiffness", 0.35f, "2.5", "0.35"},
        {"/objects/0/components/0/fields/anchor", json::array({0.5f, 1, -2}), "[0,1 , 2]",
         "[0.5, 1, -2]"},
        {"/objects/0/components/0/fields/anchor/1", 7, "1 , 2", "7 , 2"},
        {"/objects/1/id", "d", "\"b\\\"/c\"", "\"d\""},
        // Missing keys go at the end of their object, empty or not.
        {"/objects/0/components/0/fields/coils", 4, "2]}", "2], \"coils\": 4}"},
        {"/objects/1/components/0/fields/loose", true, "{  }", "{\"loose\": true  }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        std::string text = kText;
        std::string error;
        ASSERT_TRUE(SetJsonValue(text, c.pointer, c.value, error)) << error;
        std::string expected = kText;
        const size_t at = expected.find(c.from);
        ASSERT_NE(at, std::string::npos);
        expected.replace(at, std::string(c.from).size(), c.to);
        EXPECT_EQ(text, expected);
        EXPECT_EQ(JsonValueText(json::parse(text).at(json::json_pointer(c.pointer))),
                  JsonValueText(c.value));
    }
}

TEST(JsonTextEdit, APlaceThatIsNotThereLeavesTheTextAsItWas) {
    const char* pointers[] = {
        "/objects/2/id",                       // past the list's end
        "/objects/0/components/0/fields/x/y",  // under a key that is missing
        "/objects/0/id/x",                     // into a string
        "objects/0",                           // not a pointer
        "/objects/01x",                        // not an index
    };
    for (const char* pointer : pointers) {
        SCOPED_TRACE(pointer);
        std::string text = kText;
        std::string error;
        EXPECT_FALSE(SetJsonValue(text, pointer, 1, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(text, kText);
    }
    // Text that is not JSON (a half-saved file) fails without reading past its end.
    const std::pair<const char*, const char*> broken[] = {{"{\"a\": [1, 2", "/a/2"},
                                                          {"{\"a\": \"open", "/a"},
                                                          {"{\"a\" 1}", "/a"},
                                                          {"[", "/0"},
                                                          {"{\"a\": [1, {\"b\": ", "/a/1/b"}};
    for (const auto& [text, pointer] : broken) {
        engine::tools::TextSpan span;
        EXPECT_FALSE(FindJsonValue(text, pointer, span)) << text;
    }
    std::string deep(100000, '[');
    engine::tools::TextSpan span;
    EXPECT_FALSE(FindJsonValue(deep, "/0", span));
}

TEST(JsonTextEdit, NumbersFromFloatsAreWrittenInTheFewestDigitsThatReadBack) {
    EXPECT_EQ(JsonValueText(0.35f), "0.35");
    EXPECT_EQ(JsonValueText(1e-7f), "1e-07");
    EXPECT_EQ(JsonValueText(16777216.0f), "16777216");
    EXPECT_EQ(JsonValueText(0.1), "0.1");
    EXPECT_EQ(JsonValueText(json{{"a", json::array({1.5f, "x"})}}), "{\"a\": [1.5, \"x\"]}");
    for (float f : {0.1f, 1.0f / 3.0f, 123456.789f, -2.5e-20f})
        EXPECT_EQ(std::stof(JsonValueText(f)), f);
}

}  // namespace
