#pragma once
// Which assembler the compiler is told to use for a target: NASM for the x86 families,
// otherwise the VASM CPU build of the target's processor.
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "toolchain/tool_resolve.h"

namespace glimby::build {

// The target id trimmed, lower-cased and cut before its first ".".
std::string target_family(std::string_view target);

// True for the x86 families that assemble with NASM.
bool is_nasm_family(std::string_view family);

// The VASM CPU build of a family; unknown families take vasm6502_oldstyle.
std::string_view vasm_cpu_for(std::string_view family);

// The assembler's path, or the message a build or check fails with.
std::expected<std::filesystem::path, std::string> assembler_for_target(
    std::string_view target, const std::optional<std::string>& vasm_setting,
    const std::optional<std::string>& nasm_setting, const std::optional<std::filesystem::path>& compiler,
    toolchain::ToolLookup& lookup);

}  // namespace glimby::build
