#pragma once
// The label of a shape on a canvas: laid out inside the (turned) box of a closed shape,
// word-wrapped to its width, or at a point along the route of a line or connector over an
// opaque patch of the background. The paint, the extents of the shape index, the hit test
// and the in-place editor all use the same layout.

#include <algorithm>
#include <string>
#include <vector>

#include "cad/Shape.h"

// Groups and connection points show no label; every other shape does.
bool TakesLabel(const TMyShape& S);
// Lines, rule lines, polylines and connectors place their label along their route.
bool LabelOnRoute(const TMyShape& S);

struct TLabelLayout {
  // The lines as drawn, and the device position each starts at (top-left, turned with the
  // shape, rounded as the text is drawn).
  std::vector<std::string> Lines;
  std::vector<TPoint> At;
  // The text's turn in radians (clockwise, like the shape's Angle).
  float Angle = 0;
  // The corners of the label's box in device coordinates: the shape's turned box inset by
  // the padding, or on a route the opaque patch. Extent covers these and every line.
  TMyPoint Box[4];
  TRect Extent;
  // Only on a route: the opaque patch under the text.
  TRect Patch;
};

// Lays out S's label on Canvas at the control's zoom; false when there is nothing to show.
bool LayOutLabel(const TMyShape& S, TCanvas& Canvas, TLabelLayout& Layout);
// The same, measured on a canvas of its own (for extents and hit tests outside a paint).
bool LayOutLabel(const TMyShape& S, TLabelLayout& Layout);

// Draws the label of S on Canvas; nothing when it has none.
void DrawShapeLabel(const TMyShape& S, TCanvas& Canvas);

// Adds the device corners of what the label paints, for the shape's extent.
void AddLabelScreenPoints(const TMyShape& S, std::vector<TMyPoint>& Points);

// The device point at Fraction of S's route by length, and the fraction (0 .. 1) of the
// route's point nearest device point P.
TMyPoint RoutePointAt(const TMyShape& S, double Fraction);
double RouteFractionNear(const TMyShape& S, const TMyPoint& P);

// Whether device point Pt lies on the opaque patch of a route label.
bool RouteLabelHit(const TMyShape& S, const TPoint& Pt);

// Where an editor for S's label goes, in device coordinates: the padded box of a closed
// shape (its bounds when turned), or on a route a box about the label's place there.
TRect LabelEditBox(const TMyShape& S);

// Logical units between a box's outline and its label.
inline constexpr double kLabelPadding = 4;

// Breaks one paragraph into lines no wider than Width as Measure gives widths: between
// words where it can, inside a word wider than Width only between UTF-8 characters.
template <typename TMeasure>
std::vector<std::string> WrapWords(const std::string& Text, int Width, TMeasure&& Measure);

// ---------------------------------------------------------------------------------------

namespace labeldetail {
inline bool IsContinuation(char C) { return (static_cast<unsigned char>(C) & 0xC0) == 0x80; }
}  // namespace labeldetail

template <typename TMeasure>
std::vector<std::string> WrapWords(const std::string& Text, int Width, TMeasure&& Measure) {
  if (Measure(Text) <= Width) return {Text};
  std::vector<std::string> Out;
  std::string Line;
  size_t I = 0;
  while (I <= Text.size()) {
    size_t J = Text.find(' ', I);
    if (J == std::string::npos) J = Text.size();
    std::string Word = Text.substr(I, J - I);
    I = J + 1;
    std::string Try = Line.empty() ? Word : Line + " " + Word;
    if (Measure(Try) <= Width) {
      Line = std::move(Try);
      continue;
    }
    if (!Line.empty()) Out.push_back(std::move(Line));
    Line.clear();
    // A word too wide on its own: the longest run of whole characters that fits, at least
    // one, found by halving. No glyph is narrower than a pixel, so a run that fits has at
    // most Width characters and no piece needs more measuring than that.
    size_t Start = 0;
    for (;;) {
      std::vector<size_t> Ends;
      for (size_t P = Start; P < Word.size() && Ends.size() <= size_t(std::max(Width, 1));) {
        size_t End = P + 1;
        while (End < Word.size() && labeldetail::IsContinuation(Word[End])) ++End;
        Ends.push_back(End);
        P = End;
      }
      if (Ends.empty()) break;
      size_t Lo = 0, Hi = Ends.size() - 1;
      while (Lo < Hi) {
        const size_t Mid = (Lo + Hi + 1) / 2;
        if (Measure(Word.substr(Start, Ends[Mid] - Start)) <= Width)
          Lo = Mid;
        else
          Hi = Mid - 1;
      }
      if (Ends[Lo] == Word.size()) break;
      Out.push_back(Word.substr(Start, Ends[Lo] - Start));
      Start = Ends[Lo];
    }
    Word.erase(0, Start);
    Line = std::move(Word);
  }
  Out.push_back(std::move(Line));
  return Out;
}
