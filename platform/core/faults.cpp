/*
 * Finds a fault by its spelt name in a table that must list each enumerator.
 */
#include "core/faults.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace win16 {
namespace {

constexpr std::pair<Fault, std::string_view> kFaultNames[] = {
    {Fault::RegisterClass, "RegisterClass"},
    {Fault::CreateWindow, "CreateWindow"},
    {Fault::ProcInstance, "ProcInstance"},
    {Fault::GlobalAlloc, "GlobalAlloc"},
    {Fault::CreatePalette, "CreatePalette"},
    {Fault::GetDC, "GetDC"},
    {Fault::SetTimer, "SetTimer"},
    {Fault::DialogTemplate, "DialogTemplate"},
    {Fault::CreateDialog, "CreateDialog"},
    {Fault::WinHelp, "WinHelp"},
    {Fault::RegisterWindowMessage, "RegisterWindowMessage"},
    {Fault::LoadResource, "LoadResource"},
    {Fault::LockResource, "LockResource"},
    {Fault::CreateDIBitmap, "CreateDIBitmap"},
    {Fault::CreateCompatibleDC, "CreateCompatibleDC"},
};
// This compares counts only: a missing row stops the build, but a row repeated in place of another
// does not.
static_assert(std::size(kFaultNames) == static_cast<std::size_t>(Fault::Count),
              "every fault has a name");

// Lengths must agree too, so "getdc" matches "GetDC" but "GetD" does not. The casts matter because
// std::tolower is undefined for negative values other than EOF.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::optional<Fault> FaultNamed(std::string_view name) {
  for (const auto& [fault, spelt] : kFaultNames) {
    if (SameIgnoringCase(spelt, name)) return fault;
  }
  return std::nullopt;
}

}  // namespace win16
