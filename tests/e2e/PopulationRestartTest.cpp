// A restart between waves brings back the same people: as many farmers, each with
// its home hut and where it stood, the builder of an unfinished tower free again
// and given the tower anew, the same counts in `state`.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/ConsoleRun.h"

using nlohmann::json;
using namespace dusk::test;

namespace {

struct PopulationRestart : ::testing::Test {
    ConsoleRun console{DUSKTOWN_BINARY, "dusktown-folk"};
};

TEST_F(PopulationRestart, ASaveBetweenWavesRestoresTheSamePopulation) {
    // A hut built by a farmer's own work becomes its home; a tower is still going up.
    auto first = console.OkScript(
        "step 4\nbuild hut 0 0\nstep 12\nbuild tower 0 1\nstep 2\nfarmers\nstate\nsave\nquit\n");
    ASSERT_EQ(first.size(), 9u);
    const json before = first[5]["farmers"];
    const json population = first[6]["population"];
    ASSERT_GE(before.size(), 2u);
    EXPECT_EQ(population["building"], 1) << population.dump();
    int homed = 0;
    for (const json& f : before) homed += !f["hut"].is_null();
    EXPECT_EQ(homed, 1) << before.dump();

    // Half a second after the restart: the scene is up, nobody has gone far.
    auto second = console.OkScript("step 0.5\nfarmers\nstate\nquit\n");
    ASSERT_EQ(second.size(), 4u);
    const json after = second[1]["farmers"];
    EXPECT_EQ(second[2]["population"], population);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(after[i]["hut"], before[i]["hut"]);
        const float dx =
            after[i]["position"][0].get<float>() - before[i]["position"][0].get<float>();
        const float dy =
            after[i]["position"][1].get<float>() - before[i]["position"][1].get<float>();
        EXPECT_LT(std::hypot(dx, dy), 0.6f) << before[i].dump() << " " << after[i].dump();
    }
}

}  // namespace
