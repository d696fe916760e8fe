#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/ConsoleRun.h"

using nlohmann::json;
using namespace dusk::test;

namespace {

// One player's data folder across several starts of the real program.
struct TownScript : ::testing::Test {
    ConsoleRun console{DUSKTOWN_BINARY, "dusktown-town"};
    static std::string Cell(const json& spot) {
        return std::to_string(spot["x"].get<int>()) + " " + std::to_string(spot["y"].get<int>());
    }
    static std::string Point(const json& spot) {
        return std::to_string(spot["position"][0].get<float>()) + " " +
               std::to_string(spot["position"][1].get<float>());
    }
};

TEST_F(TownScript, ANewTownIsBuiltDraggedAndComesBackExactly) {
    // The first start: the loading screen closes on a new town of six walls.
    auto first = console.OkScript("step 4\nspots\nbuildings\nquit\n");
    ASSERT_EQ(first.size(), 4u);
    const json spots = first[1]["spots"];
    const json walls = first[2]["buildings"];
    ASSERT_EQ(walls.size(), 6u) << walls.dump();
    for (const json& w : walls) {
        EXPECT_EQ(w["type"], "Wall");
        EXPECT_EQ(w["state"], "Active");
        EXPECT_TRUE(w.contains("wallType"));
    }
    int built = 0;
    std::vector<json> free;  // open spots a tower may take
    for (const json& s : spots) {
        built += s["state"] == "BUILT";
        if (s["state"] == "ON" && (s["restriction"] == "Tower" || s["restriction"] == "None"))
            free.push_back(s);
    }
    EXPECT_EQ(built, 6);
    ASSERT_GE(free.size(), 2u) << spots.dump();
    const json& from = free[0];
    const json& to = free[1];

    // The second start: a tower, built at once, then dragged to another spot.
    auto second = console.OkScript("step 4\nbuild tower " + Cell(from) +
                                   "\nfinish-construction\n"
                                   "press " +
                                   Point(from) + "\nstep 0.3\nmove " + Point(to) +
                                   "\nrelease\nstep 1\nbuildings\nspots\nquit\n");
    ASSERT_EQ(second.size(), 11u);
    EXPECT_EQ(second[1]["building"]["type"], "Tower");
    EXPECT_EQ(second[2]["finished"], 1);
    const json town = second[8]["buildings"];
    ASSERT_EQ(town.size(), 7u) << town.dump();
    EXPECT_EQ(town[6]["type"], "Tower");
    EXPECT_EQ(town[6]["state"], "Active");
    EXPECT_EQ(town[6]["slot"], to["slot"]) << "the drop moved it";
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(town[i], walls[i]) << "walls untouched";

    // The third start restores the same town: buildings, levels, slots, shapes, spots.
    auto third = console.OkScript("step 4\nbuildings\nspots\nquit\n");
    ASSERT_EQ(third.size(), 4u);
    EXPECT_EQ(third[1]["buildings"], town);
    // The tutorial's restrictions are laid anew by every grid pass while it is
    // unfinished, not kept in the save: everything else of a spot must match.
    auto withoutRestrictions = [](json list) {
        for (json& s : list) s.erase("restriction");
        return list;
    };
    EXPECT_EQ(withoutRestrictions(third[2]["spots"]), withoutRestrictions(second[9]["spots"]));
}

}  // namespace
