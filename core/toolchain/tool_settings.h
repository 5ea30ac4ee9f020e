#pragma once
// The tool paths the UI layer keeps and sends whole with the tool check and the
// emulator scan, and one line of the tool check's answer.
#include <optional>
#include <string>
#include <vector>

namespace glimby::toolchain {

struct ToolSettings {
  std::string projects_root;
  std::string compiler_path;   // blank means none
  std::string assembler_path;  // the VASM setting: a folder of CPU builds or one CPU build
  std::string nasm_path;       // optional on the wire, empty when absent
  std::vector<std::string> emulator_paths;  // optional on the wire, empty when absent
};

struct ToolStatus {
  std::string id;
  std::string label;
  std::optional<std::string> path;
  std::optional<std::string> version;
  std::string status;  // "ready", "warning" or "missing"
  std::string message;
};

}  // namespace glimby::toolchain
