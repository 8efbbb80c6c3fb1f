// brindlemark-rc SCRIPT OUTPUT.cpp [--depfile OUTPUT.cpp.d] [--function NAME] [--header FILE]
//
// Compiles a resource script into C++ defining ModuleResources() (or the function NAME,
// declared in FILE), so that a program can link several scripts. A fault in the script is
// reported as "file:line: what is wrong" on standard error with exit status 1; nothing is
// written then.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "cpp_writer.h"
#include "script_error.h"
#include "script_parser.h"

namespace {

constexpr const char* kUsage =
    "usage: brindlemark-rc SCRIPT OUTPUT.cpp [--depfile DEPFILE] [--function NAME] [--header FILE]";

struct Arguments {
  std::filesystem::path script;
  std::filesystem::path output;
  std::optional<std::filesystem::path> depfile;
  rc::OutputNames names;
};

bool IsIdentifier(const std::string& name) {
  auto isWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  return !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0])) &&
         std::all_of(name.begin(), name.end(), isWordChar);
}

std::optional<Arguments> ParseArguments(const std::vector<std::string>& arguments) {
  Arguments parsed;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const bool hasValue = i + 1 < arguments.size();
    if (arguments[i] == "--depfile" && hasValue) {
      parsed.depfile = arguments[++i];
    } else if (arguments[i] == "--function" && hasValue) {
      parsed.names.function = arguments[++i];
    } else if (arguments[i] == "--header" && hasValue) {
      parsed.names.header = arguments[++i];
    } else if (arguments[i].starts_with("--")) {
      return std::nullopt;
    } else {
      positional.push_back(arguments[i]);
    }
  }
  if (positional.size() != 2 || !IsIdentifier(parsed.names.function)) return std::nullopt;
  parsed.script = positional[0];
  parsed.output = positional[1];
  return parsed;
}

// Written beside the target and renamed over it, so a failed run never leaves half a file
// that a later build would take as up to date.
bool WriteFile(const std::filesystem::path& file, const std::string& contents) {
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << contents;
    if (!out.flush()) return false;
  }
  std::error_code error;
  std::filesystem::rename(temporary, file, error);
  return !error;
}

int Compile(const Arguments& arguments) {
  std::ifstream in(arguments.script, std::ios::binary);
  if (!in) {
    std::cerr << arguments.script.string() << ": cannot read the script\n";
    return 1;
  }
  std::string source(std::istreambuf_iterator<char>(in), {});
  rc::ResourceScript script = rc::ParseScript(source, arguments.script);
  if (!WriteFile(arguments.output, rc::ResourcesCpp(script, arguments.script, arguments.names))) {
    std::cerr << arguments.output.string() << ": cannot write the output\n";
    return 1;
  }
  if (arguments.depfile &&
      !WriteFile(*arguments.depfile, rc::Depfile(script, arguments.script, arguments.output))) {
    std::cerr << arguments.depfile->string() << ": cannot write the depfile\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<Arguments> arguments =
      ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (!arguments) {
    std::cerr << kUsage << "\n";
    return 2;
  }
  try {
    return Compile(*arguments);
  } catch (const rc::ScriptError& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
}
