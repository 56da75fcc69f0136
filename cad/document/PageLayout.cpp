#include "cad/document/PageLayout.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <algorithm>

#include "cad/MyCAD.h"

// The sheet is as wide and high as the control's page, whatever PageOrientation says of a
// custom page; exact matching keeps a custom size from being rounded to a standard one.
QPageLayout DocumentPageLayout(const TMyCAD& CAD) {
  const double W = CAD.PageWidth(), H = CAD.PageHeight();
  const QPageSize Size(QSizeF(std::min(W, H), std::max(W, H)), QPageSize::Millimeter, QString(),
                       QPageSize::ExactMatch);
  return QPageLayout(Size, W > H ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}
