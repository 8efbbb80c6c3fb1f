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

// A setting that a run can take from its command line, "--NAME VALUE": the module then reads
// VALUE for the key, in place of the settings file's value, and the file is left as it is.
struct SettingOption {
  const char* name;       // "delay" for --delay
  const char* valueName;  // "SECONDS", as --help shows it
  const char* meaning;    // "seconds between pictures"
  int lowest;
  int highest;
  // Where the module reads the setting: a profile file named without a directory, a section
  // and a key, as the module's own calls name them.
  const char* file;
  const char* section;
  const char* key;
};

struct ModuleDefinition {
  const char* moduleName;
  const char* description;
  WORD expectedVersion;  // 0x030A for 3.10
  std::vector<ExportEntry> exports;
  ResourceSet resources;
  // The saver's name as people read it ("Tessera"), and what it shows, for --help.
  const char* title = "";
  const char* summary = "";
  std::vector<SettingOption> settingOptions;
};

// Provided by the module.
const ModuleDefinition& TheModule();

}  // namespace win16

// The module's main routine, called once by the platform's start-up.
WORD SaverMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showState);
