/*
 * Checks where the launcher keeps its data and where it finds the game. data_folder takes
 * VTRL_HOME, made absolute against the working folder. When VTRL_HOME is empty or unset, it uses
 * .local/share/Vantorel under home and creates that folder. game_program_in picks vtrl_app only
 * when it is an executable file, and otherwise names vtrl. game_program_path looks in the folder
 * of the running program.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "launcher/core/data_folder.h"
#include "launcher/support/sandbox.h"

namespace fs = std::filesystem;
using namespace launchertest;

namespace {

TEST(DataFolder, ComesFromVtrlHomeMadeAbsoluteElseThePreferenceFolder) {
    Sandbox sandbox;
    // The sandbox is expected to point VTRL_HOME at its data folder.
    EXPECT_EQ(data_folder(), fs::path(sandbox.data()));

    // Relative to the launcher's working folder, not to wherever the game runs.
    const fs::path before = fs::current_path();
    fs::current_path(sandbox.root());
    // A relative VTRL_HOME is resolved while the working folder is the sandbox root, then the
    // folder is restored.
    sandbox.set_environment("VTRL_HOME", "relative/place");
    const fs::path relative = data_folder();
    fs::current_path(before);
    EXPECT_EQ(relative, fs::path(sandbox.root()) / "relative/place");

    sandbox.set_environment("VTRL_HOME", "");
    EXPECT_EQ(data_folder(), fs::path(sandbox.home()) / ".local/share/Vantorel/");
    sandbox.set_environment("VTRL_HOME", nullptr);
    EXPECT_EQ(data_folder(), fs::path(sandbox.home()) / ".local/share/Vantorel/");
    EXPECT_TRUE(fs::is_directory(sandbox.home() + "/.local/share/Vantorel"));
}

TEST(DataFolder, GameProgramIsAnExecutableFileCalledVtrlApp) {
    Sandbox sandbox;
    const fs::path folder = sandbox.root() + "/launcher";
    fs::create_directories(folder);
    const fs::path app = folder / "vtrl_app";
    const fs::path fallback = folder / "vtrl";

    // vtrl is returned as the fallback without being looked for.
    EXPECT_EQ(game_program_in(folder), fallback);  // nothing there
    fs::create_directory(app);
    EXPECT_EQ(game_program_in(folder), fallback);  // a folder of that name
    fs::remove(app);
    write_text(app.string(), "not a program\n");
    EXPECT_EQ(game_program_in(folder), fallback);  // not executable
    // Only once the file is executable is it chosen.
    chmod(app.c_str(), 0755);
    EXPECT_EQ(game_program_in(folder), app);

    // The launcher's own folder is where the test program lies.
    EXPECT_TRUE(game_program_path().is_absolute());
    // The resolved /proc/self/exe names the running test binary, so the folder must be the test's
    // own.
    EXPECT_EQ(game_program_path().parent_path(), fs::canonical("/proc/self/exe").parent_path());
}

}  // namespace
