/*
 * Passes values between the callers of the build and check commands and the code that runs them,
 * as plain records without behaviour. An absent optional means not given, and build_source then
 * supplies or omits the value.
 */
#pragma once
// The request and answer records of the build and check commands.
#include <optional>
#include <string>

namespace glimby::build {

// For the three text options, absent or empty leaves the compiler's default; an unsupported value
// fails the build.
struct CompilerBuildOptions {
  std::optional<std::string> optimize;
  std::optional<std::string> array_base;
  std::optional<std::string> region;
  bool debug = false;
  bool show_warnings = false;
  bool timings = false;
  bool size_report = false;
};

struct BuildRequest {
  std::string source_path;
  std::optional<std::string> target;
  std::optional<std::string> compiler_path;
  std::optional<std::string> assembler_path;
  std::optional<std::string> nasm_path;
  std::optional<std::string> output_type;
  std::optional<std::string> nes_mirroring;
  bool keep_assembly = false;
  std::optional<CompilerBuildOptions> compiler_options;
};

struct BuildAnswer {
  // True when the compiler exits with 0, which does not promise an artifact_path.
  bool success = false;
  std::string command;
  std::string stdout_text;
  std::string stderr_text;
  std::optional<std::string> artifact_path;
  std::optional<std::string> assembly_path;
};

struct CheckRequest {
  std::string source_path;
  std::string content;
  std::optional<std::string> target;
  std::optional<std::string> compiler_path;
  std::optional<std::string> assembler_path;
  std::optional<std::string> nasm_path;
};

struct CheckAnswer {
  bool success = false;
  std::string stdout_text;
  std::string stderr_text;
  std::optional<std::string> temporary_source_path;
};

}  // namespace glimby::build
