#pragma once
// The paper of the document: its page size and orientation, without margins, for the
// devices that export and print it.

class QPageLayout;
class TMyCAD;

QPageLayout DocumentPageLayout(const TMyCAD& CAD);
