// How a module describes itself to the platform: its identity, its exports and its resources.
// The module defines TheModule() and SaverMain(); the platform's start-up calls them.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "win16/types.h"

namespace win16 {

// A resource type or name: an integer id, or a text (compared ignoring letter case).
struct ResourceKey {
  WORD id = 0;
  std::string name;  // used when id is 0
};

struct ExportEntry {
  WORD ordinal;
  const char* name;
};

struct StringEntry {
  UINT id;
  std::string text;
};

struct DialogItem {
  std::string className;  // "static", "edit", "button" or a registered class
  std::string text;
  SHORT id;
  SHORT x, y, width, height;
  DWORD style;
};

struct DialogTemplate {
  WORD id;
  DWORD style;
  SHORT x, y, width, height;
  std::string caption;
  WORD fontPoints;  // 0 when the template names no font
  std::string fontFace;
  std::vector<DialogItem> items;
};

// Raw resource bytes: icons (.ico file contents under RT_GROUP_ICON) and custom types ("DIB").
struct RawResource {
  ResourceKey type;
  ResourceKey name;
  std::span<const BYTE> bytes;
};

struct ResourceSet {
  std::vector<StringEntry> strings;
  std::vector<DialogTemplate> dialogs;
  std::vector<RawResource> raw;
};

struct ModuleDefinition {
  const char* moduleName;
  const char* description;
  WORD expectedVersion;  // 0x030A for 3.10
  std::vector<ExportEntry> exports;
  ResourceSet resources;
};

// Provided by the module.
const ModuleDefinition& TheModule();

}  // namespace win16

// The module's main routine, called once by the platform's start-up.
WORD SaverMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showState);
