// WinHelp: the platform's help engine. A help file named without a directory is looked for in
// the platform's help folders; the host shows what was asked for.
#include <optional>

#include "core/context.h"
#include "win16/user.h"

namespace win16 {
namespace {

std::optional<std::filesystem::path> FindHelpFile(const std::filesystem::path& name) {
  for (const std::filesystem::path& folder : Ctx().options.helpFolders) {
    if (folder.empty()) continue;
    // A name with a directory of its own is taken as it is.
    std::filesystem::path candidate = folder / name;
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  return std::nullopt;
}

std::optional<HelpRequest::Action> ActionOf(UINT command) {
  if (command == HELP_CONTEXT) return HelpRequest::Action::ShowTopic;
  if (command == HELP_QUIT) return HelpRequest::Action::Quit;
  return std::nullopt;
}

}  // namespace
}  // namespace win16

using namespace win16;

// Non-zero when the help engine took the request; 0 when the file is not found or no viewer
// could be started for it.
BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, DWORD data) {
  const std::optional<HelpRequest::Action> action = ActionOf(command);
  if (!IsWindow(window) || helpFile == nullptr || *helpFile == '\0' || !action) return FALSE;
  if (Ctx().faults.Hit(Fault::WinHelp)) return FALSE;
  std::optional<std::filesystem::path> file = FindHelpFile(helpFile);
  if (!file) return FALSE;
  return Ctx().host->ShowHelp(HelpRequest{*file, *action, data}) ? TRUE : FALSE;
}
