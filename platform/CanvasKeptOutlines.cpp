#include "platform/CanvasKeptOutlines.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <QByteArray>
#include <QHash>
#include <QRawFont>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/CanvasGlyphStamp.h"

namespace mvk {

namespace {

std::atomic<bool> keepOutlines{true};
std::atomic<long long> foundCount{0};
std::atomic<long long> checkedCount{0};
std::atomic<long long> failedCount{0};

// Whether the paths made so far matched Qt's: not yet asked, the same, or
// not (left to Qt from then on).
enum TTrust : int { kUnknown = 0, kSame = 1, kDiffers = -1 };

}  // namespace

// A glyph's outline as FreeType loads it at the face's own size, synthetic
// bold and slant applied, before Qt scales it.
struct TKeptGlyph {
  std::vector<FT_Vector> Points;
  std::vector<char> Tags;
  std::vector<int> Ends;  // the last point of each contour
  mutable std::atomic<int> Trust{kUnknown};
};

namespace {

// One face of a font file, opened on the library every face shares (a
// FreeType library and its faces serve one thread at a time: all of it is
// used under the store's lock).
struct TKeptFace {
  FT_Face Face = nullptr;
  std::unordered_map<uint64_t, std::shared_ptr<TKeptGlyph>> Glyphs;
  std::size_t Points = 0;  // held in Glyphs, to bound them

  ~TKeptFace() {
    if (Face != nullptr) FT_Done_Face(Face);
  }
};

// A font at one size: how Qt's engine of it scales and changes the face's
// outlines.
struct TKeptSize {
  std::shared_ptr<TKeptFace> Face;  // null: not kept
  FT_Fixed XScale = 0;              // as Qt scales the points, after its division
  FT_Fixed YScale = 0;
  bool Embolden = false;
  bool Obliquen = false;
};

// The faces, the sizes and FreeType, under one lock: a face or a glyph is
// loaded once for all the threads, and loading is rare.
class TKeptStore {
 public:
  static TKeptStore& Instance() {
    static TKeptStore* store = new TKeptStore;  // outlives the threads that use it
    return *store;
  }

  std::shared_ptr<const TKeptSize> SizeOf(const QFont& font) {
    const QString key = font.key();
    std::lock_guard lock(mutex_);
    if (const auto found = sizes_.constFind(key); found != sizes_.constEnd()) return *found;
    if (sizes_.size() >= kMaxSizes) sizes_.clear();
    auto size = std::make_shared<TKeptSize>();
    Describe(font, *size);
    sizes_.insert(key, size);
    return size;
  }

  std::shared_ptr<TKeptGlyph> GlyphOf(TKeptFace& face, char32_t code, bool embolden,
                                      bool obliquen) {
    const uint64_t key = uint64_t(code) << 2 | (embolden ? 2 : 0) | (obliquen ? 1 : 0);
    std::lock_guard lock(mutex_);
    if (const auto found = face.Glyphs.find(key); found != face.Glyphs.end()) return found->second;
    if (face.Points > kMaxPoints || face.Glyphs.size() >= kMaxGlyphs) {
      face.Glyphs.clear();
      face.Points = 0;
    }
    std::shared_ptr<TKeptGlyph> glyph = Load(face.Face, code, embolden, obliquen);
    if (glyph) face.Points += glyph->Points.size();
    face.Glyphs.emplace(key, glyph);
    return glyph;
  }

 private:
  static constexpr qsizetype kMaxSizes = 1024;
  // Qt chooses a font's face whatever its size, among faces with outlines:
  // it is asked once, at this size, for all of them.
  static constexpr int kProbePixels = 100;
  // A face's glyphs, and the characters it has none for, are let go
  // beyond these.
  static constexpr std::size_t kMaxPoints = 1 << 20;  // 16 MB
  static constexpr std::size_t kMaxGlyphs = 1 << 16;

  TKeptStore() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  }

  // What Qt's engine for FONT makes of its face: the scales and the
  // synthetic bold and slant, as it decides them.
  void Describe(const QFont& font, TKeptSize& size) {
    const int pixels = font.pixelSize();
    if (library_ == nullptr || pixels <= 0 || font.underline() || font.strikeOut() ||
        font.overline()) {
      return;
    }
    size.Face = FaceOf(font);
    if (!size.Face) return;
    const FT_Face face = size.Face->Face;
    const int stretch = font.stretch() == 0 ? 100 : font.stretch();
    const FT_Long ysize = FT_Long(pixels) * 64;
    const FT_Long xsize = ysize * stretch / 100;
    size.XScale = FT_MulDiv(xsize, 1 << 10, face->units_per_EM);
    size.YScale = FT_MulDiv(ysize, 1 << 10, face->units_per_EM);
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const int weight = os2 != nullptr ? os2->usWeightClass : 700;
    size.Embolden = font.weight() >= QFont::Bold && !(face->style_flags & FT_STYLE_FLAG_BOLD) &&
                    !FT_IS_FIXED_WIDTH(face) && weight < 700 &&
                    (pixels < 64 || qEnvironmentVariableIsSet("QT_NO_SYNTHESIZED_BOLD_LIMIT")) &&
                    !qEnvironmentVariableIsSet("QT_NO_SYNTHESIZED_BOLD");
    size.Obliquen = font.style() != QFont::StyleNormal &&
                    !(face->style_flags & FT_STYLE_FLAG_ITALIC) &&
                    !qEnvironmentVariableIsSet("QT_NO_SYNTHESIZED_ITALIC");
  }

  // The face of FONT: the file fontconfig names for the family and style
  // Qt chose, opened at its own size; null where there is none with
  // outlines.
  std::shared_ptr<TKeptFace> FaceOf(const QFont& font) {
    QFont probe = font;
    probe.setPixelSize(kProbePixels);
    const QString key = probe.key();
    if (const auto found = fontFaces_.constFind(key); found != fontFaces_.constEnd()) {
      return *found;
    }
    const QRawFont raw = QRawFont::fromFont(probe);
    std::shared_ptr<TKeptFace> face;
    if (raw.isValid()) {
      const QString file = raw.familyName() + QChar(0) + raw.styleName();
      if (const auto opened = faces_.constFind(file); opened != faces_.constEnd()) {
        face = *opened;
      } else {
        face = Open(raw.familyName(), raw.styleName());
        faces_.insert(file, face);
      }
    }
    fontFaces_.insert(key, face);
    return face;
  }

  std::shared_ptr<TKeptFace> Open(const QString& family, const QString& style) {
    const QByteArray familyBytes = family.toUtf8();
    const QByteArray styleBytes = style.toUtf8();
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return nullptr;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyBytes.data()));
    if (!styleBytes.isEmpty()) {
      FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(styleBytes.data()));
    }
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcObjectSet* wanted = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FcFontSet* found = wanted != nullptr ? FcFontList(nullptr, pattern, wanted) : nullptr;
    std::shared_ptr<TKeptFace> face;
    if (found != nullptr && found->nfont > 0) {
      FcChar8* file = nullptr;
      int index = 0;
      if (FcPatternGetString(found->fonts[0], FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(found->fonts[0], FC_INDEX, 0, &index);
        face = OpenFile(reinterpret_cast<const char*>(file), index);
      }
    }
    if (found != nullptr) FcFontSetDestroy(found);
    if (wanted != nullptr) FcObjectSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return face;
  }

  std::shared_ptr<TKeptFace> OpenFile(const char* file, int index) {
    auto face = std::make_shared<TKeptFace>();
    if (FT_New_Face(library_, file, index, &face->Face) != 0) {
      face->Face = nullptr;
      return nullptr;
    }
    const FT_Face f = face->Face;
    if (!FT_IS_SCALABLE(f) || FT_HAS_COLOR(f) || f->units_per_EM == 0 ||
        FT_Set_Char_Size(f, FT_F26Dot6(f->units_per_EM) << 6, FT_F26Dot6(f->units_per_EM) << 6, 0,
                         0) != 0) {
      return nullptr;
    }
    return face;
  }

  // The glyph of CODE as Qt's engine loads it for a path: at the face's
  // own size, no bitmaps, hinted as FreeType hints by default.
  static std::shared_ptr<TKeptGlyph> Load(FT_Face face, char32_t code, bool embolden,
                                          bool obliquen) {
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) != 0) return nullptr;
    const FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return nullptr;
    if (embolden) FT_GlyphSlot_Embolden(slot);
    if (obliquen) FT_GlyphSlot_Oblique(slot);
    const FT_Outline& o = slot->outline;
    auto glyph = std::make_shared<TKeptGlyph>();
    glyph->Points.assign(o.points, o.points + o.n_points);
    glyph->Tags.assign(o.tags, o.tags + o.n_points);
    glyph->Ends.reserve(std::size_t(o.n_contours));
    int last = -1;
    for (int c = 0; c < o.n_contours; ++c) {
      const int end = o.contours[c];
      if (end <= last || end >= o.n_points) return nullptr;
      glyph->Ends.push_back(end);
      last = end;
    }
    return glyph;
  }

  std::mutex mutex_;
  FT_Library library_ = nullptr;
  QHash<QString, std::shared_ptr<TKeptFace>> faces_;      // by family and style
  QHash<QString, std::shared_ptr<TKeptFace>> fontFaces_;  // by font, at the probe size
  QHash<QString, std::shared_ptr<const TKeptSize>> sizes_;
};

// The size of FONT, remembered for the thread's next record: a thread makes
// the records of one font after another.
std::shared_ptr<const TKeptSize> SizeOf(const QFont& font) {
  thread_local QFont last;
  thread_local std::shared_ptr<const TKeptSize> lastSize;
  if (!lastSize || !(font == last)) {
    lastSize = TKeptStore::Instance().SizeOf(font);
    last = font;
  }
  return lastSize;
}

}  // namespace

// The glyph scaled and put into the sink at its place as Qt puts a glyph's
// outline into a path: its points scaled in FreeType's fixed point, the
// conic curves made cubic, a contour starting off the curve started where
// Qt starts it.
void TKeptOutline::Trace(TOutlineSink& sink) const {
  constexpr qreal factor = 1 / 64.;
  const TKeptGlyph& glyph = *glyph_;
  const QPointF cp = at_;
  thread_local std::vector<QPointF> points;
  points.resize(glyph.Points.size());
  for (std::size_t k = 0; k < points.size(); ++k) {
    const FT_Vector& p = glyph.Points[k];
    points[k] = QPointF(FT_MulFix(p.x, xScale_) * factor, -FT_MulFix(p.y, yScale_) * factor);
  }
  const std::vector<char>& tags = glyph.Tags;
  int i = 0;
  for (const int last : glyph.Ends) {
    QPointF start = points[std::size_t(i)];
    if (!(tags[std::size_t(i)] & 1)) {
      if (!(tags[std::size_t(last)] & 1)) {
        start = (points[std::size_t(last)] + start) / 2.0;
      } else {
        start = points[std::size_t(last)];
      }
      --i;  // the first point is a control point of the first curve
    }
    start += cp;
    sink.MoveTo(start);
    QPointF c[4];
    c[0] = start;
    int n = 1;
    while (i < last) {
      ++i;
      c[n] = cp + points[std::size_t(i)];
      ++n;
      switch (tags[std::size_t(i)] & 3) {
        case 2:  // cubic
          if (n < 4) continue;
          c[3] = (c[3] + c[2]) / 2;
          --i;
          break;
        case 0:  // conic
          if (n < 3) continue;
          c[3] = (c[1] + c[2]) / 2;
          c[2] = (2 * c[1] + c[3]) / 3;
          c[1] = (2 * c[1] + c[0]) / 3;
          --i;
          break;
        default:  // on the curve
          if (n == 2) {
            sink.LineTo(c[1]);
            c[0] = c[1];
            n = 1;
            continue;
          }
          if (n == 3) {
            c[3] = c[2];
            c[2] = (2 * c[1] + c[3]) / 3;
            c[1] = (2 * c[1] + c[0]) / 3;
          }
          break;
      }
      sink.CubicTo(c[1], c[2], c[3]);
      c[0] = c[3];
      n = 1;
    }
    if (n == 1) {
      // A path closes its subpath with a line back to the start.
      if (c[0] != start) sink.LineTo(start);
    } else {
      c[3] = start;
      if (n == 2) {
        c[2] = (2 * c[1] + c[3]) / 3;
        c[1] = (2 * c[1] + c[0]) / 3;
      }
      sink.CubicTo(c[1], c[2], c[3]);
    }
    ++i;
  }
}

namespace {

// Qt's text item places a glyph at its whole 1/64 pixel, cut toward zero.
QPointF FixedPoint(QPointF at) { return QPointF(int(at.x() * 64.) / 64., int(at.y() * 64.) / 64.); }

bool SamePath(const QPainterPath& a, const QPainterPath& b) {
  if (a.elementCount() != b.elementCount() || a.fillRule() != b.fillRule()) return false;
  for (int k = 0; k < a.elementCount(); ++k) {
    const QPainterPath::Element ea = a.elementAt(k);
    const QPainterPath::Element eb = b.elementAt(k);
    if (ea.type != eb.type || ea.x != eb.x || ea.y != eb.y) return false;
  }
  return true;
}

}  // namespace

std::optional<TKeptOutline> FindKeptOutline(QPointF at, const QFont& font, const QString& text) {
  const int64_t single = SingleCode(text);
  if (!keepOutlines.load(std::memory_order_relaxed) || single < 0) return std::nullopt;
  const auto code = static_cast<char32_t>(single);
  const std::shared_ptr<const TKeptSize> size = SizeOf(font);
  if (!size->Face) return std::nullopt;
  std::shared_ptr<const TKeptGlyph> glyph =
      TKeptStore::Instance().GlyphOf(*size->Face, code, size->Embolden, size->Obliquen);
  if (!glyph) return std::nullopt;
  const int trust = glyph->Trust.load(std::memory_order_relaxed);
  if (trust == kDiffers) return std::nullopt;
  const TKeptGlyph& kept = *glyph;
  TKeptOutline outline(std::move(glyph), size->XScale, size->YScale, FixedPoint(at));
  if (trust == kUnknown) {
    checkedCount.fetch_add(1, std::memory_order_relaxed);
    QPainterPath qt;
    qt.setFillRule(Qt::WindingFill);
    qt.addText(at, font, text);
    const bool same = SamePath(TracedPath(outline, Qt::WindingFill), qt);
    if (!same) failedCount.fetch_add(1, std::memory_order_relaxed);
    kept.Trust.store(same ? kSame : kDiffers, std::memory_order_relaxed);
    if (!same) return std::nullopt;
  }
  foundCount.fetch_add(1, std::memory_order_relaxed);
  return outline;
}

bool UseKeptOutlines(bool on) { return keepOutlines.exchange(on); }

TKeptOutlineCounts KeptOutlineCounts() {
  return TKeptOutlineCounts{foundCount.load(), checkedCount.load(), failedCount.load()};
}

}  // namespace mvk
