// brindlemark-pictures: makes the picture set that brindlemark shows from the user's photos,
// lists it, draws a contact sheet of it, and clears it.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "startup/overlay_layout.h"

namespace {

constexpr int kLargestSide = 4096;

constexpr const char* kUsage =
    "Usage: brindlemark-pictures make [--size WxH] [--fit | --fill] PHOTO-OR-FOLDER...\n"
    "       brindlemark-pictures list\n"
    "       brindlemark-pictures sheet FILE.png\n"
    "       brindlemark-pictures clear\n"
    "       brindlemark-pictures --help | --version\n"
    "\n"
    "Makes the pictures brindlemark shows from your photos (JPEG, PNG, WebP): up to 20, each\n"
    "scaled to the size (default 640x480), --fit (the default) letterboxed in black or --fill\n"
    "cropped to cover it, all sharing one 256-colour table for 8-bit screens.\n"
    "The set lives in $WIN16_RESOURCES, else ~/.local/share/brindlemark/pictures.\n"
    "\n"
    "More in the manual page: man brindlemark-pictures\n";

int BadArguments(const std::string& line) {
  Say(line);
  std::fputs("Try 'brindlemark-pictures --help'.\n", stderr);
  return kBadArguments;
}

// Accepts a number, a lower-case x and a number, with nothing around them: for 800x600 the first
// from_chars stops at the x with width 800, and the second must reach the end of the text with
// height 600. 800x, 800X600 and 800x600px give nullopt, as does a number too large for int.
std::optional<PictureSize> ParseSize(const std::string& text) {
  PictureSize size;
  const char* end = text.data() + text.size();
  auto [afterWidth, widthError] = std::from_chars(text.data(), end, size.width);
  // The test for `end` comes before the dereference, as a lone number leaves no character to look
  // at.
  if (widthError != std::errc() || afterWidth == end || *afterWidth != 'x') return std::nullopt;
  auto [afterHeight, heightError] = std::from_chars(afterWidth + 1, end, size.height);
  if (heightError != std::errc() || afterHeight != end) return std::nullopt;
  // from_chars takes a minus sign, so zero and negative sides are turned away here.
  bool fits = size.width >= 1 && size.width <= kLargestSide && size.height >= 1 &&
              size.height <= kLargestSide;
  return fits ? std::optional(size) : std::nullopt;
}

// Checks every argument before MakeSet runs, so a mistake late in the line leaves the set
// untouched. Options and photos may be mixed in any order; a repeated --size replaces the earlier
// one.
int Make(const std::vector<std::string>& arguments, const std::filesystem::path& folder) {
  MakeRequest request;
  bool framed = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--size") {
      std::optional<PictureSize> size;
      // The increment consumes the value, which would otherwise be taken for a photo; with nothing
      // after --size, `size` stays empty and gets the same message as a malformed one.
      if (i + 1 < arguments.size()) size = ParseSize(arguments[++i]);
      if (!size) {
        return BadArguments("--size takes WxH, each side from 1 to " +
                            std::to_string(kLargestSide));
      }
      request.size = *size;
    } else if (argument == "--fit" || argument == "--fill") {
      Framing framing = argument == "--fit" ? Framing::Fit : Framing::Fill;
      // `framed` tells an explicit --fit from the default, so that --fit --fill is refused while
      // --fill alone or twice passes.
      if (framed && framing != request.framing)
        return BadArguments("--fit and --fill exclude each other");
      request.framing = framing;
      framed = true;
    } else if (argument.starts_with("--")) {
      // A photo whose name starts with two dashes can still be given as ./--name.
      return BadArguments("unknown option " + argument);
    } else {
      request.inputs.emplace_back(argument);
    }
  }
  if (request.inputs.empty()) return BadArguments("make needs at least one photo or folder");
  return MakeSet(folder, request);
}

const char* LookUp(const char* name) {
  return std::getenv(name);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.empty()) return BadArguments("a command is needed: make, list, sheet or clear");
  const std::string command = arguments.front();
  // What remains is the command's own arguments, which the counts below rely on.
  arguments.erase(arguments.begin());
  if (command == "--help" || command == "-h") {
    std::fputs(kUsage, stdout);
    return kSucceeded;
  }
  if (command == "--version") {
    std::fputs("brindlemark-pictures " BRINDLEMARK_VERSION "\n", stdout);
    return kSucceeded;
  }
  // Worked out after --help and --version have returned, so those do not depend on the
  // environment.
  std::filesystem::path folder = win16::OverlayFolder(LookUp, "brindlemark").folder;
  if (command == "make") return Make(arguments, folder);
  if (command == "list" || command == "clear") {
    if (!arguments.empty()) return BadArguments(command + " takes no arguments");
    return command == "list" ? ListSet(folder) : ClearPictures(folder);
  }
  if (command == "sheet") {
    if (arguments.size() != 1) return BadArguments("sheet takes one file name, FILE.png");
    return WriteSheet(folder, arguments.front());
  }
  return BadArguments("unknown command " + command);
}
