/*
 * Fills a folder with symbolic links, one for each top-level entry of the test set folder, under
 * the same names; create_symlink throws if a name already exists.
 */
#include "launcher/support/linked_test_set.h"

#include <filesystem>

#include "launcher/support/sandbox.h"

namespace fs = std::filesystem;

namespace launchertest {

void link_test_set(const std::string& folder) {
    fs::create_directories(folder);
    for (const fs::directory_entry& file : fs::directory_iterator(test_set_folder()))
        fs::create_symlink(file.path(), folder + "/" + file.path().filename().string());
}

}  // namespace launchertest
