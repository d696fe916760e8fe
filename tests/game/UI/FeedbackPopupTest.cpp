// The feedback popup: one message per popup, posted with the player's id, and
// the popup hidden once the backend answered, whatever it answered.
#include "engine/platform/HttpRequest.h"
#include "engine/ui/Button.h"
#include "game/UI/UIPopupFeedback.h"
#include "tests/support/ReportingFixture.h"

namespace reporting_test {
namespace {

// Compared as a whole, so the order of the parameters matters too. The message is not part of it,
// as it travels in the body.
const std::string kFeedbackUrl =
    "http://backend.test/operations.php?operation=feedback&app=and.w6"
    "&user_id=11111111-2222-4333-8444-555555555555&ver=1.0.0";

class FeedbackPopup : public ReportingTest {
protected:
    UIPopupFeedback& NewPopup(const std::string& text) {
        auto& popup = UIPopupFeedback::Build(world->CreateObject("FeedbackPopup"));
        popup.text = text;
        return popup;
    }
    // Other requests may go through the same client, so only posts are counted.
    std::vector<ScriptedHttpClient::Record> Posts() const {
        std::vector<ScriptedHttpClient::Record> posts;
        for (const auto& r : http->Requests())
            if (r.method == "POST") posts.push_back(r);
        return posts;
    }
};

struct Answer {
    const char* name;
    ScriptedHttpClient::Answer answer;
};

// A success, a refusal with a status and a failure without one. All three are held back until
// http->Release(), which lets the test look at the popup while it waits.
const Answer kAnswers[] = {
    {"Stored", {200, R"({"ok":true})", {}, true}},
    {"Refused", {400, R"({"error":"feedback: too long"})", {}, true}},
    {"Unreachable", {0, {}, "connection refused", true}},
};

class FeedbackAnswer : public FeedbackPopup, public ::testing::WithParamInterface<Answer> {};

TEST_P(FeedbackAnswer, SendsOnceAndHidesWhenTheRequestHasFinished) {
    http->On(std::string(kBackend) + "operations.php", GetParam().answer);
    AddDataManager();
    UIPopupFeedback& popup = NewPopup("more zombies & fewer bugs");
    run->Frames(1);

    ASSERT_TRUE(popup.SendButton()->Click());
    // The second press is accepted by the button, so it is the popup that has to prevent a second
    // message.
    EXPECT_TRUE(popup.SendButton()->Click()) << "the button still takes presses";
    popup.OnSendClick();
    ASSERT_EQ(Posts().size(), 1u) << "one message per popup";
    EXPECT_EQ(Posts()[0].url, kFeedbackUrl);
    // Form encoding: spaces become "+" and "&" becomes "%26", as a bare "&" would end the field
    // early.
    EXPECT_EQ(Posts()[0].body, "feedback=more+zombies+%26+fewer+bugs");
    EXPECT_EQ(Posts()[0].timeout, UIPopupFeedback::kTimeout);
    EXPECT_TRUE(popup.Sent());

    run->Frames(5);
    EXPECT_TRUE(popup.IsOpen()) << "waits for its own request";
    // A weak pointer doesn't keep the request alive, so its expiry below proves that the popup let
    // go of it.
    std::weak_ptr<HttpRequest> request = popup.Request();
    ASSERT_FALSE(request.expired());

    http->Release();
    // The popup notices the finished request on a frame, not inside Release.
    run->Frames(1);
    EXPECT_FALSE(popup.IsOpen());
    EXPECT_EQ(popup.Request(), nullptr);
    EXPECT_TRUE(request.expired()) << "the request is released";

    // Shown again, the same popup still sends nothing; a new popup does.
    popup.Show();
    popup.OnSendClick();
    EXPECT_EQ(Posts().size(), 1u);
    NewPopup("second").OnSendClick();
    EXPECT_EQ(Posts().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Answers, FeedbackAnswer, ::testing::ValuesIn(kAnswers),
                         [](const auto& param) { return std::string(param.param.name); });

// Hides the popup while its request is still open, then lets the answer through: it must find no
// request kept alive and must not reopen the popup.
TEST_F(FeedbackPopup, ClosedBeforeTheAnswerItLetsTheRequestGo) {
    http->On(std::string(kBackend) + "operations.php", {200, "{}", {}, true});
    AddDataManager();
    UIPopupFeedback& popup = NewPopup("hello");
    popup.OnSendClick();
    std::weak_ptr<HttpRequest> request = popup.Request();
    popup.Hide();
    run->Frames(1);
    http->Release();
    EXPECT_TRUE(request.expired());
    run->Frames(1);
    EXPECT_FALSE(popup.IsOpen());
}

}  // namespace
}  // namespace reporting_test
