// DrawText: lines, word breaks, alignment and mnemonic prefixes inside a rectangle.
#include <string>
#include <vector>

#include "gdi/text_render.h"

namespace win16 {
namespace {

// A line as drawn: its characters and which of them carry the mnemonic underline.
struct TextLine {
  std::string text;
  std::vector<BYTE> underlined;

  void Append(char character, BYTE mark) {
    text.push_back(character);
    underlined.push_back(mark);
  }
  void TrimTrailingSpaces() {
    while (!text.empty() && text.back() == ' ') {
      text.pop_back();
      underlined.pop_back();
    }
  }
};

// The text with "&x" turned into an underlined x and "&&" into a literal '&'; a lone '&' at
// the end shows nothing.
TextLine ResolvePrefixes(std::string_view text, UINT format) {
  TextLine resolved;
  bool prefixes = (format & DT_NOPREFIX) == 0;
  for (std::size_t index = 0; index < text.size(); ++index) {
    char character = text[index];
    if (prefixes && character == '&') {
      if (++index == text.size()) break;
      resolved.Append(text[index], text[index] == '&' ? 0 : 1);
    } else {
      resolved.Append(character, 0);
    }
  }
  return resolved;
}

// Cuts at CR LF, LF or CR.
std::vector<TextLine> SplitAtLineEnds(const TextLine& text) {
  std::vector<TextLine> lines(1);
  for (std::size_t index = 0; index < text.text.size(); ++index) {
    char character = text.text[index];
    if (character == '\r' || character == '\n') {
      if (character == '\r' && index + 1 < text.text.size() && text.text[index + 1] == '\n') {
        ++index;
      }
      lines.emplace_back();
    } else {
      lines.back().Append(character, text.underlined[index]);
    }
  }
  return lines;
}

// Breaks between words so that each line fits in `width` where it can; a word wider than the
// rectangle keeps a line of its own.
void BreakWords(const TextLine& line, RenderedFont& font, int width, std::vector<TextLine>& out) {
  TextLine current;
  std::size_t index = 0;
  while (index < line.text.size()) {
    TextLine candidate = current;
    while (index < line.text.size() && line.text[index] == ' ') {
      candidate.Append(' ', line.underlined[index++]);
    }
    while (index < line.text.size() && line.text[index] != ' ') {
      candidate.Append(line.text[index], line.underlined[index]);
      ++index;
    }
    bool startsLine = current.text.find_first_not_of(' ') == std::string::npos;
    if (!startsLine && font.Width(candidate.text) > width) {
      current.TrimTrailingSpaces();
      out.push_back(std::move(current));
      current = TextLine{};
      // The word that did not fit starts the next line, without the blanks before it.
      std::size_t wordStart = candidate.text.find_last_of(' ') + 1;
      for (std::size_t at = wordStart; at < candidate.text.size(); ++at) {
        current.Append(candidate.text[at], candidate.underlined[at]);
      }
    } else {
      current = std::move(candidate);
    }
  }
  out.push_back(std::move(current));
}

std::vector<TextLine> LayOut(std::string_view text, UINT format, RenderedFont& font, int width) {
  TextLine resolved = ResolvePrefixes(text, format);
  if ((format & DT_SINGLELINE) != 0) return {resolved};
  std::vector<TextLine> lines;
  for (const TextLine& line : SplitAtLineEnds(resolved)) {
    if ((format & DT_WORDBREAK) != 0) {
      BreakWords(line, font, width, lines);
    } else {
      lines.push_back(line);
    }
  }
  return lines;
}

int LineLeft(const Box& box, int lineWidth, UINT format) {
  if ((format & DT_CENTER) != 0) return box.left + (box.Width() - lineWidth) / 2;
  if ((format & DT_RIGHT) != 0) return box.right - lineWidth;
  return box.left;
}

}  // namespace

}  // namespace win16

using namespace win16;

int DrawText(HDC dc, LPCSTR text, int length, RECT* rect, UINT format) {
  const DeviceContext* context = FindDC(dc);
  if (context == nullptr || rect == nullptr) return 0;
  RenderedFont* font = SelectedFont(*context);
  if (font == nullptr) return 0;
  std::string_view characters = TextOf(text, length);
  if (characters.empty()) return 0;

  Box box = Box::From(*rect);
  std::vector<TextLine> lines = LayOut(characters, format, *font, box.Width());
  int lineHeight = font->Metrics().height;
  int textHeight = lineHeight * static_cast<int>(lines.size());

  if ((format & DT_CALCRECT) != 0) {
    int widest = 0;
    for (const TextLine& line : lines) widest = std::max(widest, font->Width(line.text));
    rect->right = static_cast<SHORT>(box.left + widest);
    rect->bottom = static_cast<SHORT>(box.top + textHeight);
    return textHeight;
  }

  int top = box.top;
  bool centred = (format & (DT_SINGLELINE | DT_VCENTER)) == (DT_SINGLELINE | DT_VCENTER);
  if (centred) top += (box.Height() - lineHeight) / 2;

  if (FindDrawableDC(dc) == nullptr) return 0;
  DrawTarget target(*context);
  if ((format & DT_NOCLIP) == 0) target.Restrict(target.ToDevice(box));
  int y = top;
  for (const TextLine& line : lines) {
    int x = LineLeft(box, font->Width(line.text), format);
    DrawTextLine(target, *context, *font, x, y, line.text, line.underlined);
    y += lineHeight;
  }
  return y - box.top;
}
