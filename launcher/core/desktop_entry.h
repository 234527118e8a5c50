#pragma once
#include <string>

// The Exec value that runs `program` with the words of `extra` after it (words that need no
// quoting, or empty): the path in double quotes with the Desktop Entry format's escapes.
// False for a path with control characters, which an entry cannot carry.
bool desktop_exec_command(const std::string& program, const std::string& extra, std::string& command);

// One desktop entry of type Application; `icon` empty leaves out the Icon line. Written
// through a temporary file and a rename. False when a value holds a control character or
// the file could not be written.
bool write_desktop_entry(const std::string& path, const std::string& name, const std::string& comment,
                         const std::string& command, const std::string& icon);
