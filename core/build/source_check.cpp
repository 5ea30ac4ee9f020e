#include "build/source_check.h"

namespace glimby::build {

std::expected<CheckAnswer, std::string> check_source(const CheckRequest&) {
  return std::unexpected("check_source is not available in this build yet.");
}

}  // namespace glimby::build
