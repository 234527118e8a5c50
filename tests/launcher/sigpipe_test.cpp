// vtrl-launcher and SIGPIPE: a standard error whose reader has gone does not end it, and the
// programs it starts get SIGPIPE at its default, as a shell starts them.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "launcher/support/launcher_copy.h"
#include "launcher/support/run_process.h"
#include "launcher/support/same_picture.h"

using namespace launchertest;

namespace {

class Sigpipe : public testing::Test, protected LauncherCopy {
  protected:
    Sigpipe() : LauncherCopy(VTRL_LAUNCHER) {}
};

// The data folder is a regular file: the first-run choices fail to save, and each file's
// failure is told on standard error, a pipe whose reader has closed it. The launcher goes on
// through its script (into the Game page, down to Full screen, Space three times) and draws
// the page that says the change was not saved.
TEST_F(Sigpipe, AStandardErrorWithoutAReaderDoesNotEndIt) {
    write_text(sandbox_.data(), "");
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    close(ends[0]);
    LaunchWay way;
    way.error_descriptor = ends[1];
    StartedProcess process = start("urdsss", "unsaved", way);
    close(ends[1]);
    EXPECT_EQ(process.finish().status, 0);
    const PictureBox reason{386, 550, 960, 570};  // holds this run's folder
    EXPECT_TRUE(SamePictureOutside(picture("unsaved"), LauncherReference("game_not_saved.png"), {reason}));
}

// Each program the launcher starts records its first word and the signals it ignores: the
// game's listing of features at start-up, the game from Play, Steam's tool from Add to Steam
// (the button below Play; once for each of the two shortcuts), and the game from --play.
TEST_F(Sigpipe, ProgramsItStartsHaveItAtItsDefault) {
    const std::string record = sandbox_.root() + "/ignored";
    const std::string report = "/bin/grep SigIgn /proc/self/status >> " + record + "\n";
    use_game_script("#!/bin/sh\nprintf '%s ' \"$1\" >> " + record + "\n" + report);
    write_executable(sandbox_.bin() + "/steamos-add-to-steam", "#!/bin/sh\nprintf 'steam ' >> " + record + "\n" + report);
    store_launcher_ini("[game]\nrom=" + test_set_zip() + "\n[launcher]\npreset_chosen=1\n");
    ASSERT_EQ(launch("urdddsds", "started").status, 0);
    ASSERT_EQ(run_process(launcher_, {"--play"}, environment()).status, 0);

    std::multiset<std::string> started;
    for (const std::string& line : read_lines(record)) {
        SCOPED_TRACE(line);
        const size_t mask_at = line.find("SigIgn:");
        ASSERT_NE(mask_at, std::string::npos);
        started.insert(line.substr(0, line.find(' ')));
        const unsigned long long ignored = std::stoull(line.substr(mask_at + 7), nullptr, 16);
        EXPECT_EQ(ignored & (1ull << (13 - 1)), 0u);  // SIGPIPE
    }
    EXPECT_EQ(started, (std::multiset<std::string>{"--list-features", "--rom", "--rom", "steam", "steam"}));
}

}  // namespace
