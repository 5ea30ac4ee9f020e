#include "toolchain/tool_check.h"

namespace glimby::toolchain {

std::expected<std::vector<ToolStatus>, std::string> check_tools(const ToolSettings&) {
  return std::unexpected("check_tools is not available in this build yet.");
}

}  // namespace glimby::toolchain
