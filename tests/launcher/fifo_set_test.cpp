// Sets naming FIFOs, met by vtrl_app and by the launcher's check of its stored set at start-up:
// nothing waits for a writer. A FIFO is no zip and no set file; a FIFO where a sibling zip would
// be is passed over.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "launcher/support/linked_test_set.h"
#include "launcher/support/set_runs.h"

namespace fs = std::filesystem;
using namespace launchertest;

namespace {

class FifoSet : public testing::Test, protected SetStoringLauncher {
  protected:
    FifoSet() : SetStoringLauncher(VTRL_LAUNCHER) {
        EXPECT_EQ(mkfifo(fifo_.c_str(), 0600), 0);
        link_test_set(fifo_file_set_);
        fs::remove(fifo_file_set_ + "/vtrl_p1.bin");
        EXPECT_EQ(mkfifo((fifo_file_set_ + "/vtrl_p1.bin").c_str(), 0600), 0);
        link_test_set(fifo_zip_set_);
        EXPECT_EQ(mkfifo((fifo_zip_set_ + "/vtrl.zip").c_str(), 0600), 0);
    }

    struct Set {
        std::string path;
        std::string reason;  // empty: the set loads
    };
    std::vector<Set> sets() const {
        return {{fifo_, fifo_ + " is not a zip file"},
                {fifo_file_set_, "missing file: " + fifo_file_set_ + "/vtrl_p1.bin"},
                {fifo_zip_set_, ""}};
    }

    const std::string fifo_ = in("fifo");
    const std::string fifo_file_set_ = in("fifo-file");
    const std::string fifo_zip_set_ = in("fifo-zip");
};

TEST_F(FifoSet, TheGameEndsWithTheReasonOrPlays) {
    for (const Set& set : sets()) {
        SCOPED_TRACE(set.path);
        expect_game_on_set(VTRL_APP, set.path, set.reason, 0, 10);
    }
}

TEST_F(FifoSet, TheLauncherStartsAndKeepsTheStoredSet) {
    for (const Set& set : sets()) {
        SCOPED_TRACE(set.path);
        expect_start_keeping(set.path, 0, 30);
    }
}

}  // namespace
