#pragma once
// Whole-file reads and writes with the system's error text, for the build's messages.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace glimby::build {

std::string system_error_text(const std::error_code& error);
std::expected<std::string, std::string> read_whole_file(const std::filesystem::path& path);
// Creates or truncates the file; the error is the system's text alone.
std::expected<void, std::string> write_whole_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace glimby::build
