#pragma once
#include <cstdint>

namespace port {

// --auto: seeded made-up input. Each frame each player's word changes with a chance of 1
// in 8 and otherwise holds, so directions and buttons are held for a while.
class MadeUpInput {
public:
    void Seed(uint64_t seed);
    // One frame for `players` players (below 1 none; only two words exist, so above 2
    // counts as 2), each taking its steps from the one generator in turn.
    void Step(int32_t players);

    uint64_t state = 0;
    uint16_t words[2] = {};  // player 1, player 2
};

}  // namespace port
