// A progress bar on standard error, drawn only when standard error is a terminal; lines said
// while it shows go above it.
#pragma once

#include <mutex>
#include <string>

class Progress {
 public:
  explicit Progress(int total);
  ~Progress();

  void Step(int done);
  // One line on standard error, above the bar, its control characters escaped.
  void Say(const std::string& line);

 private:
  void Draw();

  std::mutex lock_;
  int total_;
  int done_ = 0;
  bool terminal_;
};
