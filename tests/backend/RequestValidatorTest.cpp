/*
 * Feeds raw query strings, content types and bodies to the request checks and compares the outcome
 * with tables of expected statuses. Most rows start from a valid request and change one detail, so
 * that a refusal can be traced to that detail. Separate tests then look at the decoded values, at
 * what error messages may contain, and at the helpers for addresses, UTF-8 and session types.
 */
#include "backend/RequestValidator.h"

#include <gtest/gtest.h>

#include <string>

namespace dusk::backend {
namespace {

// A complete, valid identity that the other constants and many table rows extend. Changing it
// affects nearly every case in these tables.
const std::string kId = "app=and.w6&user_id=1F0C8E4A-3B2D-4C6E-9A8B-7D5E4F3A2B1C&ver=1.0.0";
// Deliberately lacks the type, which each row adds for itself; used alone it serves as the
// "missing_type" case.
const std::string kStats = kId + "&duration=125&level=4&workers=7";
const char* kForm = "application/x-www-form-urlencoded";
const std::string kFeedbackQuery = "operation=feedback&" + kId;

// One table row. The name becomes part of the test name, so it must be unique within its table and
// consist of letters, digits and underscores.
struct Case {
    const char* name;
    std::string query;
    int status;  // 0: accepted
};

// GoogleTest finds this function through the argument's namespace and uses it when it prints a
// parameter. Without it, a failure would show the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class SettingsRequests : public testing::TestWithParam<Case> {};

// Status 0 stands for acceptance and is not an HTTP code. A refusal must carry both the expected
// status and a message that is not empty.
TEST_P(SettingsRequests, AreAcceptedOrRefused) {
    const Case& c = GetParam();
    auto checked = RequestValidator::ValidateSettings(c.query);
    if (c.status == 0) {
        EXPECT_TRUE(checked.Ok()) << checked.error.message;
    } else {
        EXPECT_FALSE(checked.Ok());
        EXPECT_EQ(checked.error.status, c.status);
        EXPECT_FALSE(checked.error.message.empty());
    }
}

// Each part of the identity is required, and a key that is repeated or unknown is refused rather
// than ignored. Lengths are tested around their limits: a source of 1024 characters passes and one
// of 1025 does not, while 65 characters are too many for the app and 33 for the version. An empty
// source is accepted and treated as absent. The source must also decode to valid UTF-8 without
// control bytes: %0A is a line feed, and in %C3%28 the second byte cannot continue the first.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsRequests,
    testing::Values(
        Case{"plain", kId, 0},
        Case{"with_source", kId + "&source=utm_source%3Dgoogle-play%26utm_medium%3Dorganic", 0},
        Case{"lower_case_guid", "app=and.w6&user_id=1f0c8e4a-3b2d-4c6e-9a8b-7d5e4f3a2b1c&ver=1.0.0",
             0},
        Case{"empty_source_is_absent", kId + "&source=", 0},
        Case{"version_with_suffix",
             "app=and.w6&user_id=1F0C8E4A-3B2D-4C6E-9A8B-7D5E4F3A2B1C&ver=1.2.3-beta%2B7", 0},
        Case{"missing_app", "user_id=1F0C8E4A-3B2D-4C6E-9A8B-7D5E4F3A2B1C&ver=1.0.0", 400},
        Case{"missing_user", "app=and.w6&ver=1.0.0", 400},
        Case{"missing_ver", "app=and.w6&user_id=1F0C8E4A-3B2D-4C6E-9A8B-7D5E4F3A2B1C", 400},
        Case{"empty_query", "", 400},
        Case{"user_not_guid", "app=and.w6&user_id=bob&ver=1.0.0", 400},
        Case{"user_guid_bad_digit",
             "app=and.w6&user_id=1F0C8E4A-3B2D-4C6E-9A8B-7D5E4F3A2B1G&ver=1.0.0", 400},
        Case{"user_sql", "app=and.w6&user_id=%27%3B%20DROP%20TABLE%20stats%3B--&ver=1.0.0", 400},
        Case{"app_empty", "app=&user_id=1F0C8E4A-3B2D-4C6E-9A8B-7D5E4F3A2B1C&ver=1.0.0", 400},
        Case{"app_space", "app=and+w6&user_id=1F0C8E4A-3B2D-4C6E-9A8B-7D5E4F3A2B1C&ver=1.0.0", 400},
        Case{"app_too_long",
             "app=" + std::string(65, 'a') + "&user_id=1F0C8E4A-3B2D-4C6E-9A8B-7D5E4F3A2B1C&ver=1",
             400},
        Case{"ver_too_long",
             "app=and.w6&user_id=1F0C8E4A-3B2D-4C6E-9A8B-7D5E4F3A2B1C&ver=" + std::string(33, '1'),
             400},
        Case{"ver_quote", "app=and.w6&user_id=1F0C8E4A-3B2D-4C6E-9A8B-7D5E4F3A2B1C&ver=1%27", 400},
        Case{"duplicate_user", kId + "&user_id=AB12CD34-EF56-4789-ABCD-EF0123456789", 400},
        Case{"unknown_key", kId + "&debug=1", 400}, Case{"bad_escape", kId + "&source=%G0", 400},
        Case{"source_control_byte", kId + "&source=a%0Ab", 400},
        Case{"source_bad_utf8", kId + "&source=%C3%28", 400},
        Case{"source_too_long", kId + "&source=" + std::string(1025, 'x'), 400},
        Case{"source_longest", kId + "&source=" + std::string(1024, 'x'), 0}),
    [](const testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

class StatsRequests : public testing::TestWithParam<Case> {};

// Works like the settings test, but leaves the message of a refusal unchecked.
TEST_P(StatsRequests, AreAcceptedOrRefused) {
    const Case& c = GetParam();
    auto checked = RequestValidator::ValidateStats(c.query);
    if (c.status == 0) {
        EXPECT_TRUE(checked.Ok()) << checked.error.message;
    } else {
        EXPECT_FALSE(checked.Ok());
        EXPECT_EQ(checked.error.status, c.status);
    }
}

// Counts are plain digits up to 2147483647. One more is refused, and so is 00000000001, whose
// value is 1 but which has eleven digits. Currency and revenue belong to "watched_ad": there both
// are required, elsewhere neither is allowed. A revenue needs digits on both sides of its dot and
// after its exponent mark, so "1.", ".5" and "1e" fail. In a query "+" means a space, so "1+"
// arrives as "1 " and is refused, while 1.5E%2B2 arrives as 1.5E+2, that is 150, and passes.
INSTANTIATE_TEST_SUITE_P(
    Table, StatsRequests,
    testing::Values(
        Case{"invoke", kStats + "&type=invoke", 0},
        Case{"completed", kStats + "&type=completed", 0}, Case{"won", kStats + "&type=won", 0},
        Case{"failed", kStats + "&type=failed", 0}, Case{"quit", kStats + "&type=quit", 0},
        Case{"watched_ad", kStats + "&type=watched_ad&currency=USD&revenue=0.0123", 0},
        Case{"watched_ad_exponent", kStats + "&type=watched_ad&currency=eur&revenue=1E-06", 0},
        Case{"watched_ad_whole", kStats + "&type=watched_ad&currency=USD&revenue=2", 0},
        Case{"zeros", kId + "&duration=0&level=0&workers=0&type=invoke", 0},
        Case{"largest_counts",
             kId + "&duration=2147483647&level=2147483647&workers=2147483647&type=quit", 0},
        Case{"unknown_type", kStats + "&type=cheated", 400},
        Case{"type_case", kStats + "&type=Invoke", 400}, Case{"missing_type", kStats, 400},
        Case{"missing_duration", kId + "&level=4&workers=7&type=invoke", 400},
        Case{"negative_level", kId + "&duration=1&level=-1&workers=7&type=invoke", 400},
        Case{"fraction_duration", kId + "&duration=125.9&level=4&workers=7&type=invoke", 400},
        Case{"plus_sign", kId + "&duration=%2B5&level=4&workers=7&type=invoke", 400},
        Case{"count_overflow", kId + "&duration=2147483648&level=4&workers=7&type=invoke", 400},
        Case{"count_too_many_digits", kId + "&duration=00000000001&level=4&workers=7&type=invoke",
             400},
        Case{"empty_workers", kId + "&duration=1&level=4&workers=&type=invoke", 400},
        Case{"hex_workers", kId + "&duration=1&level=4&workers=0x10&type=invoke", 400},
        Case{"currency_without_ad", kStats + "&type=invoke&currency=USD", 400},
        Case{"revenue_without_ad", kStats + "&type=won&revenue=1", 400},
        Case{"ad_without_revenue", kStats + "&type=watched_ad&currency=USD", 400},
        Case{"ad_without_currency", kStats + "&type=watched_ad&revenue=0.5", 400},
        Case{"ad_long_currency", kStats + "&type=watched_ad&currency=USDT&revenue=0.5", 400},
        Case{"ad_digit_currency", kStats + "&type=watched_ad&currency=U5D&revenue=0.5", 400},
        Case{"ad_negative_revenue", kStats + "&type=watched_ad&currency=USD&revenue=-1", 400},
        Case{"ad_comma_revenue", kStats + "&type=watched_ad&currency=USD&revenue=0%2C5", 400},
        Case{"ad_nan_revenue", kStats + "&type=watched_ad&currency=USD&revenue=nan", 400},
        Case{"ad_huge_revenue", kStats + "&type=watched_ad&currency=USD&revenue=1e300", 400},
        Case{"ad_signed_exponent", kStats + "&type=watched_ad&currency=USD&revenue=1.5E%2B2", 0},
        Case{"ad_trailing_dot", kStats + "&type=watched_ad&currency=USD&revenue=1.", 400},
        Case{"ad_leading_dot", kStats + "&type=watched_ad&currency=USD&revenue=.5", 400},
        Case{"ad_bare_exponent", kStats + "&type=watched_ad&currency=USD&revenue=1e", 400},
        Case{"ad_revenue_space", kStats + "&type=watched_ad&currency=USD&revenue=1+", 400},
        Case{"type_twice", kStats + "&type=invoke&type=won", 400},
        Case{"source_not_for_stats", kStats + "&type=invoke&source=x", 400}),
    [](const testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

TEST(RequestValidator, StatsValuesAreParsed) {
    auto checked =
        RequestValidator::ValidateStats(kStats + "&type=watched_ad&currency=USD&revenue=0.25");
    ASSERT_TRUE(checked.Ok()) << checked.error.message;
    // The value may be read here because the assertion above has established that the check
    // succeeded.
    const StatsReport& r = *checked.value;
    EXPECT_EQ(r.client.app, "and.w6");
    EXPECT_EQ(r.client.userId, "1F0C8E4A-3B2D-4C6E-9A8B-7D5E4F3A2B1C");
    EXPECT_EQ(r.client.version, "1.0.0");
    EXPECT_EQ(r.duration, 125);
    EXPECT_EQ(r.level, 4);
    EXPECT_EQ(r.workers, 7);
    EXPECT_EQ(r.type, "watched_ad");
    EXPECT_EQ(r.currency, "USD");
    // The fallback -1 cannot equal the expected amount, so a missing revenue fails the comparison.
    EXPECT_DOUBLE_EQ(r.revenue.value_or(-1), 0.25);
}

TEST(RequestValidator, SettingsSourceIsDecoded) {
    auto checked =
        RequestValidator::ValidateSettings(kId + "&source=utm_source%3Dgoogle-play%26x%3D%27%3B");
    ASSERT_TRUE(checked.Ok());
    // %3D, %26, %27 and %3B turn into "=", "&", a quote and ";". The decoded ampersand stays part
    // of the source and does not begin another field.
    EXPECT_EQ(checked.value->source, "utm_source=google-play&x=';");
    // An empty source is reported as no value at all, not as an empty string, so later code can
    // tell that nothing was sent.
    EXPECT_FALSE(RequestValidator::ValidateSettings(kId + "&source=").value->source.has_value());
}

// One feedback row. Unlike the other requests it has three inputs, as the identity travels in the
// query and the text in a form body.
struct FeedbackCase {
    const char* name;
    std::string query;
    std::string contentType;
    std::string body;
    int status;
};

void PrintTo(const FeedbackCase& c, std::ostream* os) {
    *os << c.name;
}

class FeedbackRequests : public testing::TestWithParam<FeedbackCase> {};

// The status matters here beyond plain refusal, since the table expects three different ones.
TEST_P(FeedbackRequests, AreAcceptedOrRefused) {
    const FeedbackCase& c = GetParam();
    auto checked = RequestValidator::ValidateFeedback(c.query, c.contentType, c.body);
    if (c.status == 0) {
        EXPECT_TRUE(checked.Ok()) << checked.error.message;
    } else {
        EXPECT_FALSE(checked.Ok());
        EXPECT_EQ(checked.error.status, c.status);
    }
}

// Expects 415 for a wrong or absent media type, 413 for a body over the size limit and 400 for
// faulty content. The media type is compared without regard to case, and a charset parameter is
// allowed. The text limit and the body limit are separate: 4097 characters are too long as a text
// and give 400, while a body of 70009 bytes gives 413. A text of nothing but spaces and line feeds
// counts as empty. The text has to stand in the body, so the same field in the query is refused as
// well.
INSTANTIATE_TEST_SUITE_P(
    Table, FeedbackRequests,
    testing::Values(
        FeedbackCase{"plain", kFeedbackQuery, kForm, "feedback=Great+game%21", 0},
        FeedbackCase{"charset_parameter", kFeedbackQuery,
                     "application/x-www-form-urlencoded; charset=UTF-8", "feedback=ok", 0},
        FeedbackCase{"media_type_case", kFeedbackQuery, "Application/X-WWW-Form-Urlencoded",
                     "feedback=ok", 0},
        FeedbackCase{"multiline_utf8", kFeedbackQuery, kForm,
                     "feedback=Zu+schwer%0D%0AWelle+3+%E2%98%A0", 0},
        FeedbackCase{"longest", kFeedbackQuery, kForm, "feedback=" + std::string(4096, 'x'), 0},
        FeedbackCase{"too_long", kFeedbackQuery, kForm, "feedback=" + std::string(4097, 'x'), 400},
        FeedbackCase{"body_over_limit", kFeedbackQuery, kForm,
                     "feedback=" + std::string(70000, 'x'), 413},
        // The limit counts characters: 4,096 Cyrillic letters are 8,192 bytes.
        FeedbackCase{"longest_cyrillic", kFeedbackQuery, kForm,
                     "feedback=" +
                         [] {
                             // Each round adds six body characters that decode to the two bytes of
                             // one letter. The encoded body is thus 9 + 4096 * 6 = 24585 bytes
                             // long and must still fit the body limit. A text limit counted in
                             // bytes would refuse it.
                             std::string s;
                             for (int i = 0; i < 4096; ++i) s += "%D0%96";
                             return s;
                         }(),
                     0},
        FeedbackCase{"empty", kFeedbackQuery, kForm, "feedback=", 400},
        FeedbackCase{"blank", kFeedbackQuery, kForm, "feedback=+%0A+", 400},
        FeedbackCase{"no_field", kFeedbackQuery, kForm, "", 400},
        FeedbackCase{"two_fields", kFeedbackQuery, kForm, "feedback=a&feedback=b", 400},
        FeedbackCase{"other_field", kFeedbackQuery, kForm, "feedback=a&rating=5", 400},
        FeedbackCase{"nul_byte", kFeedbackQuery, kForm, "feedback=a%00b", 400},
        FeedbackCase{"bad_utf8", kFeedbackQuery, kForm, "feedback=%FF%FE", 400},
        FeedbackCase{"bad_escape", kFeedbackQuery, kForm, "feedback=100%", 400},
        FeedbackCase{"json_body", kFeedbackQuery, "application/json", R"({"feedback":"a"})", 415},
        FeedbackCase{"no_content_type", kFeedbackQuery, "", "feedback=a", 415},
        FeedbackCase{"multipart", kFeedbackQuery, "multipart/form-data; boundary=x", "feedback=a",
                     415},
        FeedbackCase{"missing_operation", kId, kForm, "feedback=a", 400},
        FeedbackCase{"other_operation", "operation=delete&" + kId, kForm, "feedback=a", 400},
        FeedbackCase{"bad_user", "operation=feedback&app=and.w6&user_id=x&ver=1", kForm,
                     "feedback=a", 400},
        FeedbackCase{"feedback_in_query", kFeedbackQuery + "&feedback=a", kForm, "feedback=a",
                     400}),
    [](const testing::TestParamInfo<FeedbackCase>& p) { return std::string(p.param.name); });

TEST(RequestValidator, FeedbackTextIsDecoded) {
    auto checked = RequestValidator::ValidateFeedback(kFeedbackQuery, kForm,
                                                      "feedback=%27%3B+DROP+TABLE+stats%3B--");
    ASSERT_TRUE(checked.Ok());
    // Quotes and semicolons are ordinary text in a feedback message: they are decoded and kept,
    // neither refused nor escaped.
    EXPECT_EQ(checked.value->text, "'; DROP TABLE stats;--");
}

TEST(RequestValidator, MessagesNeverEchoTheValue) {
    // The refused user id must not come back in the message, because messages may end up where
    // such values do not belong.
    auto checked =
        RequestValidator::ValidateSettings("app=and.w6&user_id=SECRET-VALUE-1234&ver=1.0.0");
    ASSERT_FALSE(checked.Ok());
    EXPECT_EQ(checked.error.message.find("SECRET"), std::string::npos);
    // Here the key itself is the odd part: it decodes to a line feed, "evil" and a carriage
    // return. Copied into the message, it could break one line of output into several.
    auto odd = RequestValidator::ValidateSettings(kId + "&%0Aevil%0D=1");
    ASSERT_FALSE(odd.Ok());
    EXPECT_EQ(odd.error.message.find('\n'), std::string::npos);
    EXPECT_EQ(odd.error.message.find("evil"), std::string::npos);
}

TEST(RequestValidator, LoopbackAddresses) {
    struct {
        const char* address;
        bool loopback;
    } cases[] = {{"127.0.0.1", true},
                 {"127.255.0.9", true},
                 {"::1", true},
                 {"::ffff:127.0.0.1", true},
                 {"10.0.0.1", false},
                 {"192.168.1.5", false},
                 {"128.0.0.1", false},
                 {"::ffff:10.0.0.1", false},
                 {"fe80::1", false},
                 {"::", false},
                 {"", false},
                 {"localhost", false},
                 {"127.0.0.1.evil", false},
                 {"0.0.0.0", false}};
    for (const auto& c : cases)
        EXPECT_EQ(RequestValidator::IsLoopback(c.address), c.loopback) << c.address;
}

TEST(RequestValidator, Utf8) {
    EXPECT_TRUE(RequestValidator::IsValidUtf8("plain"));
    // One character each of two, three and four bytes, covering every multi-byte length that UTF-8
    // allows.
    EXPECT_TRUE(RequestValidator::IsValidUtf8("\xC3\xBC\xE2\x98\xA0\xF0\x9F\x98\x80"));
    EXPECT_FALSE(RequestValidator::IsValidUtf8("\xC0\xAF"));          // overlong '/'
    // These bytes would decode to U+D800, the first of the surrogates, which UTF-8 may not encode.
    EXPECT_FALSE(RequestValidator::IsValidUtf8("\xED\xA0\x80"));      // a surrogate
    // Would decode to U+110000, exactly one past the last code point, so the check needs the
    // precise upper bound.
    EXPECT_FALSE(RequestValidator::IsValidUtf8("\xF4\x90\x80\x80"));  // past U+10FFFF
    EXPECT_FALSE(RequestValidator::IsValidUtf8("\xE2\x98"));          // cut short
    // A continuation byte with no leading byte before it.
    EXPECT_FALSE(RequestValidator::IsValidUtf8("\x80"));
}

// These six names are the accepted ones in the stats table too. A new type has to be added to the
// validator and to both tests, and the empty string must stay refused.
TEST(RequestValidator, StatsTypesAreTheTableOfPart12_2) {
    for (const char* type : {"invoke", "completed", "won", "failed", "quit", "watched_ad"})
        EXPECT_TRUE(RequestValidator::IsStatsType(type)) << type;
    EXPECT_FALSE(RequestValidator::IsStatsType(""));
    EXPECT_FALSE(RequestValidator::IsStatsType("login"));
}

}  // namespace
}  // namespace dusk::backend
