#include "app/commands/command_json.h"

#include "platform/base64.h"
#include "platform/text.h"

namespace glimby::app {
using nlohmann::json;

namespace {

std::string backticked(std::string_view name) { return "`" + std::string(name) + "`"; }

}  // namespace

ArgumentFields::ArgumentFields(std::string_view command, const json& args)
    : command_(command), object_(&args) {
  if (!args.is_object()) {
    throw ArgumentError{"invalid args for command " + backticked(command) + ": expected an object, found " +
                        args.type_name()};
  }
}

ArgumentFields::ArgumentFields(std::string_view command, std::string argument, std::string prefix, const json& object)
    : command_(command), argument_(std::move(argument)), prefix_(std::move(prefix)), object_(&object) {}

void ArgumentFields::fail(std::string_view key, const std::string& problem) const {
  const std::string argument = argument_.empty() ? std::string(key) : argument_;
  throw ArgumentError{"invalid args " + backticked(argument) + " for command " + backticked(command_) + ": " + problem};
}

void ArgumentFields::wrong_type(std::string_view key, std::string_view expected, const json& found,
                                std::string_view item) const {
  fail(key, "invalid type for " + backticked(prefix_ + std::string(key) + std::string(item)) + ": expected " +
                std::string(expected) + ", found " + found.type_name());
}

const json* ArgumentFields::value(std::string_view key) const {
  auto it = object_->find(key);
  if (it == object_->end() || it->is_null()) return nullptr;
  return &*it;
}

const json& ArgumentFields::required(std::string_view key) const {
  auto it = object_->find(key);
  if (it == object_->end()) fail(key, "missing field " + backticked(prefix_ + std::string(key)));
  return *it;
}

std::string ArgumentFields::string(std::string_view key) const {
  const json& found = required(key);
  if (!found.is_string()) wrong_type(key, "a string", found);
  return found.get<std::string>();
}

std::optional<std::string> ArgumentFields::optional_string(std::string_view key) const {
  const json* found = value(key);
  if (found == nullptr) return std::nullopt;
  if (!found->is_string()) wrong_type(key, "a string", *found);
  return found->get<std::string>();
}

bool ArgumentFields::boolean(std::string_view key) const {
  const json& found = required(key);
  if (!found.is_boolean()) wrong_type(key, "a boolean", found);
  return found.get<bool>();
}

bool ArgumentFields::optional_boolean(std::string_view key) const {
  const json* found = value(key);
  if (found == nullptr) return false;
  if (!found->is_boolean()) wrong_type(key, "a boolean", *found);
  return found->get<bool>();
}

std::vector<std::string> ArgumentFields::strings(std::string_view key) const {
  const json& found = required(key);
  if (!found.is_array()) wrong_type(key, "a list of strings", found);
  std::vector<std::string> texts;
  texts.reserve(found.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (!found[i].is_string()) wrong_type(key, "a string", found[i], "[" + std::to_string(i) + "]");
    texts.push_back(found[i].get<std::string>());
  }
  return texts;
}

std::vector<std::string> ArgumentFields::optional_strings(std::string_view key) const {
  if (value(key) == nullptr) return {};
  return strings(key);
}

std::vector<std::uint8_t> ArgumentFields::bytes(std::string_view key) const {
  const json& found = required(key);
  constexpr std::string_view expected = "an integer from 0 to 255";
  if (found.is_string()) {
    auto decoded = platform::base64_decode(found.get_ref<const std::string&>());
    if (!decoded) fail(key, "invalid value for " + backticked(prefix_ + std::string(key)) + ": expected base64 text");
    return std::vector<std::uint8_t>(decoded->begin(), decoded->end());
  }
  if (!found.is_array()) wrong_type(key, "a list of integers from 0 to 255 or base64 text", found);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(found.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    const json& item = found[i];
    const std::string index = "[" + std::to_string(i) + "]";
    if (!item.is_number_integer()) wrong_type(key, expected, item, index);
    const bool in_range = item.is_number_unsigned() ? item.get<std::uint64_t>() <= 255
                                                    : item.get<std::int64_t>() >= 0 && item.get<std::int64_t>() <= 255;
    if (!in_range) {
      fail(key, "invalid value for " + backticked(prefix_ + std::string(key) + index) + ": expected " +
                    std::string(expected) + ", found " + item.dump());
    }
    bytes.push_back(static_cast<std::uint8_t>(item.get<std::int64_t>()));
  }
  return bytes;
}

ArgumentFields ArgumentFields::record(std::string_view key) const {
  const json& found = required(key);
  if (!found.is_object()) wrong_type(key, "an object", found);
  return ArgumentFields(command_, argument_.empty() ? std::string(key) : argument_,
                        argument_.empty() ? std::string() : prefix_ + std::string(key) + ".", found);
}

std::optional<ArgumentFields> ArgumentFields::optional_record(std::string_view key) const {
  if (value(key) == nullptr) return std::nullopt;
  return record(key);
}

toolchain::ToolSettings read_tool_settings(const ArgumentFields& settings) {
  toolchain::ToolSettings out;
  out.projects_root = settings.string("projectsRoot");
  out.compiler_path = settings.string("compilerPath");
  out.assembler_path = settings.string("assemblerPath");
  out.nasm_path = settings.optional_string("nasmPath").value_or("");
  out.emulator_paths = settings.optional_strings("emulatorPaths");
  return out;
}

build::BuildRequest read_build_request(const ArgumentFields& request) {
  build::BuildRequest out;
  out.source_path = request.string("sourcePath");
  out.target = request.optional_string("target");
  out.compiler_path = request.optional_string("compilerPath");
  out.assembler_path = request.optional_string("assemblerPath");
  out.nasm_path = request.optional_string("nasmPath");
  out.output_type = request.optional_string("outputType");
  out.nes_mirroring = request.optional_string("nesMirroring");
  out.keep_assembly = request.optional_boolean("keepAssembly");
  if (auto options = request.optional_record("compilerOptions")) {
    build::CompilerBuildOptions& o = out.compiler_options.emplace();
    o.optimize = options->optional_string("optimize");
    o.array_base = options->optional_string("arrayBase");
    o.region = options->optional_string("region");
    o.debug = options->optional_boolean("debug");
    o.show_warnings = options->optional_boolean("showWarnings");
    o.timings = options->optional_boolean("timings");
    o.size_report = options->optional_boolean("sizeReport");
  }
  return out;
}

build::CheckRequest read_check_request(const ArgumentFields& request) {
  build::CheckRequest out;
  out.source_path = request.string("sourcePath");
  out.content = request.string("content");
  out.target = request.optional_string("target");
  out.compiler_path = request.optional_string("compilerPath");
  out.assembler_path = request.optional_string("assemblerPath");
  out.nasm_path = request.optional_string("nasmPath");
  return out;
}

emulators::RunRequest read_run_request(const ArgumentFields& request) {
  emulators::RunRequest out;
  out.target = request.string("target");
  out.artifact_path = request.string("artifactPath");
  out.emulator_path = request.optional_string("emulatorPath");
  out.mame_roms_path = request.optional_string("mameRomsPath");
  out.emulator_paths = request.optional_strings("emulatorPaths");
  return out;
}

json text(const std::string& value) {
  if (platform::is_valid_utf8(value)) return value;
  return platform::lossy_utf8(value);
}

json text_or_null(const std::optional<std::string>& value) { return value ? text(*value) : json(nullptr); }

json to_json_value(const std::vector<std::string>& texts) {
  json out = json::array();
  for (const auto& t : texts) out.push_back(text(t));
  return out;
}

json to_json_value(const std::vector<std::uint8_t>& bytes) {
  json out = json::array();
  out.get_ref<json::array_t&>().reserve(bytes.size());
  for (std::uint8_t b : bytes) out.push_back(b);
  return out;
}

json to_json_value(const std::vector<files::FileState>& states) {
  json out = json::array();
  out.get_ref<json::array_t&>().reserve(states.size());
  for (const auto& s : states) out.push_back({{"path", text(s.path)}, {"modified", s.modified}, {"size", s.size}});
  return out;
}

json to_json_value(const std::optional<files::PathState>& state) {
  if (!state) return nullptr;
  return {{"kind", state->kind}, {"size", state->size}, {"modified", state->modified}};
}

json to_json_value(const files::SearchAnswer& answer) {
  json files = json::array();
  for (const auto& file : answer.files) {
    json matches = json::array();
    for (const auto& m : file.matches) {
      matches.push_back({{"line", m.line}, {"column", m.column}, {"length", m.length}, {"count", m.count},
                         {"text", text(m.text)}});
    }
    files.push_back({{"path", text(file.path)}, {"matches", std::move(matches)}});
  }
  return {{"files", std::move(files)},
          {"total", answer.total},
          {"truncated", answer.truncated},
          {"unreadable", to_json_value(answer.unreadable)}};
}

json to_json_value(const std::vector<toolchain::ToolStatus>& statuses) {
  json out = json::array();
  for (const auto& s : statuses) {
    out.push_back({{"id", text(s.id)},
                   {"label", text(s.label)},
                   {"path", text_or_null(s.path)},
                   {"version", text_or_null(s.version)},
                   {"status", text(s.status)},
                   {"message", text(s.message)}});
  }
  return out;
}

json to_json_value(const emulators::ScanAnswer& answer) {
  json scans = json::array();
  for (const auto& scan : answer.scans) {
    json found = json::array();
    for (const auto& e : scan.emulators) {
      found.push_back({{"id", text(e.id)}, {"label", text(e.label)}, {"path", text(e.path)}});
    }
    scans.push_back({{"family", text(scan.family)}, {"emulators", std::move(found)}});
  }
  return {{"scans", std::move(scans)}, {"cancelled", answer.cancelled}};
}

json to_json_value(const build::BuildAnswer& answer) {
  return {{"success", answer.success},
          {"command", text(answer.command)},
          {"stdout", text(answer.stdout_text)},
          {"stderr", text(answer.stderr_text)},
          {"artifactPath", text_or_null(answer.artifact_path)},
          {"assemblyPath", text_or_null(answer.assembly_path)}};
}

json to_json_value(const build::CheckAnswer& answer) {
  return {{"success", answer.success},
          {"stdout", text(answer.stdout_text)},
          {"stderr", text(answer.stderr_text)},
          {"temporarySourcePath", text_or_null(answer.temporary_source_path)}};
}

}  // namespace glimby::app
