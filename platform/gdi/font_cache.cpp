#include "gdi/font_cache.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace win16 {
namespace {

enum class Weight { Regular, Bold };

// The families asked of fontconfig, in order: Liberation Sans has the metrics of the face the
// dialogs were laid out for, DejaVu Sans is the sans face most systems have, and any sans face
// fontconfig knows comes last, so that text shows wherever there is a font at all.
constexpr std::array<const char*, 3> kFamilies{"Liberation Sans", "DejaVu Sans", "sans-serif"};

struct FontFile {
  std::string path;
  int index = 0;
};

// The outline font file that fontconfig matches best to the families at the weight.
std::optional<FontFile> MatchFontFile(Weight weight) {
  if (FcInit() == FcFalse) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return std::nullopt;
  for (const char* family : kFamilies) {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  }
  FcPatternAddInteger(pattern, FC_WEIGHT,
                      weight == Weight::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return std::nullopt;
  std::optional<FontFile> file;
  FcChar8* path = nullptr;
  int index = 0;
  if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    file = FontFile{reinterpret_cast<const char*>(path), index};
  }
  FcPatternDestroy(match);
  return file;
}

// From the platform's weight scale: semibold and heavier draw with the bold face.
constexpr int kBoldFrom = 600;
// Beyond any size a screen of the time could show; keeps a bogus height from rendering glyphs
// of gigabytes.
constexpr int kLargestHeight = 1024;

// Windows-1252 for 0x80–0x9F; the positions it leaves undefined stay control characters.
constexpr std::array<FT_ULong, 32> kHighControls = {
    0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

FT_ULong CodePoint(BYTE character) {
  if (character >= 0x80 && character < 0xA0) return kHighControls[character - 0x80];
  return character;
}

// The face's ascent and descent in font units, as the platform measures a cell: the
// OS/2 table's Windows metrics where the font has them.
std::pair<int, int> CellUnits(FT_Face face) {
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
    return {os2->usWinAscent, os2->usWinDescent};
  }
  return {face->ascender, -face->descender};
}

int ScaleUp(int units, int pixelsPerEm, int unitsPerEm) {
  return (units * pixelsPerEm + unitsPerEm - 1) / unitsPerEm;
}

int CellHeightAt(FT_Face face, int pixelsPerEm) {
  auto [ascent, descent] = CellUnits(face);
  return ScaleUp(ascent, pixelsPerEm, face->units_per_EM) +
         ScaleUp(descent, pixelsPerEm, face->units_per_EM);
}

// The largest character height whose cell fits in `cellHeight`.
int PixelsPerEmForCell(FT_Face face, int cellHeight) {
  int pixelsPerEm = 1;
  while (CellHeightAt(face, pixelsPerEm + 1) <= cellHeight) ++pixelsPerEm;
  return pixelsPerEm;
}

class FontLibrary {
 public:
  static FontLibrary& Instance() {
    static FontLibrary library;
    return library;
  }

  RenderedFont* Find(const Font& font) {
    Weight weight = font.weight >= kBoldFrom ? Weight::Bold : Weight::Regular;
    FT_Face face = FaceOf(weight);
    if (face == nullptr) return nullptr;
    int height = font.height == 0 ? kSystemFontHeight * LookScale()
                                  : std::clamp(font.height, -kLargestHeight, kLargestHeight);
    auto key = std::make_pair(static_cast<int>(weight), height);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second.get();
    int pixelsPerEm = height < 0 ? -height : PixelsPerEmForCell(face, height);
    auto made = std::make_unique<RenderedFont>(face, pixelsPerEm, height > 0 ? height : 0);
    return fonts_.emplace(key, std::move(made)).first->second.get();
  }

 private:
  FontLibrary() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  }
  ~FontLibrary() {
    fonts_.clear();
    for (FT_Face face : faces_) {
      if (face != nullptr) FT_Done_Face(face);
    }
    if (library_ != nullptr) FT_Done_FreeType(library_);
    // Fontconfig's configuration, which the matches loaded; nothing else here uses it.
    if (fontconfigUsed_) FcFini();
  }

  FT_Face FaceOf(Weight weight) {
    auto index = static_cast<std::size_t>(weight);
    if (!tried_[index]) {
      tried_[index] = true;
      faces_[index] = Open(weight);
    }
    return faces_[index];
  }

  FT_Face Open(Weight weight) {
    const char* shown = weight == Weight::Bold ? "bold" : "regular";
    fontconfigUsed_ = true;
    std::optional<FontFile> file = MatchFontFile(weight);
    if (!file) {
      std::fprintf(stderr, "win16: no font to draw text with: fontconfig finds no %s sans face\n",
                   shown);
      return nullptr;
    }
    FT_Face face = nullptr;
    if (library_ != nullptr && FT_New_Face(library_, file->path.c_str(), file->index, &face) == 0) {
      return face;
    }
    std::fprintf(stderr, "win16: no font to draw text with: %s cannot be opened\n",
                 file->path.c_str());
    return nullptr;
  }

  FT_Library library_ = nullptr;
  bool fontconfigUsed_ = false;
  std::array<FT_Face, 2> faces_{};
  std::array<bool, 2> tried_{};
  std::map<std::pair<int, int>, std::unique_ptr<RenderedFont>> fonts_;
};

}  // namespace

RenderedFont::RenderedFont(FT_Face face, int pixelsPerEm, int cellHeight) : face_(face) {
  FT_New_Size(face_, &size_);
  FT_Activate_Size(size_);
  FT_Set_Pixel_Sizes(face_, 0, pixelsPerEm);

  auto [ascentUnits, descentUnits] = CellUnits(face_);
  int unitsPerEm = face_->units_per_EM;
  metrics_.ascent = ScaleUp(ascentUnits, pixelsPerEm, unitsPerEm);
  metrics_.descent = ScaleUp(descentUnits, pixelsPerEm, unitsPerEm);
  if (cellHeight > 0) metrics_.descent = cellHeight - metrics_.ascent;
  metrics_.height = metrics_.ascent + metrics_.descent;
  metrics_.internalLeading = metrics_.height - pixelsPerEm;
  // What the face's own line spacing asks for beyond the cell.
  int lineUnits = face_->height - (ascentUnits + descentUnits);
  metrics_.externalLeading = std::max(0, (lineUnits * pixelsPerEm + unitsPerEm / 2) / unitsPerEm);
  // The average the dialog manager measures dialog units with: the upper and lower case
  // alphabet's width over 52, rounded.
  int alphabet = Width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  metrics_.averageWidth = (alphabet + 26) / 52;
  metrics_.maxWidth = static_cast<int>((face_->size->metrics.max_advance + 32) >> 6);
}

RenderedFont::~RenderedFont() {
  if (size_ != nullptr) FT_Done_Size(size_);
}

const Glyph& RenderedFont::GlyphOf(BYTE character) {
  std::unique_ptr<Glyph>& slot = glyphs_[character];
  if (slot == nullptr) slot = std::make_unique<Glyph>(Render(character));
  return *slot;
}

int RenderedFont::Width(std::string_view text) {
  int width = 0;
  for (char character : text) width += GlyphOf(static_cast<BYTE>(character)).advance;
  return width;
}

Glyph RenderedFont::Render(BYTE character) {
  Glyph glyph;
  FT_Activate_Size(size_);
  if (FT_Load_Char(face_, CodePoint(character), FT_LOAD_TARGET_MONO) != 0) return glyph;
  FT_GlyphSlot slot = face_->glyph;
  glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return glyph;
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.rows = static_cast<int>(bitmap.rows);
  // Hinted for grey rendering, some small glyphs fill their whole advance and would touch
  // their neighbours in black and white; a column of space keeps them apart, as the
  // platform's bitmap fonts did.
  if (glyph.width > 0) glyph.advance = std::max(glyph.advance, glyph.left + glyph.width + 1);
  glyph.ink.resize(static_cast<std::size_t>(glyph.width) * glyph.rows);
  for (int row = 0; row < glyph.rows; ++row) {
    const unsigned char* bits = bitmap.buffer + row * bitmap.pitch;
    for (int column = 0; column < glyph.width; ++column) {
      glyph.ink[row * glyph.width + column] = (bits[column / 8] >> (7 - column % 8)) & 1;
    }
  }
  return glyph;
}

RenderedFont* RenderedFontFor(const Font& font) {
  return FontLibrary::Instance().Find(font);
}

}  // namespace win16
