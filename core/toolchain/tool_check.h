#pragma once
#include <expected>
#include <string>
#include <vector>

#include "toolchain/tool_resolve.h"
#include "toolchain/tool_settings.h"

namespace glimby::toolchain {

// The four status lines (compiler, assembler, nasm, emulator) of the Toolchain page.
// Never fails: every problem becomes a "warning" or "missing" line.
std::expected<std::vector<ToolStatus>, std::string> check_tools(const ToolSettings& settings);

// The same check over the given places (tests and benchmarks choose them).
std::vector<ToolStatus> check_tools(const ToolSettings& settings, ToolLookup& lookup);

}  // namespace glimby::toolchain
