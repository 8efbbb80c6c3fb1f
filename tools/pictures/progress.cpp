/*
 * Keeps one line of standard error redrawn in place; steps and messages take the same mutex, so
 * their output does not mix.
 */
#include "progress.h"

#include <unistd.h>

#include <cstdio>

#include "escaped_text.h"

namespace {

constexpr int kBarWidth = 30;
constexpr const char* kClearLine = "\r\033[K";

}  // namespace

Progress::Progress(int total) : total_(total), terminal_(isatty(STDERR_FILENO) == 1) {
  Draw();
}

Progress::~Progress() {
  if (terminal_) std::fputs(kClearLine, stderr);
}

void Progress::Step(int done) {
  std::lock_guard<std::mutex> hold(lock_);
  done_ = done;
  Draw();
}

void Progress::Say(const std::string& line) {
  std::lock_guard<std::mutex> hold(lock_);
  if (terminal_) std::fputs(kClearLine, stderr);
  std::fprintf(stderr, "%s\n", Escaped(line).c_str());
  Draw();
}

// Takes no lock itself: Step and Say already hold `lock_`, which is not recursive.
void Progress::Draw() {
  if (!terminal_ || total_ <= 0) return;
  // Rounds down: 5 done of 20 gives 5 * 30 / 20 = 7 marks, beside "photo 6 of 20".
  int filled = done_ * kBarWidth / total_;
  std::string bar(std::size_t(filled), '#');
  bar.resize(kBarWidth, '.');
  std::fprintf(stderr, "%s[%s] photo %d of %d", kClearLine, bar.c_str(),
               done_ < total_ ? done_ + 1 : total_, total_);
  std::fflush(stderr);
}
