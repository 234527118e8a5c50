#pragma once
#include <string>

namespace launchertest {

// Makes `folder` a folder set of links to the test set's loose files, so that a test can put
// a file of its own in the place of one of them.
void link_test_set(const std::string& folder);

}  // namespace launchertest
