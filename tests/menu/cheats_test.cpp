// The cheats over a plain work-RAM buffer: what they write after a frame, what they
// remember and forget, and their part of a state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/state_stream.h"
#include "menu/cheats.h"
#include "menu/feature_values.h"
#include "menu/game_places.h"

namespace {

using port::PlayerPlace;

// SwitchOn sets each of these six keys on or off every time it runs, so no cheat stays on from an
// earlier call.
constexpr const char* kCheatKeys[] = {"free_play", "no_damage", "no_damage_2", "infinite_time", "one_hit",
                                      "full_gauge"};
// Frame writes this into both players' second health words before the cheats run, so any other
// value found there afterwards was written by a cheat.
constexpr uint16_t kGameSecondWord = 0x5555;  // what the game left in the second health words
// Frame writes this into both gauge bytes every frame, so a different value afterwards came from
// full_gauge.
constexpr uint8_t kGameGauge = 0x11;

struct Health {
    uint16_t p1, p2;
};

class Cheats : public testing::Test {
protected:
    void SetUp() override {
        // The cheats read and write through this pointer, so it must point at the buffer before
        // the first Frame.
        port::set_work_ram(ram_.data());
        SwitchOn("");
        Frame({0, 0});  // forgets whatever an earlier test taught
    }
    void TearDown() override { port::set_work_ram(nullptr); }

    // Only the cheats named in the comma-separated text are on.
    static void SwitchOn(const std::string& keys) {
        // The commas on both ends match only whole keys: ",no_damage_2," holds ",no_damage_2," but
        // not ",no_damage,".
        const std::string list = "," + keys + ",";
        for (const char* key : kCheatKeys) port::set_feature(key, list.find("," + std::string(key) + ",") != list.npos);
    }

    // One frame as the game leaves it, then the cheats.
    void Frame(Health health) {
        port::WriteRamWord(port::kHealthPlace, health.p1);
        port::WriteRamWord(PlayerPlace(port::kHealthPlace, 1), health.p2);
        for (int player = 0; player < 2; ++player) {
            port::WriteRamWord(PlayerPlace(port::kHealthPlace2, player), kGameSecondWord);
            *port::work_ram(PlayerPlace(port::kGaugePlace, player)) = kGameGauge;
        }
        port::apply_cheats();
    }

    uint16_t Word(uint32_t place, int player) const { return port::ReadRamWord(PlayerPlace(place, player)); }

    // The same save_cheats_state call fills a stream built with true and reads from one built with
    // false, as the loads below show.
    static std::vector<uint8_t> Saved() {
        std::vector<uint8_t> bytes;
        StateStream stream(&bytes, true);
        port::save_cheats_state(stream);
        return bytes;
    }

    std::vector<uint8_t> ram_ = std::vector<uint8_t>(0x10000);
};

TEST_F(Cheats, WritesAfterEachFrameInOrder) {
    // Under no_damage, 144 then 100 ends with 144 in both words. A rise from 0x7FFF to 0x8001 is
    // taken as the new value. A frame with either player at 0 writes nothing, so after {144, 0}
    // the next 100 is taken. no_damage_2 does the same for the second player, and one_hit puts 1
    // in both of the second player's words.
    const struct {
        const char* cheats;
        std::vector<Health> frames;
        uint16_t p1[2], p2[2];  // both health words after the last frame
        uint8_t gauge;
    } cases[] = {
        {"", {{144, 144}, {100, 90}}, {100, kGameSecondWord}, {90, kGameSecondWord}, kGameGauge},
        {"no_damage", {{144, 144}, {100, 90}}, {144, 144}, {90, kGameSecondWord}, kGameGauge},
        {"no_damage", {{0x7FFF, 144}, {0x8001, 90}}, {0x8001, 0x8001}, {90, kGameSecondWord}, kGameGauge},
        {"no_damage", {{144, 144}, {144, 0}, {100, 90}}, {100, 100}, {90, kGameSecondWord}, kGameGauge},
        {"no_damage,one_hit,full_gauge", {{144, 144}, {100, 0}}, {100, kGameSecondWord}, {0, kGameSecondWord},
         kGameGauge},
        {"no_damage_2", {{144, 144}, {100, 90}}, {100, kGameSecondWord}, {144, 144}, kGameGauge},
        {"one_hit", {{144, 144}}, {144, kGameSecondWord}, {1, 1}, kGameGauge},
        {"no_damage_2,one_hit", {{144, 144}, {144, 90}}, {144, kGameSecondWord}, {1, 1}, kGameGauge},
        {"full_gauge", {{144, 144}}, {144, kGameSecondWord}, {144, kGameSecondWord}, port::kFullGauge},
    };
    for (const auto& c : cases) {
        // A frame with every cheat off and both healths at 0 makes the cheats forget the previous
        // case's values.
        SwitchOn("");
        Frame({0, 0});
        SwitchOn(c.cheats);
        for (Health health : c.frames) Frame(health);
        SCOPED_TRACE(c.cheats);
        EXPECT_EQ(Word(port::kHealthPlace, 0), c.p1[0]);
        EXPECT_EQ(Word(port::kHealthPlace2, 0), c.p1[1]);
        EXPECT_EQ(Word(port::kHealthPlace, 1), c.p2[0]);
        EXPECT_EQ(Word(port::kHealthPlace2, 1), c.p2[1]);
        EXPECT_EQ(*port::work_ram(port::kGaugePlace), c.gauge);
        EXPECT_EQ(*port::work_ram(PlayerPlace(port::kGaugePlace, 1)), c.gauge);
    }
}

TEST_F(Cheats, FreePlayKeepsTwoCreditsWhateverTheHealth) {
    // Credits below 2 become 2 whether or not the players stand; 5 is left alone, and with
    // free_play off 0 stays 0.
    const struct {
        bool on;
        uint8_t credits;
        Health health;
        uint8_t after;
    } cases[] = {
        {true, 0, {144, 144}, 2}, {true, 1, {0, 0}, 2}, {true, 5, {144, 144}, 5}, {false, 0, {144, 144}, 0},
    };
    for (const auto& c : cases) {
        SwitchOn(c.on ? "free_play" : "");
        *port::work_ram(port::kCreditsPlace) = c.credits;
        Frame(c.health);
        EXPECT_EQ(*port::work_ram(port::kCreditsPlace), c.after) << int(c.credits);
    }
}

TEST_F(Cheats, InfiniteTimeHoldsTheFirstClockSeenWhileBothStand) {
    SwitchOn("infinite_time");
    const struct {
        Health health;
        uint8_t game_clock, after;
    } frames[] = {
        {{144, 144}, 0, 0},    // nothing to hold yet
        {{144, 144}, 99, 99},  // taken
        {{144, 144}, 98, 99},  // held
        {{144, 0}, 97, 97},    // forgotten on a knockout
        {{144, 144}, 60, 60},
        {{144, 144}, 59, 60},
    };
    // The clock is set before each Frame, since Frame writes only health and gauge.
    for (const auto& f : frames) {
        *port::work_ram(port::kClockPlace) = f.game_clock;
        Frame(f.health);
        EXPECT_EQ(*port::work_ram(port::kClockPlace), f.after) << int(f.game_clock);
    }
}

TEST_F(Cheats, StatePartIsFiveBytesAndLoadsBack) {
    SwitchOn("infinite_time");
    *port::work_ram(port::kClockPlace) = 99;
    // The cheats keep 0x0190 and 0x0078 as the two healths. With the held clock of 99 these make
    // the five bytes: each health low byte first, then the clock.
    Frame({0x0190, 0x0078});
    const std::vector<uint8_t> saved = Saved();
    EXPECT_EQ(saved, (std::vector<uint8_t>{0x90, 0x01, 0x78, 0x00, 99}));

    // This frame makes the cheats forget, so an equal save below can only come from the load.
    Frame({0, 0});
    std::vector<uint8_t> bytes = saved;
    StateStream load(&bytes, false);
    port::save_cheats_state(load);
    EXPECT_TRUE(load.Ok());
    EXPECT_EQ(Saved(), saved);

    // One byte short: the clock is missing, keeps its value, and the load fails.
    Frame({0, 0});
    bytes.pop_back();
    StateStream cut(&bytes, false);
    port::save_cheats_state(cut);
    EXPECT_FALSE(cut.Ok());
    EXPECT_EQ(Saved(), (std::vector<uint8_t>{0x90, 0x01, 0x78, 0x00, 0}));
}

}  // namespace
