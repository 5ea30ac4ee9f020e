#include "build/build_pipeline.h"

namespace glimby::build {

std::expected<BuildAnswer, std::string> build_source(const BuildRequest&) {
  return std::unexpected("build_source is not available in this build yet.");
}

}  // namespace glimby::build
