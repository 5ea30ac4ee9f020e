#include "app/commands/build_cli.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>

#include "app/commands/stored_preferences.h"
#include "build/build_pipeline.h"
#include "emulators/emulator_catalogue.h"
#include "files/project_files.h"
#include "files/project_manifest.h"
#include "platform/text.h"
#include "toolchain/tool_resolve.h"

namespace glimby::app {

const char* const build_usage =
    "Usage: glimbystudio build PROJECT.glimby [options]\n"
    "Builds the project's entry point for its target, without a window.\n"
    "  --target ID        build for this target of the project instead of its active one\n"
    "  --keep-assembly    keep the generated assembly in the source's assembly folder\n"
    "  --compiler PATH    the glimbyBASIC compiler (default: the window's setting, then PATH)\n"
    "  --vasm PATH        a VASM CPU build or the folder of them (default: the window's setting)\n"
    "  --nasm PATH        NASM, for the x86 targets (default: the window's setting, then PATH)\n";

namespace {

namespace fs = std::filesystem;

struct BuildOptions {
  std::optional<std::string> project;
  std::optional<std::string> target;
  std::optional<std::string> compiler;
  std::optional<std::string> vasm;
  std::optional<std::string> nasm;
  bool keep_assembly = false;
  bool help = false;
};

// Options take their value as the next word or after "=".
std::expected<BuildOptions, std::string> parse_options(int argc, char** argv) {
  BuildOptions options;
  bool only_paths = false;
  for (int i = 2; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (only_paths || !word.starts_with("-") || word == "-") {
      if (options.project) return std::unexpected("Give one project file, not " + std::string(word) + " as well.");
      options.project = std::string(word);
      continue;
    }
    if (word == "--") {
      only_paths = true;
      continue;
    }
    if (word == "--help" || word == "-h") {
      options.help = true;
      continue;
    }
    if (word == "--keep-assembly") {
      options.keep_assembly = true;
      continue;
    }
    const auto equals = word.find('=');
    const std::string_view name = word.substr(0, equals);
    std::optional<std::string>* slot = name == "--target"     ? &options.target
                                       : name == "--compiler" ? &options.compiler
                                       : name == "--vasm"     ? &options.vasm
                                       : name == "--nasm"     ? &options.nasm
                                                              : nullptr;
    if (!slot) return std::unexpected("Unknown option " + std::string(name) + ".");
    std::string value;
    if (equals != std::string_view::npos) {
      value = std::string(word.substr(equals + 1));
    } else if (i + 1 < argc) {
      value = argv[++i];
    }
    if (toolchain::trim(value).empty()) return std::unexpected(std::string(name) + " needs a value.");
    *slot = value;
  }
  return options;
}

bool has_manifest_extension(const fs::path& path) {
  return toolchain::ascii_lower(path.extension().string()) == ".glimby";
}

// The workbench's rule: the first "@OPTION OUTPUT_TYPE value" line of the source, else a
// cartridge for the Color Computer.
std::optional<std::string> output_type_for(const fs::path& source, std::string_view family) {
  static const std::regex line_rule(R"(^[ \t]*@OPTION[ \t]+OUTPUT_TYPE[ \t]+([A-Za-z0-9_-]+))",
                                    std::regex::icase | std::regex::optimize);
  if (auto text = files::read_source_file(source.string())) {
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
      std::smatch match;
      if (std::regex_search(line, match, line_rule)) return toolchain::ascii_lower(match[1].str());
    }
  }
  if (family == "coco") return "cart";
  return std::nullopt;
}

std::optional<std::string> setting(const std::optional<std::string>& flag, const std::string& stored) {
  if (flag) return flag;
  if (toolchain::trim(stored).empty()) return std::nullopt;
  return stored;
}

std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) out += (out.empty() ? "" : ", ") + item;
  return out;
}

void print_block(std::ostream& stream, std::string_view text) {
  const std::string_view trimmed = toolchain::trim(text);
  if (!trimmed.empty()) stream << trimmed << '\n';
}

}  // namespace

int run_build_cli(int argc, char** argv, std::ostream& out, std::ostream& err) {
  auto options = parse_options(argc, argv);
  if (!options) {
    err << options.error() << '\n' << build_usage;
    return 1;
  }
  if (options->help) {
    out << build_usage;
    return 0;
  }
  if (!options->project) {
    err << "No project given.\n" << build_usage;
    return 1;
  }

  // Everything below is checked before anything is written.
  std::error_code ignored;
  const fs::path manifest_path = fs::absolute(*options->project, ignored).lexically_normal();
  const std::string shown = platform::path_to_text(manifest_path);
  if (!has_manifest_extension(manifest_path)) {
    err << shown << ": not a project; give the project's .glimby file.\n";
    return 1;
  }
  const auto text = files::read_source_file(manifest_path.string());
  if (!text) {
    err << text.error() << '\n';
    return 1;
  }
  const auto manifest = files::parse_project_manifest(*text);
  if (!manifest) {
    err << shown << ": " << manifest.error() << '\n';
    return 1;
  }

  std::string target = manifest->target;
  if (options->target) {
    target = std::string(toolchain::trim(*options->target));
    if (std::find(manifest->targets.begin(), manifest->targets.end(), target) == manifest->targets.end()) {
      err << shown << ": the project has no target " << target << "; it builds for " << joined(manifest->targets)
          << ".\n";
      return 1;
    }
  }

  const auto listed = files::list_project_files(manifest_path.string());
  if (!listed) {
    err << "Could not list the files in " << manifest->name << ": " << listed.error() << '\n';
    return 1;
  }
  const auto entry = files::resolve_entry_point(manifest->main, *listed);
  if (!entry) {
    err << shown << ": This project has no source file to build. Create a .cbs file under src/.\n";
    return 1;
  }
  const fs::path source = manifest_path.parent_path() / fs::path(entry->relative_path);
  if (!files::is_source_file(entry->relative_path)) {
    err << shown << ": " << entry->relative_path << " is a text file and cannot be built.\n";
    return 1;
  }
  if (!entry->declared) {
    out << (manifest->main.empty() ? "This project records no entry point, so"
                                   : "The project's entry point " + manifest->main + " is not in this project, so")
        << " building " << entry->relative_path << ".\n";
  }

  StoredBuildSettings stored;
  if (const auto storage = local_storage_file()) {
    if (auto read = read_stored_build_settings(*storage)) {
      stored = *read;
    } else {
      err << "The window's stored tool settings could not be read, so none are used: " << read.error() << '\n';
    }
  }

  build::BuildRequest request;
  request.source_path = source.string();
  if (!toolchain::trim(target).empty()) request.target = target;
  request.compiler_path = setting(options->compiler, stored.compiler_path);
  request.assembler_path = setting(options->vasm, stored.assembler_path);
  request.nasm_path = setting(options->nasm, stored.nasm_path);
  request.output_type = output_type_for(source, emulators::target_family(target));
  request.nes_mirroring = manifest->nes_mirroring;
  request.keep_assembly = options->keep_assembly || stored.keep_assembly;
  request.compiler_options = stored.compiler_options;

  out << "Building " << platform::path_to_text(source) << '\n';
  out.flush();
  const auto answer = build::build_source(request);
  if (!answer) {
    err << answer.error() << '\n';
    return 1;
  }
  print_block(out, answer->command);
  print_block(out, answer->stdout_text);
  out.flush();  // keeps the order of the two streams when they share a terminal or file
  print_block(err, answer->stderr_text);
  if (!answer->success) {
    err << "Build failed.\n";
    return 1;
  }
  if (answer->artifact_path) {
    out << "Built " << *answer->artifact_path << '\n';
  } else {
    out << "Build completed.\n";
  }
  if (answer->assembly_path) out << "Assembly saved to " << *answer->assembly_path << '\n';
  return 0;
}

}  // namespace glimby::app
