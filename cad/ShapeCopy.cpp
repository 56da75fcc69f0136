// Field-by-field copies of the library's own shape classes.

#include "cad/ShapeCopy.h"

#include <algorithm>
#include <iterator>
#include <typeinfo>

#include "cad/Line.h"
#include "cad/shapes/ElliArc.h"
#include "cad/shapes/FlowShape.h"
#include "cad/shapes/Group.h"
#include "cad/shapes/Image.h"
#include "cad/shapes/LinkLine.h"
#include "cad/shapes/LinkPoint.h"
#include "cad/shapes/PolyBezier.h"
#include "cad/shapes/PolyLine.h"
#include "cad/shapes/Rectangle.h"
#include "cad/shapes/RuleLine.h"
#include "cad/shapes/Text.h"

namespace {

// The classes whose records hold nothing beyond what Assign and the few fields below carry.
// A scan of sixteen: hashing a type takes longer, once per shape of an undo mirror.
bool KnownClass(const TMyShape& Shape) {
  static const std::type_info* const Known[] = {
      &typeid(TMyRectangle), &typeid(TMyEllipse),  &typeid(TMyPolyBezier),   &typeid(TMyElliArc),
      &typeid(TMyLine),      &typeid(TMyPolyLine), &typeid(TMyPolygon),      &typeid(TMyRuleLine),
      &typeid(TMyText),      &typeid(TMyImage),    &typeid(TMyGroup),        &typeid(TMyCombine),
      &typeid(TMyLinkPoint), &typeid(TMyLinkLine), &typeid(TMyLineLinkLine), &typeid(TMyFlowShape),
  };
  const std::type_info& Type = typeid(Shape);
  return std::any_of(std::begin(Known), std::end(Known), [&](const std::type_info* K) { return *K == Type; });
}

}  // namespace

bool CopyKnownShape(TMyShape& Target, const TMyShape& Source) {
  if (typeid(Target) != typeid(Source) || !KnownClass(Source)) return false;
  // A record carries the font's resolution, and Assign converts a font of another resolution
  // rather than taking it as it is.
  if (const int PixelsPerInch = Source.Font().PixelsPerInch(); PixelsPerInch != Target.Font().PixelsPerInch())
    Target.Font().SetPixelsPerInch(PixelsPerInch);
  Target.Assign(Source);
  // What records hold and Assign does not.
  Target.SetVisible(Source.Visible());
  Target.SetLogHeight(Source.LogHeight());
  Target.SetLogUse(Source.LogUse());
  Target.SetLogWidth(Source.LogWidth());
  if (const auto* Point = dynamic_cast<const TMyLinkPoint*>(&Source))
    static_cast<TMyLinkPoint&>(Target).SetSize(Point->Size());
  if (const auto* Rule = dynamic_cast<const TMyRuleLine*>(&Source)) {
    auto& To = static_cast<TMyRuleLine&>(Target);
    To.SetShowUserInfo(Rule->ShowUserInfo());
    To.SetTickStyle(Rule->TickStyle());
    To.SetUserInfo(Rule->UserInfo());
  }
  return true;
}
