/*
 * Turns a resource script into C++ source for one function that returns a static ResourceSet, and
 * into a dependency rule for the build. Strings and dialogs are written out as initialisers, while
 * files are pulled in by the assembler with .incbin. BlobName ties the parts together: the
 * assembler labels, the extern declarations and the raw entries all use the same name for the same
 * index.
 */
#include "cpp_writer.h"

#include <cstdio>
#include <sstream>

namespace rc {
namespace {

// A C++ (and assembler) string literal of any bytes: printable ASCII as is, everything else as
// three-digit octal escapes, which never run into a following digit.
std::string Quoted(std::string_view bytes) {
  std::string out = "\"";
  // Unsigned, so that a byte such as 0xE9 is written as \351 and not as a negative number widened
  // to int.
  for (unsigned char c : bytes) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F && c != '?') {
      out += static_cast<char>(c);
    } else {
      // A backslash, three digits and the closing null.
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\%03o", c);
      out += escape;
    }
  }
  return out + "\"";
}

// Function Pictures and index 2 give brindlemark_rc_Pictures_2. The labels are global to the
// linker, so two scripts in one program need different function names.
std::string BlobName(const OutputNames& names, std::size_t index) {
  return "brindlemark_rc_" + names.function + "_" + std::to_string(index);
}

// The files go into a read-only section of their own, "win16_resources", each starting on a
// page: the kernel gives their pages back once it has copied a resource (kernel/resources.cpp).
void WriteEmbeddedFiles(std::ostream& out, const ResourceScript& script, const OutputNames& names) {
  if (script.files.empty()) return;
  out << "__asm__(\n    \"\\t.pushsection win16_resources,\\\"a\\\",@progbits\\n\"\n";
  for (std::size_t i = 0; i < script.files.size(); ++i) {
    std::string name = BlobName(names, i);
    out << "    \"\\t.balign 4096\\n\\t.globl " << name << "\\n\\t.hidden " << name << "\\n\"\n"
        << "    \"" << name << ":\\n\"\n"
        << "    \"\\t.incbin \" " << Quoted(Quoted(script.files[i].file.string())) << " \"\\n\"\n";
  }
  // Goes back to the section in use before; otherwise what the compiler emits next would land
  // among the resources.
  out << "    \"\\t.popsection\\n\");\n\n";
  for (std::size_t i = 0; i < script.files.size(); ++i) {
    // extern "C" keeps the name unmangled so that it matches the label. The array has no bound, so
    // the length has to come from the size that WriteRaw writes.
    out << "extern \"C\" __attribute__((visibility(\"hidden\"))) const BYTE " << BlobName(names, i)
        << "[];\n";
  }
  out << "\n";
}

void WriteStrings(std::ostream& out, const ResourceScript& script) {
  out << "      {\n";
  for (const StringResource& string : script.strings) {
    out << "          {" << string.id << ", " << Quoted(string.text) << "},\n";
  }
  out << "      },\n";
}

void WriteDialogs(std::ostream& out, const ResourceScript& script) {
  out << "      {\n";
  for (const DialogResource& dialog : script.dialogs) {
    // std::hex stays set on the stream, so std::dec must follow at once, or the position and size
    // after it would come out in hexadecimal without a 0x.
    out << "          {" << dialog.id << ", 0x" << std::hex << dialog.style << std::dec << ", "
        << dialog.x << ", " << dialog.y << ", " << dialog.width << ", " << dialog.height << ", "
        << Quoted(dialog.caption) << ", " << dialog.fontPoints << ", " << Quoted(dialog.fontFace)
        << ",\n           {\n";
    for (const DialogControl& control : dialog.controls) {
      out << "               {" << Quoted(control.className) << ", " << Quoted(control.text) << ", "
          << control.id << ", " << control.x << ", " << control.y << ", " << control.width << ", "
          << control.height << ", 0x" << std::hex << control.style << std::dec << "},\n";
    }
    out << "           }},\n";
  }
  out << "      },\n";
}

void WriteRaw(std::ostream& out, const ResourceScript& script, const OutputNames& names) {
  out << "      {\n";
  for (std::size_t i = 0; i < script.files.size(); ++i) {
    const FileResource& file = script.files[i];
    // The type has both a number and a name, while the resource itself goes by number, with its
    // name left empty.
    out << "          {{" << file.typeId << ", " << Quoted(file.typeName) << "}, {" << file.id
        << ", \"\"}, {" << BlobName(names, i) << ", " << file.size << "}},\n";
  }
  out << "      },\n";
}

// Make and ninja read a blank or '#' in a path as the end of it unless escaped; '$' is
// written twice.
std::string DepfilePath(const std::filesystem::path& path) {
  std::string out;
  for (char c : path.string()) {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

}  // namespace

std::string ResourcesCpp(const ResourceScript& script, const std::filesystem::path& scriptPath,
                         const OutputNames& names) {
  std::ostringstream out;
  out << "// Made by brindlemark-rc from " << scriptPath.filename().string()
      << ": change the script, not this file.\n"
      << "#include \"" << names.header << "\"\n\n";
  // The blobs come first, because the initialiser below names them and they must be declared by
  // then.
  WriteEmbeddedFiles(out, script, names);
  out << "const win16::ResourceSet& " << names.function << "() {\n"
      << "  static const win16::ResourceSet resources{\n";
  // The three lists are initialisers without member names, so their order here must match the
  // order of members in win16::ResourceSet.
  WriteStrings(out, script);
  WriteDialogs(out, script);
  WriteRaw(out, script, names);
  out << "  };\n  return resources;\n}\n";
  return out.str();
}

// Lists the script and every file it includes, one to a continued line, so that a changed picture
// has the output made again even when the script is the same. The script's path is made absolute
// here; the files' paths are written as the script object holds them.
std::string Depfile(const ResourceScript& script, const std::filesystem::path& scriptPath,
                    const std::filesystem::path& output) {
  std::string out = DepfilePath(output) + ": " + DepfilePath(std::filesystem::absolute(scriptPath));
  for (const FileResource& file : script.files) out += " \\\n  " + DepfilePath(file.file);
  return out + "\n";
}

}  // namespace rc
