/*
 * Checks the parsing of URL-encoded text into an ordered list of key and value pairs: escapes are
 * decoded, repeated keys are kept, empty segments are dropped, and malformed or too many fields
 * refuse the whole input.
 */
#include "backend/FormFields.h"

#include <gtest/gtest.h>

namespace dusk::backend {
namespace {

TEST(FormFields, DecodesPlusAndPercentEscapes) {
    // Splitting has to come before decoding: %26 becomes an ampersand inside the value "M&M" and
    // does not start a new field. A key without "=" counts as present with an empty value.
    auto fields = FormFields::Parse("a=1&name=J%C3%BCrgen+M%26M&empty=&flag");
    ASSERT_TRUE(fields);
    ASSERT_EQ(fields->Entries().size(), 4u);
    EXPECT_EQ(*fields->Find("a"), "1");
    EXPECT_EQ(*fields->Find("name"), "J\xC3\xBCrgen M&M");
    EXPECT_EQ(*fields->Find("empty"), "");
    EXPECT_EQ(*fields->Find("flag"), "");
    EXPECT_EQ(fields->Find("missing"), nullptr);
}

TEST(FormFields, KeepsOrderAndCountsRepeatedKeys) {
    auto fields = FormFields::Parse("k=1&x=2&k=3");
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->Count("k"), 2u);
    EXPECT_EQ(*fields->Find("k"), "1");
    EXPECT_EQ(fields->Entries()[2].second, "3");
}

TEST(FormFields, SkipsEmptySegments) {
    auto fields = FormFields::Parse("&&a=1&&");
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->Entries().size(), 1u);
    auto none = FormFields::Parse("");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->Entries().empty());
}

TEST(FormFields, RefusesMalformedInput) {
    // An empty key is as wrong as a broken escape, even when a good field precedes it.
    for (const char* text : {"a=%", "a=%4", "a=%G1", "=value", "a=1&=2", "%zz=1"}) {
        std::string error;
        EXPECT_FALSE(FormFields::Parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(FormFields, RefusesMoreFieldsThanTheLimit) {
    EXPECT_TRUE(FormFields::Parse("a=1&b=2&c=3", nullptr, 3));
    EXPECT_FALSE(FormFields::Parse("a=1&b=2&c=3&d=4", nullptr, 3));
}

TEST(FormFields, DecodesAnEscapedNulByte) {
    auto fields = FormFields::Parse("a=x%00y");
    ASSERT_TRUE(fields);
    // The explicit length 3 matters, since a plain literal would end at the NUL byte.
    EXPECT_EQ(*fields->Find("a"), std::string("x\0y", 3));
}

}  // namespace
}  // namespace dusk::backend
