/*
 * Prints the three texts that main answers without starting the module, each to the stream it is
 * given. The values for the module's description come from the definition passed in, which main
 * has already merged with the user's resources.
 */
#include "startup/module_info.h"

namespace win16 {

// The version's low byte is the part after the point, padded to two digits so that it reads as
// hundredths: 0x030A prints as 3.10 and 0x0301 as 3.01.
void PrintModuleInfo(std::ostream& out, const ModuleDefinition& module,
                     std::string_view pictureSet) {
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

// The defaults given here are worked out elsewhere, in ReadHostSettings and OverlayFolder, so a
// change of a default or of an accepted value there needs the same change in this text.
void PrintHelp(std::ostream& out) {
  out << "Usage: brindlemark [SWITCH]\n"
         "       brindlemark --module-info | --help | --version\n"
         "       brindlemark -root | -window-id ID\n"
         "\n"
         "Runs the Brindlemark picture screen saver. SWITCH is the saver's command line:\n"
         "  /s, -s, s     saver mode: pictures full screen until a key, a button or a move\n"
         "  /c, -c, c     the configuration dialog, owned by the active window\n"
         "  anything else the configuration dialog without owner\n"
         "-root and -window-id run saver mode inside that X window, as xscreensaver does.\n"
         "\n"
         "Environment:\n"
         "  WIN16_DISPLAY      headless or sdl (sdl when DISPLAY or WAYLAND_DISPLAY is set)\n"
         "  WIN16_SCREEN       WxH or WxHxB, B one of 4, 8, 24, 32\n"
         "  WIN16_SCRIPT       headless input script, a file or - for standard input\n"
         "  WIN16_PROFILE_DIR  where control.ini lives (default ~/.config/win16)\n"
         "  WIN16_TICKS        headless: the tick count at start, in milliseconds\n"
         "  WIN16_RESOURCES    a folder of resource files that replace the built-in ones\n"
         "                     (default ~/.local/share/brindlemark/pictures, when it exists)\n";
}

void PrintVersion(std::ostream& out) {
  out << "brindlemark " << BRINDLEMARK_VERSION << '\n';
}

}  // namespace win16
