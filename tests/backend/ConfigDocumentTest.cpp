/*
 * Checks that a loaded configuration keeps its source text unchanged, that text other than a JSON
 * object is refused with an error naming its origin, and that a missing or low version still loads
 * but leaves a warning behind.
 */
#include "backend/ConfigDocument.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace dusk::backend {
namespace {

TEST(ConfigDocument, KeepsTheFileTextByteForByte) {
    std::string error;
    auto document = ConfigDocument::Load(test::TestConfigPath(), &error);
    ASSERT_TRUE(document) << error;
    EXPECT_EQ(document->Text(), test::ReadFile(test::TestConfigPath()));
    EXPECT_EQ(document->Version(), 26);
    EXPECT_EQ(document->Warning(), "");
    EXPECT_EQ(document->Origin(), test::TestConfigPath());
}

TEST(ConfigDocument, RefusesWhatIsNotAJsonObject) {
    // The last text differs from an acceptable object by its trailing comma alone, so the parser
    // has to be strict.
    for (const char* text : {"", "{", "[1,2]", "\"text\"", "26", "{\"version\": 26,}"}) {
        std::string error;
        EXPECT_FALSE(ConfigDocument::FromText(text, "t.json", &error)) << text;
        EXPECT_NE(error.find("t.json"), std::string::npos);
    }
}

TEST(ConfigDocument, WarnsAboutAVersionTheGameIgnores) {
    auto old = ConfigDocument::FromText(R"({"version": 25})", "old.json");
    ASSERT_TRUE(old);
    EXPECT_NE(old->Warning().find("below 26"), std::string::npos);
    auto none = ConfigDocument::FromText(R"({"game_data": {}})", "none.json");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->Version());
    EXPECT_FALSE(none->Warning().empty());
    // A version written as a string is not converted: "26" leaves Version() empty, although the
    // document itself still loads.
    auto text = ConfigDocument::FromText(R"({"version": "26"})", "text.json");
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->Version());
}

TEST(ConfigDocument, ReportsAMissingFile) {
    std::string error;
    EXPECT_FALSE(ConfigDocument::Load("/nonexistent/data.json", &error));
    EXPECT_NE(error.find("/nonexistent/data.json"), std::string::npos);
}

}  // namespace
}  // namespace dusk::backend
