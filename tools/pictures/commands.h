// The program's commands, each a whole run: exit status 0 on success, 1 when nothing usable
// came of it, 2 for bad arguments. Every problem is one line on standard error.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "make_picture.h"

constexpr int kSucceeded = 0;
constexpr int kNothingUsable = 1;
constexpr int kBadArguments = 2;

struct MakeRequest {
  PictureSize size;
  Framing framing = Framing::Fit;
  std::vector<std::filesystem::path> inputs;  // photos and folders of photos
};

int MakeSet(const std::filesystem::path& folder, const MakeRequest& request);
int ListSet(const std::filesystem::path& folder);
int WriteSheet(const std::filesystem::path& folder, const std::filesystem::path& png);
int ClearPictures(const std::filesystem::path& folder);

// "brindlemark-pictures: " and the line, its control characters escaped, on standard error.
void Say(const std::string& line);
