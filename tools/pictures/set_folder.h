// The picture set on disk: the overlay folder that brindlemark reads, written whole and put in
// place in one step, so a half-made set never shows.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shared_palette.h"
#include "startup/overlay_layout.h"

// The pictures are DIB 200 onward, at most 20; string 1013 holds their count.
using win16::kFirstPictureId;
using win16::kMostPictures;
using win16::kPictureCountString;
// Beside the resources: which photo each picture was made from, one "FILE<TAB>PHOTO" a line,
// the photo's name escaped (escaped_text.h) so that no name starts a line of its own.
constexpr const char* kSourcesFile = "sources.txt";

struct SetPicture {
  std::string file;    // DIB-200.bmp and so on
  std::string source;  // the photo it was made from; empty when not known
};

// Writes the pictures (each through `set.table`) and the count into a new folder beside
// `folder`, then puts it in place of `folder` at once. False, with `problem` set, when it
// cannot, and then `folder` is as it was.
bool WriteSet(const std::filesystem::path& folder, const QuantisedSet& set,
              const std::vector<std::string>& sources, std::string& problem);

// The set's pictures in order, with their sources; nullopt when the folder does not exist.
std::optional<std::vector<SetPicture>> ReadSetPictures(const std::filesystem::path& folder);

// Removes the set. A folder that holds anything besides a set is left with those files in it.
bool ClearSet(const std::filesystem::path& folder, std::string& problem);

// A file in the folder that is no part of a set (a resource file or the sources), which a
// new set must not throw away; nullopt when there is none or no folder.
std::optional<std::string> ForeignFile(const std::filesystem::path& folder);
