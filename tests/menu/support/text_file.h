/*
 * Declares whole-file string read and write for the menu tests.
 */
#pragma once
#include <filesystem>
#include <string>

namespace menutest {

std::string ReadText(const std::filesystem::path& path);
void WriteText(const std::filesystem::path& path, const std::string& text);

}  // namespace menutest
