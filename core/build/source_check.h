#pragma once
#include <expected>
#include <string>

#include "build/build_request.h"

namespace glimby::build {

// Compiles unsaved text without building, leaving nothing behind.
std::expected<CheckAnswer, std::string> check_source(const CheckRequest& request);

}  // namespace glimby::build
