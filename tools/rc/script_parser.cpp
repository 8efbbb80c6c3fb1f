/*
 * Turns a script's text into a ResourceScript by recursive descent over a token list made in full
 * beforehand. Run calls Statement until the End token; Statement looks at the leading word or id
 * and hands over to StringTable, Dialog or File, which append to the one result. Values are
 * range-checked as they are read, and embedded files are opened and checked during the parse. The
 * first fault throws ScriptError with the script's name and line, so a caller gets a complete
 * result or none.
 */
#include "script_parser.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "icon_check.h"
#include "script_error.h"
#include "script_lexer.h"

namespace rc {
namespace {

constexpr std::uint16_t kIconType = 14;  // RT_GROUP_ICON
// The largest block the platform hands out for a loaded resource.
constexpr std::uintmax_t kLargestResource = 0xFF0000;

// Compares without regard to case. The sizes go first because std::equal reads as many characters
// of `b` as `a` has; the casts are there because toupper is undefined for negative char values.
bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

bool IsOneOf(std::string_view word, std::initializer_list<std::string_view> words) {
  return std::any_of(words.begin(), words.end(),
                     [word](std::string_view candidate) { return SameWord(word, candidate); });
}

bool IsLoadOption(std::string_view word) {
  return IsOneOf(word,
                 {"PRELOAD", "LOADONCALL", "MOVEABLE", "FIXED", "DISCARDABLE", "PURE", "IMPURE"});
}

// Words of the script's own statements, and the platform's resource types this compiler does
// not make: neither may name a custom type.
bool IsReservedType(std::string_view word) {
  return IsOneOf(word, {"BEGIN", "END", "STYLE", "CAPTION", "FONT", "CONTROL", "STRINGTABLE",
                        "ACCELERATORS", "BITMAP", "CURSOR", "DIALOGEX", "MENU", "MENUEX",
                        "MESSAGETABLE", "RCDATA", "VERSIONINFO"});
}

// A file that cannot be opened gives an empty vector, which File refuses.
std::vector<unsigned char> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Holds the tokens and a position in them. The token list does not change after construction, so a
// reference from Peek or Take stays valid while parsing moves on; the methods use this to report
// an error at a token already passed.
class Parser {
 public:
  // File names in the script are resolved against the script's own folder, made absolute here, and
  // not against the working directory.
  Parser(std::string_view source, const std::filesystem::path& script)
      : file_(script.string()),
        directory_(std::filesystem::absolute(script).parent_path()),
        tokens_(Tokenize(source, file_)) {}

  // Moves the result out, so a Parser is good for one run.
  ResourceScript Run() {
    while (Peek().kind != Token::Kind::End) Statement();
    return std::move(script_);
  }

 private:
  [[noreturn]] void Fail(const Token& token, const std::string& message) const {
    throw ScriptError(file_, token.line, message);
  }

  const Token& Peek() const { return tokens_[at_]; }
  // Stays on the last token once there, so Peek never runs off the list. This counts on Tokenize
  // ending the list with an End token.
  const Token& Take() { return tokens_[at_ == tokens_.size() - 1 ? at_ : at_++]; }

  bool PeekWord(std::string_view word) const {
    return Peek().kind == Token::Kind::Word && SameWord(Peek().text, word);
  }

  const Token& Expect(Token::Kind kind, const std::string& what) {
    if (Peek().kind != kind) Fail(Peek(), "expected " + what + ", found " + Describe(Peek()));
    return Take();
  }
  void ExpectComma(const std::string& after) { Expect(Token::Kind::Comma, "',' after " + after); }
  std::string String(const std::string& what) { return Expect(Token::Kind::String, what).text; }

  // A number, or numbers joined with '|', as 32 bits; then held to [low, high].
  std::int64_t Number(const std::string& what, std::int64_t low, std::int64_t high) {
    // Kept so that a range error points at the start of the expression and not at what follows it.
    const Token& first = Peek();
    std::int64_t value = Term(what);
    bool joined = false;
    while (Peek().kind == Token::Kind::Pipe) {
      Take();
      // Each side is cut to 32 bits before joining, so the result is never negative at this point,
      // even when a term was.
      value = static_cast<std::uint32_t>(value) | static_cast<std::uint32_t>(Term(what));
      joined = true;
    }
    // Gives a joined value its sign back where negatives are allowed. For a coordinate, "-1 | 0"
    // comes to 4294967295, above 32767, and is read again as -1. A single number skips this, so a
    // plain 4294967295 is refused there.
    if (joined && low < 0 && value > high) value = static_cast<std::int32_t>(value);
    if (value < low || value > high) {
      Fail(first, what + " " + std::to_string(value) + " is out of range " + std::to_string(low) +
                      " to " + std::to_string(high));
    }
    return value;
  }

  // A minus belongs to one term, not to the whole joined expression.
  std::int64_t Term(const std::string& what) {
    bool negative = Peek().kind == Token::Kind::Minus;
    if (negative) Take();
    auto magnitude = static_cast<std::int64_t>(Expect(Token::Kind::Number, what).number);
    return negative ? -magnitude : magnitude;
  }

  std::int16_t Coordinate(const std::string& what) {
    return static_cast<std::int16_t>(Number(what, -32768, 32767));
  }
  // Takes both the signed and the unsigned spelling of 32 bits: -2147483648 and 0x80000000 give
  // the same style.
  std::uint32_t Style() {
    return static_cast<std::uint32_t>(Number("a style", INT32_MIN, UINT32_MAX));
  }

  // The options are accepted and dropped; nothing of them reaches the result.
  void SkipLoadOptions() {
    while (Peek().kind == Token::Kind::Word && IsLoadOption(Peek().text)) Take();
  }

  // BEGIN or '{'; returns its line, for the error when the block never ends.
  int BlockBegin() {
    if (PeekWord("BEGIN") || Peek().kind == Token::Kind::Open) return Take().line;
    Fail(Peek(), "expected BEGIN, found " + Describe(Peek()));
  }
  // Whether the block ends here (and takes its END).
  bool BlockEnds(int beginLine) {
    // Tested first, so that a block cut off by the end of the script is reported with the line it
    // began on.
    if (Peek().kind == Token::Kind::End) {
      Fail(Peek(), "missing END of the block begun on line " + std::to_string(beginLine));
    }
    // Either closing mark ends either kind of block: one opened with BEGIN may close with '}'.
    if (!PeekWord("END") && Peek().kind != Token::Kind::Close) return false;
    Take();
    return true;
  }

  void Statement() {
    // The only statement that starts with a word; all others start with an id, so any other
    // leading word is an error.
    if (PeekWord("STRINGTABLE")) {
      Take();
      StringTable();
      return;
    }
    if (Peek().kind == Token::Kind::Word) Fail(Peek(), "unknown keyword '" + Peek().text + "'");
    const Token& idToken = Peek();
    auto id = static_cast<std::uint16_t>(Number("a resource id", 1, 65535));
    const Token& type = Expect(Token::Kind::Word, "a resource type");
    SkipLoadOptions();
    if (SameWord(type.text, "DIALOG")) {
      Dialog(idToken, id);
    } else if (SameWord(type.text, "ICON")) {
      File(idToken, kIconType, "", id);
    } else if (IsReservedType(type.text)) {
      Fail(type, "'" + type.text + "' is not a resource type this compiler makes");
    } else {
      // Any word left over names a custom type: `200 DIB "a.bmp"` becomes a file resource with
      // type id 0, type name "DIB" and id 200.
      File(idToken, 0, type.text, id);
    }
  }

  void StringTable() {
    SkipLoadOptions();
    int begin = BlockBegin();
    while (!BlockEnds(begin)) {
      const Token& idToken = Peek();
      auto id = static_cast<std::uint16_t>(Number("a string id", 0, 65535));
      // The comma between id and text is optional.
      if (Peek().kind == Token::Kind::Comma) Take();
      // `stringLines_` belongs to the parser and not to one table, so an id repeated in a later
      // STRINGTABLE is caught too.
      NoteFirst(stringLines_, id, idToken, "string id");
      script_.strings.push_back({id, String("the string's text")});
    }
  }

  void Dialog(const Token& idToken, std::uint16_t id) {
    NoteFirst(dialogLines_, id, idToken, "dialog id");
    DialogResource dialog;
    dialog.id = id;
    dialog.x = Coordinate("the dialog's x");
    ExpectComma("the dialog's x");
    dialog.y = Coordinate("the dialog's y");
    ExpectComma("the dialog's y");
    dialog.width = Coordinate("the dialog's width");
    ExpectComma("the dialog's width");
    dialog.height = Coordinate("the dialog's height");
    DialogOptions(dialog);
    int begin = BlockBegin();
    while (!BlockEnds(begin)) dialog.controls.push_back(Control());
    script_.dialogs.push_back(std::move(dialog));
  }

  void DialogOptions(DialogResource& dialog) {
    // '{' is not a word, so it ends the options just as BEGIN does. They may come in any order,
    // and a repeated one replaces the earlier value.
    while (Peek().kind == Token::Kind::Word && !PeekWord("BEGIN")) {
      const Token& option = Take();
      if (SameWord(option.text, "STYLE")) {
        dialog.style = Style();
      } else if (SameWord(option.text, "CAPTION")) {
        dialog.caption = String("the caption");
      } else if (SameWord(option.text, "FONT")) {
        dialog.fontPoints = static_cast<std::uint16_t>(Number("the font's size", 1, 65535));
        ExpectComma("the font's size");
        dialog.fontFace = String("the font's name");
      } else {
        Fail(option, "unknown keyword '" + option.text + "'");
      }
    }
  }

  DialogControl Control() {
    if (!PeekWord("CONTROL")) {
      if (Peek().kind == Token::Kind::Word) Fail(Peek(), "unknown keyword '" + Peek().text + "'");
      Fail(Peek(), "expected CONTROL or END, found " + Describe(Peek()));
    }
    Take();
    DialogControl control;
    control.text = String("the control's text");
    ExpectComma("the control's text");
    // The range covers signed and unsigned spellings of 16 bits: 65535 and -1 are both stored as
    // -1.
    control.id = static_cast<std::int16_t>(Number("a control id", -32768, 65535));
    ExpectComma("the control's id");
    // The class may be a bare word or a quoted string; either is stored as written.
    if (Peek().kind != Token::Kind::Word) {
      control.className = String("the control's class");
    } else {
      control.className = Take().text;
    }
    ExpectComma("the control's class");
    control.style = Style();
    ExpectComma("the control's style");
    control.x = Coordinate("the control's x");
    ExpectComma("the control's x");
    control.y = Coordinate("the control's y");
    ExpectComma("the control's y");
    control.width = Coordinate("the control's width");
    ExpectComma("the control's width");
    control.height = Coordinate("the control's height");
    return control;
  }

  void File(const Token& idToken, std::uint16_t typeId, const std::string& typeName,
            std::uint16_t id) {
    // Appended rather than "#" + number: GCC 12 warns falsely (-Wrestrict) on that operator+
    // once it is inlined.
    std::string typeKey = typeId != 0 ? std::string("#").append(std::to_string(typeId)) : typeName;
    // Upper case makes "dib" and "DIB" share one set of ids, in line with how words are compared
    // elsewhere; the result keeps the script's spelling.
    for (char& c : typeKey) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    NoteFirst(fileLines_[typeKey], id, idToken, (typeId != 0 ? "ICON" : typeName) + " id");
    const Token& name = Expect(Token::Kind::String, "a file name");
    // An absolute name in the script replaces the folder altogether, as operator/ does for paths.
    std::filesystem::path file = directory_ / name.text;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
      Fail(name, "cannot read '" + name.text + "': no such file");
    }
    std::vector<unsigned char> bytes = ReadBytes(file);
    if (bytes.empty()) Fail(name, "'" + name.text + "' is empty");
    // The limit is 16711680 bytes, a little under 16 MB; a file of exactly that size passes.
    if (bytes.size() > kLargestResource) Fail(name, "'" + name.text + "' is larger than 16 MB");
    // Only icons have their contents checked; files of custom types go in as they are.
    if (typeId == kIconType) {
      if (std::optional<std::string> problem = IconProblem(bytes)) {
        Fail(name, "bad icon file '" + name.text + "': " + *problem);
      }
    }
    // The bytes were needed only for the checks; the result carries the absolute path and the
    // size.
    script_.files.push_back(
        {typeId, typeName, id, std::filesystem::absolute(file).lexically_normal(), bytes.size()});
  }

  // Records where an id first appeared; a second use is an error naming both lines.
  void NoteFirst(std::map<std::uint16_t, int>& lines, std::uint16_t id, const Token& at,
                 const std::string& what) {
    // emplace leaves an existing entry alone, so `known` still holds the first line when the id is
    // a duplicate.
    auto [known, added] = lines.emplace(id, at.line);
    if (!added) {
      Fail(at, "duplicate " + what + " " + std::to_string(id) + " (first on line " +
                   std::to_string(known->second) + ")");
    }
  }

  // The order of these first three members matters: `tokens_` is built using `file_`, and members
  // are initialised in the order declared.
  std::string file_;
  std::filesystem::path directory_;
  std::vector<Token> tokens_;
  std::size_t at_ = 0;
  ResourceScript script_;
  std::map<std::uint16_t, int> stringLines_;
  std::map<std::uint16_t, int> dialogLines_;
  // Keyed by type first, so an icon and a custom resource may share an id.
  std::map<std::string, std::map<std::uint16_t, int>> fileLines_;
};

}  // namespace

// Errors in the tokens are thrown while the Parser is constructed, those in the statements from
// Run; both are ScriptError.
ResourceScript ParseScript(std::string_view source, const std::filesystem::path& script) {
  return Parser(source, script).Run();
}

}  // namespace rc
