// What the real-display tests need to start and read the tools they drive.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace win16 {

// Whether `program` is an executable in a folder of PATH.
bool OnPath(const std::string& program);

// The strings as an argument or environment vector for exec, ending with a null.
std::vector<char*> NullTerminated(std::vector<std::string>& strings);

enum class ReadUntil { End, LineEnd };

// Reads what `descriptor` gives until it closes (or a line ends), or until `limit` passes.
std::string Read(int descriptor, ReadUntil until, std::chrono::milliseconds limit);

// Asks a process to end (SIGTERM) and waits for it.
void EndProcess(pid_t pid);

}  // namespace win16
