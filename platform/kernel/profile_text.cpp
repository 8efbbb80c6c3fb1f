#include "kernel/profile_text.h"

#include <algorithm>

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

// One line, found when it is needed: the text is walked line by line and nothing is kept per
// line, so a file of many short lines takes no more memory than its own bytes.
struct Line {
  std::size_t begin;  // first byte
  std::size_t end;    // past the content, before the line end
  std::size_t next;   // past the line end
  LineKind kind = LineKind::Other;
  std::string_view name{};     // section or key name
  std::string_view value{};    // key lines only
  std::size_t valueBegin = 0;  // where a new value goes: after the '=' and the blanks after it
  std::size_t valueEnd = 0;    // where the old value ends: a lone CR and what follows it stay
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
  std::size_t valueEnd = std::min(content.find('\r', valueAt), content.size());
  line.valueBegin = line.begin + valueAt;
  line.valueEnd = line.begin + valueEnd;
  line.value = Trim(content.substr(valueAt, valueEnd - valueAt));
}

// The line that starts at `begin`, which is before the end of the text.
Line LineAt(std::string_view text, std::size_t begin) {
  std::size_t newline = text.find('\n', begin);
  std::size_t next = newline == std::string_view::npos ? text.size() : newline + 1;
  std::size_t end = newline == std::string_view::npos ? text.size() : newline;
  if (end > begin && text[end - 1] == '\r') --end;
  Line line{begin, end, next};
  Classify(text, line);
  return line;
}

// The first section of this name: its header line and the offset where its body ends (the
// next section's line, or the end of the text).
struct Section {
  Line header;
  std::size_t end;
};

std::optional<Section> FindSection(std::string_view text, std::string_view section) {
  for (std::size_t at = 0; at < text.size();) {
    Line line = LineAt(text, at);
    at = line.next;
    if (line.kind != LineKind::Section || !EqualIgnoringCase(line.name, section)) continue;
    std::size_t end = at;
    while (end < text.size()) {
      Line body = LineAt(text, end);
      if (body.kind == LineKind::Section) break;
      end = body.next;
    }
    return Section{line, end};
  }
  return std::nullopt;
}

// Calls `visit` with each line of the section's body, in order.
template <typename Visit>
void ForEachBodyLine(std::string_view text, const Section& section, Visit visit) {
  for (std::size_t at = section.header.next; at < section.end;) {
    Line line = LineAt(text, at);
    visit(line);
    at = line.next;
  }
}

std::optional<Line> FindKey(std::string_view text, const Section& section, std::string_view key) {
  std::optional<Line> found;
  ForEachBodyLine(text, section, [&](const Line& line) {
    if (!found && line.kind == LineKind::Key && EqualIgnoringCase(line.name, key)) found = line;
  });
  return found;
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
  std::string out;
  out.reserve(text.size() - (to - from) + replacement.size());
  out.append(text.substr(0, from)).append(replacement).append(text.substr(to));
  return out;
}

std::string KeyLine(std::string_view key, std::string_view value, std::string_view lineEnd) {
  std::string line(key);
  line.append("=").append(value).append(lineEnd);
  return line;
}

// A new key goes after the section's last line that is not blank.
std::string InsertIntoSection(std::string_view text, const Section& section, std::string_view key,
                              std::string_view value) {
  Line last = section.header;
  ForEachBodyLine(text, section, [&](const Line& line) {
    if (!IsBlankLine(text, line)) last = line;
  });
  std::string_view lineEnd = LineEndOf(text);
  std::string inserted = EndsLine(text, last) ? "" : std::string(lineEnd);
  inserted += KeyLine(key, value, lineEnd);
  return Spliced(text, last.next, last.next, inserted);
}

std::optional<Line> LastLine(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::size_t before = text.size() - 1;
  std::size_t newline = before == 0 ? std::string_view::npos : text.rfind('\n', before - 1);
  return LineAt(text, newline == std::string_view::npos ? 0 : newline + 1);
}

std::string AppendSection(std::string_view text, std::string_view section, std::string_view key,
                          std::string_view value) {
  std::string_view lineEnd = LineEndOf(text);
  std::string out(text);
  if (std::optional<Line> last = LastLine(text)) {
    if (!EndsLine(text, *last)) out += lineEnd;
    if (!IsBlankLine(text, *last)) out += lineEnd;
  }
  out.append("[").append(section).append("]").append(lineEnd);
  out += KeyLine(key, value, lineEnd);
  return out;
}

}  // namespace

std::optional<std::string> FindProfileValue(std::string_view text, std::string_view section,
                                            std::string_view key) {
  std::optional<Section> found = FindSection(text, section);
  std::optional<Line> line = found ? FindKey(text, *found, key) : std::nullopt;
  if (!line) return std::nullopt;
  return std::string(line->value);
}

std::optional<std::vector<std::string>> ListProfileKeys(std::string_view text,
                                                        std::string_view section) {
  std::optional<Section> found = FindSection(text, section);
  if (!found) return std::nullopt;
  std::vector<std::string> keys;
  ForEachBodyLine(text, *found, [&](const Line& line) {
    // The empty name cannot be listed: its zero would end the list.
    if (line.kind == LineKind::Key && !line.name.empty()) keys.emplace_back(line.name);
  });
  return keys;
}

std::string SetProfileValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value) {
  std::optional<Section> found = FindSection(text, section);
  if (!found) return AppendSection(text, section, key, value);
  std::optional<Line> line = FindKey(text, *found, key);
  if (!line) return InsertIntoSection(text, *found, key, value);
  return Spliced(text, line->valueBegin, line->valueEnd, value);
}

std::string RemoveProfileKey(std::string_view text, std::string_view section,
                             std::string_view key) {
  std::optional<Section> found = FindSection(text, section);
  std::optional<Line> line = found ? FindKey(text, *found, key) : std::nullopt;
  return line ? Spliced(text, line->begin, line->next, "") : std::string(text);
}

std::string RemoveProfileSection(std::string_view text, std::string_view section) {
  std::optional<Section> found = FindSection(text, section);
  if (!found) return std::string(text);
  return Spliced(text, found->header.begin, found->end, "");
}

}  // namespace win16
