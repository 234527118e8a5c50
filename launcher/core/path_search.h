#pragma once
#include <string>

// True when some folder of PATH ("/usr/bin:/bin" when PATH is unset; empty parts skipped)
// holds a file system object called `name`.
bool find_on_path(const std::string& name);
