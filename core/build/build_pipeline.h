#pragma once
#include <expected>
#include <string>

#include "build/build_request.h"

namespace glimby::build {

// Builds one source for its target and finds the runnable artifact.
std::expected<BuildAnswer, std::string> build_source(const BuildRequest& request);

}  // namespace glimby::build
