#pragma once
#include <expected>
#include <string>
#include <vector>

#include "toolchain/tool_settings.h"

namespace glimby::toolchain {

// The four status lines (compiler, assembler, nasm, emulator) of the Toolchain page.
std::expected<std::vector<ToolStatus>, std::string> check_tools(const ToolSettings& settings);

}  // namespace glimby::toolchain
