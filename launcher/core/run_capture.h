#pragma once
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

inline constexpr std::chrono::milliseconds kCaptureTimeLimit{5000};

// Runs `program` with `arguments` (no shell; the words reach it unchanged) and returns what
// it wrote on standard output; its exit status plays no part. A program that cannot be
// started gives an empty text, and one still running after `time_limit` is killed and gives
// an empty text; in both cases `message` says what happened.
std::string run_capture(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                        std::string& message, std::chrono::milliseconds time_limit = kCaptureTimeLimit);
