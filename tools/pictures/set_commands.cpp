// list, sheet and clear: the set in use, looked at and taken away.
#include <cstdio>

#include "bmp_file.h"
#include "brindlemark_resources.h"
#include "commands.h"
#include "contact_sheet.h"
#include "escaped_text.h"
#include "png_preview.h"
#include "set_folder.h"
#include "win16/kernel.h"

namespace fs = std::filesystem;

namespace {

struct ShownPicture {
  std::string name;    // the file, or the built-in resource
  std::string source;  // where it came from
  // Empty when the bytes could not be read as a picture; the entry stays in the list so that the
  // commands can report it.
  std::optional<IndexedBmp> bmp;
};

// ReadSetPictures goes in id order and skips files that are missing, so the first entry is
// DIB-200.bmp only when that file exists. A folder holding just DIB-201.bmp does not count as a
// set, and the built-in pictures are shown.
bool InUse(const std::optional<std::vector<SetPicture>>& set) {
  return set && !set->empty() && set->front().file == "DIB-200.bmp";
}

// The reason for a failed read is dropped here; the caller gets an empty vector instead.
std::vector<uint8_t> FileBytes(const fs::path& path) {
  auto bytes = ReadPhotoFile(path);
  auto* contents = std::get_if<std::vector<uint8_t>>(&bytes);
  return contents ? std::move(*contents) : std::vector<uint8_t>{};
}

// The pictures brindlemark shows: the user's set when there is one, else its own ten.
std::vector<ShownPicture> PicturesInUse(const fs::path& folder) {
  std::vector<ShownPicture> shown;
  std::optional<std::vector<SetPicture>> set = ReadSetPictures(folder);
  if (InUse(set)) {
    for (const SetPicture& picture : *set) {
      shown.push_back({(folder / picture.file).string(), picture.source,
                       ReadIndexedBmp(FileBytes(folder / picture.file))});
    }
    return shown;
  }
  for (const win16::RawResource& raw : ModuleResources().raw) {
    if (raw.type.name != "DIB") continue;
    shown.push_back({"DIB " + std::to_string(raw.name.id), "built in",
                     ReadIndexedBmp({raw.bytes.data(), raw.bytes.size()})});
  }
  return shown;
}

}  // namespace

void Say(const std::string& line) {
  std::fprintf(stderr, "brindlemark-pictures: %s\n", Escaped(line).c_str());
}

int ListSet(const fs::path& folder) {
  std::vector<ShownPicture> shown = PicturesInUse(folder);
  // The folder is read again because PicturesInUse does not tell which of the two sets it
  // returned.
  bool own = InUse(ReadSetPictures(folder));
  // The string Escaped returns lives until the whole printf call ends, so its c_str() may be
  // passed on directly.
  std::printf("%s: %zu pictures\n", own ? Escaped(folder.string()).c_str() : "built-in pictures",
              shown.size());
  for (const ShownPicture& picture : shown) {
    std::string size = picture.bmp ? std::to_string(picture.bmp->picture.width) + "x" +
                                         std::to_string(picture.bmp->picture.height)
                                   : "unreadable";
    std::printf("  %s  %s  %s\n", Escaped(picture.name).c_str(), size.c_str(),
                picture.source.empty() ? "(source not known)" : Escaped(picture.source).c_str());
  }
  return kSucceeded;
}

int WriteSheet(const fs::path& folder, const fs::path& png) {
  std::vector<ShownPicture> shown = PicturesInUse(folder);
  // Every picture is drawn with the first one's table, so without that table there is no sheet; a
  // later unreadable picture is only left off.
  if (shown.empty() || !shown.front().bmp) {
    Say("the first picture of the set cannot be read; no sheet is made");
    return kNothingUsable;
  }
  // Refers into `shown`, which must stay unchanged while the looks are made.
  const ColourTable& first = shown.front().bmp->table;
  std::vector<Rgb8Image> looks;
  for (const ShownPicture& picture : shown) {
    if (picture.bmp) {
      looks.push_back(ThroughFirstTable(*picture.bmp, first));
    } else {
      Say(picture.name + ": not an uncompressed 8-bit picture; left off the sheet");
    }
  }
  Rgb8Image sheet = ContactSheet(looks);
  try {
    // The sheet holds three bytes a pixel, viewed here as Rgb8 without a copy; the length passed
    // is therefore pixels, a third of the bytes.
    WritePng(png.string(), {reinterpret_cast<const Rgb8*>(sheet.rgb.data()), sheet.rgb.size() / 3},
             sheet.width, sheet.height);
  } catch (const std::exception& failure) {
    Say(failure.what());
    return kNothingUsable;
  }
  return kSucceeded;
}

// A folder that does not exist counts as cleared, so running this twice succeeds both times.
int ClearPictures(const fs::path& folder) {
  std::string problem;
  if (!ClearSet(folder, problem)) {
    Say(problem);
    return kNothingUsable;
  }
  return kSucceeded;
}
