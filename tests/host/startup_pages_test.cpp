// Giving back the pages starting touched: the program's own memory, written data and relocated
// tables included, stays as it was, and the file pages it maps go.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "host/startup_pages.h"

namespace win16 {
namespace {

long ResidentFileKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("RssFile:")) return std::stol(line.substr(8));
  }
  return -1;
}

int written = 17;                         // data of the program's own, written before
const char* const kNames[] = {"a", "b"};  // a table the loader relocated

TEST(StartupPages, FilePagesGoAndEverythingWrittenStays) {
  std::vector<int> heap(100000, 5);
  written = 23;
  const long before = ResidentFileKilobytes();
  GiveBackStartupPages();
  EXPECT_LT(ResidentFileKilobytes(), before);
  EXPECT_EQ(written, 23);
  EXPECT_EQ(std::string(kNames[1]), "b");
  EXPECT_EQ(heap[99999], 5);
  char text[32];
  std::snprintf(text, sizeof text, "%d-%s", written, kNames[0]);
  EXPECT_EQ(std::string(text), "23-a") << "the library's code comes back from its file";
}

}  // namespace
}  // namespace win16
