/*
 * Turns an emulator path, its adapter, a target and a built artifact into an argument list, with a
 * working folder for MAME, and starts the process from them. emulator_command first tests the
 * emulator's file name for a few special cases and returns at once on a hit; otherwise it switches
 * on the adapter. There the family picks the machine and the artifact's extension picks the media
 * option, while the Amiga cases also look on disk for an image. Building the command only reads
 * the file system; spawn_emulator is the step that launches anything.
 */
#include "emulators/emulator_command_line.h"

#include <array>

#include "platform/text.h"

namespace glimby::emulators {
namespace fs = std::filesystem;
using namespace std::string_view_literals;

namespace {

// Arguments carry the path's own bytes: a name that is not valid UTF-8 still has to
// reach the emulator as the file it names.
std::string argument(const fs::path& path) { return path.native(); }

// An error counts as "not a file", so a missing path does not throw.
bool regular_file(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// Goes through the catalogue's matching so that case and ".exe" are treated alike: "A7800.exe"
// answers to "a7800".
bool matches_name(const fs::path& emulator, std::string_view name) {
  std::array<std::string_view, 1> names{name};
  return executable_name_matches(emulator, names);
}

}  // namespace

std::string artifact_extension(const fs::path& artifact) {
  std::string name = artifact.filename().native();
  // The last dot decides, even a leading one: "demo.tar.GZ" gives "gz", and ".adf" gives "adf"
  // where path::extension would give nothing.
  auto dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  std::string ext = name.substr(dot + 1);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

std::optional<fs::path> amiga_disk_image_for(const fs::path& artifact) {
  // An artifact that is itself an .adf has to exist; no other file is tried in its place.
  if (artifact_extension(artifact) == "adf") return regular_file(artifact) ? std::optional(artifact) : std::nullopt;
  fs::path image = artifact;
  // Works on a copy: "build/demo.exe" becomes "build/demo.adf", and a name without an extension
  // gets one added.
  image.replace_extension("adf");
  return regular_file(image) ? std::optional(image) : std::nullopt;
}

EmulatorCommand emulator_command(const fs::path& emulator, EmulatorAdapter adapter, std::string_view target,
                                 const fs::path& artifact, const MameLaunch& mame) {
  EmulatorCommand command;
  auto& args = command.arguments;
  const std::string art = argument(artifact);

  // These four emulators have Direct rows in the catalogue, and that case would pass the bare
  // artifact without the options they are given here.
  if (matches_name(emulator, "a7800")) {
    args = {"a7800", "-cart", art};
    return command;
  }
  if (matches_name(emulator, "EMU7800")) {
    args = {"-r", art};
    return command;
  }
  if (matches_name(emulator, "microM8")) {
    args = {"-profile", "apple2e-en", "-fps", "60", "-launch", art};
    return command;
  }
  if (matches_name(emulator, "linapple*")) {
    args = {"--autoboot", "--d1", art};
    return command;
  }

  const std::string family = target_family(target);
  const std::string ext = artifact_extension(artifact);
  switch (adapter) {
    case EmulatorAdapter::Vice:
      // This assignment replaces the whole list, so it has to come before the push_back calls. For
      // c128 and demo.crt the result is -drive8type 1571 -cartcrt demo.crt.
      if (family == "c128") args = {"-drive8type", "1571"};
      args.push_back(ext == "crt" ? "-cartcrt" : "-autostart");
      args.push_back(art);
      break;
    case EmulatorAdapter::Atari800:
      if (family == "atari5200") args.push_back("-5200");
      // The machine option goes first: atari5200 with game.a52 gives -5200 -cart game.a52.
      if (ext == "car" || ext == "a52") args.push_back("-cart");
      args.push_back(art);
      break;
    case EmulatorAdapter::RetroVirtualMachine:
      args = {"-b", std::string(rvm_machine_for(family))};
      break;
    case EmulatorAdapter::Mame: {
      args.push_back(std::string(mame_machine_for(family)));
      // A script takes the place of the media option, and the artifact then does not appear in the
      // arguments. Without one, amstradcpc gives cpc6128 -flop1 and the artifact.
      if (mame.autoboot_script) {
        args.push_back("-autoboot_script");
        args.push_back(argument(*mame.autoboot_script));
      } else {
        args.push_back("-" + std::string(mame_media_for(family).slot));
        args.push_back(art);
      }
      args.push_back("-window");
      args.push_back("-skip_gameinfo");
      if (family == "zx81") {
        args.push_back("-bios");
        args.push_back("2nd");
      }
      if (mame.rom_folder) {
        args.push_back("-rompath");
        args.push_back(argument(*mame.rom_folder));
      }
      // An emulator given as a bare name has an empty parent path, and then no working folder is
      // set.
      fs::path folder = emulator.parent_path();
      std::error_code ec;
      if (!folder.empty() && fs::is_directory(folder, ec)) command.working_folder = folder;
      break;
    }
    case EmulatorAdapter::XRoar:
      args = {"-default-machine", "cocous", art};
      break;
    case EmulatorAdapter::Ares:
      args = {"--system", std::string(ares_system_for(family)), "--no-file-prompt", art};
      break;
    case EmulatorAdapter::BizHawk:
    case EmulatorAdapter::Direct:
      args = {art};
      break;
    case EmulatorAdapter::WinUae: {
      // Without a disk image the artifact itself is passed; the FS-UAE and Amiberry cases leave
      // the floppy options out instead and pass only the model.
      auto image = amiga_disk_image_for(artifact);
      args = {image ? argument(*image) : art};
      break;
    }
    case EmulatorAdapter::FsUae: {
      // Takes the whole target, not the family, since the suffix picks the model.
      args = {"--amiga-model=" + std::string(fsuae_model_for(target))};
      if (auto image = amiga_disk_image_for(artifact)) args.push_back("--floppy-drive-0=" + argument(*image));
      break;
    }
    case EmulatorAdapter::Amiberry: {
      args = {"--model", std::string(amiberry_model_for(target))};
      if (auto image = amiga_disk_image_for(artifact)) {
        args.push_back("-0");
        args.push_back(argument(*image));
        args.push_back("-G");
      }
      break;
    }
  }
  return command;
}

std::expected<platform::ChildProcess, std::string> spawn_emulator(const fs::path& emulator, EmulatorAdapter adapter,
                                                                  std::string_view target, const fs::path& artifact,
                                                                  const MameLaunch& mame) {
  EmulatorCommand command = emulator_command(emulator, adapter, target, artifact, mame);
  // The emulator's path travels apart from the argument list. The message below uses path_to_text
  // because it is meant for reading, while the arguments keep raw bytes.
  auto child = platform::ChildProcess::start(emulator, command.arguments, command.working_folder);
  if (!child) return std::unexpected("Could not start " + platform::path_to_text(emulator) + ": " + child.error());
  return child;
}

}  // namespace glimby::emulators
