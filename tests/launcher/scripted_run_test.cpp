// The pass counting behind --press and --screenshot, pass by pass.
#include "launcher/scripted_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = ScriptedRun::Step::Kind;

struct Event {
    int pass;
    Kind kind;
    char character;
    bool operator==(const Event&) const = default;
};

struct Shot {
    int pass;
    int page;  // shown when it was saved
    std::string file;
    bool operator==(const Shot&) const = default;
};

void PrintTo(const Event& e, std::ostream* os) {
    *os << "{" << e.pass << ", " << int(e.kind) << ", '" << e.character << "'}";
}
void PrintTo(const Shot& s, std::ostream* os) {
    *os << "{" << s.pass << ", " << s.page << ", " << s.file << "}";
}

// Runs the passes of the main loop as it calls the run, with the launcher's three pages,
// until the run is done or `passes` have gone; `busy_at` gives the passes the game runs.
struct Trace {
    std::vector<Event> steps;
    std::vector<Shot> shots;
    bool done = false;
};

Trace Passes(const std::string& prefix, const std::string& script, bool press, int passes,
             const std::vector<int>& busy_at = {}) {
    ScriptedRun run(prefix, script, press);
    Trace trace;
    int page = 0;
    for (int pass = 0; pass < passes && !run.done(); ++pass) {
        bool busy = false;
        for (int b : busy_at) busy |= b == pass;
        if (run.screenshot_page() >= 0) page = run.screenshot_page();
        const ScriptedRun::Step step = run.script_step(busy);
        if (step.kind != Kind::none) trace.steps.push_back({pass, step.kind, step.character});
        if (step.kind == Kind::page) page = std::min(step.character - '0', 2);
        const std::string file = run.count_pass(busy, 3);
        if (!file.empty()) trace.shots.push_back({pass, page, file});
    }
    trace.done = run.done();
    return trace;
}

TEST(ScriptedRun, EveryPageIsSavedAtItsFortyFifthPass) {
    const Trace trace = Passes("/tmp/shot", "", false, 1000);
    EXPECT_TRUE(trace.steps.empty());
    const std::vector<Shot> shots = {
        {44, 0, "/tmp/shot0.png"}, {89, 1, "/tmp/shot1.png"}, {134, 2, "/tmp/shot2.png"}};
    EXPECT_EQ(trace.shots, shots);
    EXPECT_TRUE(trace.done);
}

TEST(ScriptedRun, ScriptChoosesAPagePressesReturnAndSavesOnePictureAfterIt) {
    const Trace trace = Passes("/tmp/p", "2e", true, 1000);
    const std::vector<Event> steps = {{10, Kind::page, '2'},
                                      {14, Kind::release, '2'},
                                      {18, Kind::press, 'e'},
                                      {22, Kind::release, 'e'}};
    EXPECT_EQ(trace.steps, steps);
    // The script ends at pass 25; 45 passes later the one picture is saved.
    const std::vector<Shot> shots = {{70, 2, "/tmp/p.png"}};
    EXPECT_EQ(trace.shots, shots);
    EXPECT_TRUE(trace.done);
}

TEST(ScriptedRun, QuotesSwitchTextModeInWhichCharactersAreTyped) {
    const Trace trace = Passes("", "x\"ab\"s", true, 1000);
    const std::vector<Event> steps = {{10, Kind::press, 'x'},   {14, Kind::release, 'x'},
                                      {26, Kind::type, 'a'},    {34, Kind::type, 'b'},
                                      {46, Kind::release, '"'},  // text mode is off again: the
                                                                 // release does nothing
                                      {50, Kind::press, 's'},   {54, Kind::release, 's'}};
    EXPECT_EQ(trace.steps, steps);
    EXPECT_TRUE(trace.shots.empty());
    EXPECT_FALSE(trace.done);  // without screenshots the window stays open
}

TEST(ScriptedRun, DigitsChooseAtMostTheLastPage) {
    const Trace trace = Passes("/tmp/p", "9", true, 1000);
    ASSERT_EQ(trace.shots.size(), 1u);
    EXPECT_EQ(trace.shots[0].page, 2);
}

TEST(ScriptedRun, EmptyScriptCountsAsUsedUpFromTheStart) {
    const Trace trace = Passes("/tmp/p", "", true, 1000);
    const std::vector<Shot> shots = {{44, 0, "/tmp/p.png"}};
    EXPECT_EQ(trace.shots, shots);
}

TEST(ScriptedRun, WhileTheGameRunsTheScriptAndPicturesWait) {
    // A step waits to begin while the game runs; one begun is released and ends on time,
    // so a game that outlives the press neither holds its key nor makes it again.
    const std::vector<Event> once = {{10, Kind::press, 'e'}, {14, Kind::release, 'e'}};
    EXPECT_EQ(Passes("", "e", true, 1000, {14, 15, 16, 17}).steps, once);
    const std::vector<Event> later = {{12, Kind::press, 'e'}, {16, Kind::release, 'e'}};
    EXPECT_EQ(Passes("", "e", true, 1000, {10, 11}).steps, later);

    // Passes while the game runs do not count towards the picture due at pass 44, nor
    // towards the one after a script whose game outlived it.
    const Trace held = Passes("/tmp/shot", "", false, 1000, {44, 45, 46});
    ASSERT_FALSE(held.shots.empty());
    EXPECT_EQ(held.shots[0], (Shot{47, 0, "/tmp/shot0.png"}));
    std::vector<int> game;
    for (int pass = 14; pass < 100; ++pass) game.push_back(pass);
    EXPECT_EQ(Passes("/tmp/p", "e", true, 1000, game).shots,
              (std::vector<Shot>{{145, 0, "/tmp/p.png"}}));
}

TEST(ScriptedRun, AWaitStepAsksToBeHeldUntilItBegins) {
    // The loop holds the script while a `w` asks for it (here until pass 30), as while the
    // game runs; in text mode a `w` is typed and asks nothing.
    ScriptedRun run("", "sw\"w\"e", true);
    std::vector<int> asked;
    std::vector<Event> steps;
    for (int pass = 0; pass < 80; ++pass) {
        const bool held = run.waiting_for_input() && pass < 30;
        if (run.waiting_for_input()) asked.push_back(pass);
        const ScriptedRun::Step step = run.script_step(held);
        if (step.kind != Kind::none) steps.push_back({pass, step.kind, step.character});
        run.count_pass(held, 3);
    }
    std::vector<int> waited;
    for (int pass = 18; pass <= 30; ++pass) waited.push_back(pass);
    EXPECT_EQ(asked, waited);
    const std::vector<Event> expected = {{10, Kind::press, 's'}, {14, Kind::release, 's'},
                                         {30, Kind::press, 'w'}, {34, Kind::release, 'w'},
                                         {46, Kind::type, 'w'},  {58, Kind::release, '"'},
                                         {62, Kind::press, 'e'}, {66, Kind::release, 'e'}};
    EXPECT_EQ(steps, expected);
}

TEST(ScriptedRun, NoScreenshotsAndNoScriptNeverEnds) {
    const Trace trace = Passes("", "", false, 500);
    EXPECT_TRUE(trace.steps.empty());
    EXPECT_TRUE(trace.shots.empty());
    EXPECT_FALSE(trace.done);
}

}  // namespace
