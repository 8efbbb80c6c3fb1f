#include "kernel/profile_text.h"

#include "kernel/latin1.h"

namespace win16 {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

enum class LineKind { Section, Key, Other };

struct Line {
  std::size_t begin;  // first byte
  std::size_t end;    // past the content, before the line end
  std::size_t next;   // past the line end
  LineKind kind = LineKind::Other;
  std::string_view name{};     // section or key name
  std::string_view value{};    // key lines only
  std::size_t valueBegin = 0;  // where a new value goes: after the '=' and the blanks after it
};

void Classify(std::string_view text, Line& line) {
  std::string_view content = text.substr(line.begin, line.end - line.begin);
  std::string_view trimmed = Trim(content);
  if (trimmed.empty() || trimmed.front() == ';') return;
  if (trimmed.front() == '[') {
    std::size_t close = trimmed.find(']');
    if (close == std::string_view::npos) return;
    line.kind = LineKind::Section;
    line.name = Trim(trimmed.substr(1, close - 1));
    return;
  }
  std::size_t equals = content.find('=');
  if (equals == std::string_view::npos) return;
  line.kind = LineKind::Key;
  line.name = Trim(content.substr(0, equals));
  std::size_t valueAt = equals + 1;
  while (valueAt < content.size() && IsBlank(content[valueAt])) ++valueAt;
  line.valueBegin = line.begin + valueAt;
  line.value = Trim(content.substr(valueAt));
}

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  for (std::size_t begin = 0; begin < text.size();) {
    std::size_t newline = text.find('\n', begin);
    std::size_t next = newline == std::string_view::npos ? text.size() : newline + 1;
    std::size_t end = newline == std::string_view::npos ? text.size() : newline;
    if (end > begin && text[end - 1] == '\r') --end;
    Line line{begin, end, next};
    Classify(text, line);
    lines.push_back(line);
    begin = next;
  }
  return lines;
}

// Lines [header, end) of the first section of this name.
struct SectionLines {
  std::size_t header;
  std::size_t end;
};

std::optional<SectionLines> FindSection(const std::vector<Line>& lines, std::string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind != LineKind::Section || !EqualIgnoringCase(lines[i].name, section)) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && lines[end].kind != LineKind::Section) ++end;
    return SectionLines{i, end};
  }
  return std::nullopt;
}

const Line* FindKey(const std::vector<Line>& lines, SectionLines section, std::string_view key) {
  for (std::size_t i = section.header + 1; i < section.end; ++i) {
    if (lines[i].kind == LineKind::Key && EqualIgnoringCase(lines[i].name, key)) return &lines[i];
  }
  return nullptr;
}

// New lines end as the file's first line does, so a CRLF file stays CRLF.
std::string_view LineEndOf(std::string_view text) {
  std::size_t newline = text.find('\n');
  return newline != std::string_view::npos && newline > 0 && text[newline - 1] == '\r' ? "\r\n"
                                                                                       : "\n";
}

// A last line may lack its line end, or hold only the CR of one.
bool EndsLine(std::string_view text, const Line& line) {
  return line.next > line.begin && text[line.next - 1] == '\n';
}

bool IsBlankLine(std::string_view text, const Line& line) {
  return Trim(text.substr(line.begin, line.end - line.begin)).empty();
}

std::string Spliced(std::string_view text, std::size_t from, std::size_t to,
                    std::string_view replacement) {
  std::string out(text.substr(0, from));
  out.append(replacement).append(text.substr(to));
  return out;
}

std::string KeyLine(std::string_view key, std::string_view value, std::string_view lineEnd) {
  std::string line(key);
  line.append("=").append(value).append(lineEnd);
  return line;
}

std::string InsertIntoSection(std::string_view text, const std::vector<Line>& lines,
                              SectionLines section, std::string_view key, std::string_view value) {
  std::size_t last = section.end - 1;
  while (last > section.header && IsBlankLine(text, lines[last])) --last;
  std::string_view lineEnd = LineEndOf(text);
  std::string inserted = EndsLine(text, lines[last]) ? "" : std::string(lineEnd);
  inserted += KeyLine(key, value, lineEnd);
  return Spliced(text, lines[last].next, lines[last].next, inserted);
}

std::string AppendSection(std::string_view text, const std::vector<Line>& lines,
                          std::string_view section, std::string_view key, std::string_view value) {
  std::string_view lineEnd = LineEndOf(text);
  std::string out(text);
  if (!lines.empty()) {
    if (!EndsLine(text, lines.back())) out += lineEnd;
    if (!IsBlankLine(text, lines.back())) out += lineEnd;
  }
  out.append("[").append(section).append("]").append(lineEnd);
  out += KeyLine(key, value, lineEnd);
  return out;
}

}  // namespace

std::optional<std::string> FindProfileValue(std::string_view text, std::string_view section,
                                            std::string_view key) {
  std::vector<Line> lines = SplitLines(text);
  std::optional<SectionLines> found = FindSection(lines, section);
  if (!found) return std::nullopt;
  const Line* line = FindKey(lines, *found, key);
  if (!line) return std::nullopt;
  return std::string(line->value);
}

std::optional<std::vector<std::string>> ListProfileKeys(std::string_view text,
                                                        std::string_view section) {
  std::vector<Line> lines = SplitLines(text);
  std::optional<SectionLines> found = FindSection(lines, section);
  if (!found) return std::nullopt;
  std::vector<std::string> keys;
  for (std::size_t i = found->header + 1; i < found->end; ++i) {
    // The empty name cannot be listed: its zero would end the list.
    if (lines[i].kind == LineKind::Key && !lines[i].name.empty()) {
      keys.emplace_back(lines[i].name);
    }
  }
  return keys;
}

std::string SetProfileValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value) {
  std::vector<Line> lines = SplitLines(text);
  std::optional<SectionLines> found = FindSection(lines, section);
  if (!found) return AppendSection(text, lines, section, key, value);
  const Line* line = FindKey(lines, *found, key);
  if (!line) return InsertIntoSection(text, lines, *found, key, value);
  return Spliced(text, line->valueBegin, line->end, value);
}

std::string RemoveProfileKey(std::string_view text, std::string_view section,
                             std::string_view key) {
  std::vector<Line> lines = SplitLines(text);
  std::optional<SectionLines> found = FindSection(lines, section);
  const Line* line = found ? FindKey(lines, *found, key) : nullptr;
  return line ? Spliced(text, line->begin, line->next, "") : std::string(text);
}

std::string RemoveProfileSection(std::string_view text, std::string_view section) {
  std::vector<Line> lines = SplitLines(text);
  std::optional<SectionLines> found = FindSection(lines, section);
  if (!found) return std::string(text);
  return Spliced(text, lines[found->header].begin, lines[found->end - 1].next, "");
}

}  // namespace win16
