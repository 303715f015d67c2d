// A field's record (name, kind, range, unit, default) is written once, in Describe, and read by
// the loader's check, by the description of types and by tools setting a live component's
// field: a range a file may not break is the one described and the one a tool may not break.
#include "DataFixture.h"
#include "TestComponents.h"

#include <stdexcept>

#include "engine/data/FieldRecords.h"

namespace data_test {
namespace {

using nlohmann::json;

struct RangeCase {
    const char* field;
    const char* good;    // at an edge
    const char* bad;     // just past it
    const char* expect;  // the range, as every reader of the record says it
    const char* got;     // the value quoted back
    const char* path;    // under the field, for a list's element
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.field << " = " << c.bad;
}

class FieldRecordRange : public DataTest, public testing::WithParamInterface<RangeCase> {
protected:
    std::vector<std::string> LoadDial(const std::string& field, const std::string& value) {
        std::vector<std::string> errors;
        engine::data::LoadFromString(world.engine, world.scene(),
                                     R"({"objects": [{"id": "d", "components": [{"type": "Dial",
                                         "fields": {")" +
                                         field + "\": " + value + "}}]}]}",
                                     "dial.json", errors);
        return errors;
    }
};

TEST_P(FieldRecordRange, LoaderDescriptionAndToolsReadTheSameRange) {
    const RangeCase& c = GetParam();
    EXPECT_TRUE(LoadDial(c.field, c.good).empty()) << c.field << " = " << c.good;
    const std::string message = std::string("dial.json: /objects/0/components/0/fields/") +
                                c.field + c.path + ": expected " + c.expect + ", got " + c.got;
    EXPECT_EQ(LoadDial(c.field, c.bad), std::vector<std::string>{message});

    const json described = engine::data::DescribeTypes(world.engine.Types())["Dial"][c.field];
    EXPECT_NE(described["accepts"].get<std::string>().find(c.expect), std::string::npos)
        << described.dump();

    Dial dial;
    const json before = engine::data::GetFieldValue(dial, c.field);
    std::vector<std::string> errors;
    EXPECT_FALSE(engine::data::SetFieldValue(dial, c.field, json::parse(c.bad), errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], std::string("Dial: /") + c.field + c.path + ": expected " + c.expect +
                             ", got " + c.got);
    EXPECT_EQ(engine::data::GetFieldValue(dial, c.field), before) << "a refused value is undone";
    errors.clear();
    EXPECT_TRUE(engine::data::SetFieldValue(dial, c.field, json::parse(c.good), errors))
        << testing::PrintToString(errors);
    EXPECT_EQ(engine::data::GetFieldValue(dial, c.field), json::parse(c.good));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FieldRecordRange,
    testing::Values(RangeCase{"notches", "10", "11", "notches from 1 to 10", "11", ""},
                    RangeCase{"notches", "1", "0", "notches from 1 to 10", "0", ""},
                    RangeCase{"delay", "5", "0", "seconds above 0 and at most 5", "0", ""},
                    RangeCase{"delay", "0.001", "5.5", "seconds above 0 and at most 5", "5.5", ""},
                    RangeCase{"shares", "[0, 1]", "[0.5, 1.25]", "a share from 0 to 1", "1.25",
                              "/1"}));

TEST_F(DataTest, DescriptionsGiveKindFormAndTheDefaultANewComponentHas) {
    const json dial = engine::data::DescribeTypes(world.engine.Types())["Dial"];
    EXPECT_EQ(dial["notches"]["kind"], "int");
    EXPECT_EQ(dial["notches"]["default"], 3);
    EXPECT_EQ(dial["notches"]["min"], 1);
    EXPECT_EQ(dial["delay"]["default"], 0.5);
    EXPECT_EQ(dial["delay"]["minExcluded"], true);
    EXPECT_EQ(dial["shares"]["accepts"], "a list of a number, each a share from 0 to 1");
    EXPECT_EQ(dial["free"]["accepts"], "a number");
    EXPECT_FALSE(dial["free"].contains("unit"));
    EXPECT_EQ(dial["needle"]["refersTo"], "Transform");
    EXPECT_TRUE(dial["needle"]["default"].is_null());
    // Abstract types have no fields of their own to describe: they show in the concrete ones.
    const json all = engine::data::DescribeTypes(world.engine.Types());
    EXPECT_FALSE(all.contains("Marker"));
    EXPECT_EQ(all["RedMarker"]["weight"]["default"], 1);
}

TEST_F(DataTest, ToolsSetValuesButNotWhatScenesWireUpOrFieldsThereAreNot) {
    Dial dial;
    std::vector<std::string> errors;
    EXPECT_TRUE(engine::data::SetFieldValue(dial, "free", -1e6, errors));
    EXPECT_FLOAT_EQ(dial.free, -1e6f);
    EXPECT_FALSE(engine::data::SetFieldValue(dial, "notches", "three", errors));
    EXPECT_EQ(dial.notches, 3);
    EXPECT_FALSE(engine::data::SetFieldValue(dial, "needle", nullptr, errors));
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "Dial: /notches: expected an integer, got a string",
                          "Dial: /needle: expected a field a tool may set, needle is set by "
                          "scene files only"}));
    EXPECT_THROW(engine::data::SetFieldValue(dial, "volume", 1, errors), std::invalid_argument);
    EXPECT_THROW(engine::data::GetFieldValue(dial, "volume"), std::invalid_argument);
}

}  // namespace
}  // namespace data_test
