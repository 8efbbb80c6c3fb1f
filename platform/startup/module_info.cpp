/*
 * Writes three texts to a stream the caller passes in. The module's own data, such as its title,
 * exports and setting options, fills the parts that differ between modules, and the rest of the
 * help is fixed text. The setting table listed here has the same entry type that ParseArguments
 * matches options against, so names and limits in the help come from the table and not from a
 * second list.
 */
#include "startup/module_info.h"

namespace win16 {

void PrintModuleInfo(std::ostream& out, const ModuleDefinition& module,
                     std::string_view pictureSet) {
  // The version word keeps the major number in its high byte and the minor in its low byte. The
  // minor is padded to two digits: 0x0305 prints as 3.05 and 0x030A as 3.10.
  out << "Module name: " << module.moduleName << '\n'
      << "Description: " << module.description << '\n'
      << "Expected platform version: " << (module.expectedVersion >> 8) << '.'
      << ((module.expectedVersion & 0xFF) < 10 ? "0" : "") << (module.expectedVersion & 0xFF)
      << '\n'
      << "Exports:\n";
  for (const ExportEntry& entry : module.exports) {
    out << "  " << entry.ordinal << ' ' << entry.name << '\n';
  }
  out << "Pictures: " << pictureSet << '\n';
}

namespace {

void PrintSettingOptions(std::ostream& out, const ModuleDefinition& module) {
  for (const SettingOption& option : module.settingOptions) {
    const std::string shown = "--" + std::string(option.name) + ' ' + option.valueName;
    // Pads the option to 18 characters after the indent of two, so a 9-character option gets 9
    // blanks. The size is tested before the subtraction because it is unsigned and would wrap for
    // a longer option, which gets one blank instead.
    out << "  " << shown << std::string(shown.size() < 18 ? 18 - shown.size() : 1, ' ')
        << option.meaning << ", " << option.lowest << " to " << option.highest
        << ",\n                    for this run in place of " << option.file << "'s value\n";
  }
}

}  // namespace

void PrintHelp(std::ostream& out, const ModuleDefinition& module, std::string_view program) {
  out << "Usage: " << program << " [OPTION...] [SWITCH]\n"
      << "       " << program << " [OPTION...] -root | -window-id ID\n"
      << "       " << program << " --module-info | --help | --version\n"
      << "\n"
      << "Runs " << module.title << ", " << module.summary
      << ".\nSWITCH is the saver's command line:\n"
         "  /s, -s, s     saver mode, full screen until a key, a button or a move\n"
         "  /c, -c, c     the configuration dialog, owned by the active window\n"
         "  anything else the configuration dialog without owner\n"
         "-root and -window-id run saver mode inside that X window, as xscreensaver does.\n"
         "\n"
         "Options:\n";
  PrintSettingOptions(out, module);
  // The limits in this text are literals, not taken from kLargestScale or the parsers, so a change
  // to what ReadHostSettings accepts has to be made here too.
  out << "\n"
         "Environment:\n"
         "  WIN16_DISPLAY      headless or sdl (sdl when DISPLAY or WAYLAND_DISPLAY is set)\n"
         "  WIN16_SCREEN       WxH or WxHxB, B one of 4, 8, 24, 32\n"
         "  WIN16_SCALE        the dialogs' scale, 1 to 8 (headless: 1; else the desktop's)\n"
         "  WIN16_SCRIPT       headless input script, a file or - for standard input\n"
         "  WIN16_PROFILE_DIR  where control.ini lives (default ~/.config/win16)\n"
         "  WIN16_TICKS        headless: the tick count at start, in milliseconds\n"
         "  WIN16_RESOURCES    a folder of resource files that replace the built-in ones\n"
      << "                     (default ~/.local/share/" << program
      << "/pictures, when it exists)\n"
         "\n"
         "More in the manual page: man 6 "
      << program << '\n';
}

void PrintVersion(std::ostream& out, std::string_view program) {
  out << program << ' ' << BRINDLEMARK_VERSION << '\n';
}

}  // namespace win16
