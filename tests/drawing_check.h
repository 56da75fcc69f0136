#pragma once
// Whole-drawing checks for the editing suites: the drawing as comparable bytes, and the
// structural rules every edit must keep.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cad/MyCAD.h"
#include "tests/record_bytes.h"

// Everything that tells two drawings apart: the layers, each shape's class, name, record,
// label and list links, and the id counters.
inline std::string DrawingBytes(TMyCAD& C) {
  std::string Out = "next " + std::to_string(C.NextShapeId()) + " layer " + std::to_string(C.NextLayerId()) + " current " +
                    std::to_string(C.CurLayer()) + "\n";
  for (const LayerRec& L : C.Layers())
    Out += "layer " + std::to_string(L.LayerId) + " " + L.LayerName + (L.Visible ? " shown\n" : " hidden\n");
  const auto List = [](const TMyShapeNo& L) {
    std::string S;
    for (int I : L) S += " " + std::to_string(I);
    return S;
  };
  for (int I = 0; I < C.ShapeCount(); ++I) {
    TMyShape& S = *C.ShapeByIndex(I);
    int StartShape, StartLink, EndShape, EndLink;
    S.GetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
    Out += S.ClassName() + " " + S.Name() + " index " + std::to_string(S.Index()) + " parent " +
           std::to_string(S.ParentIndex()) + " children" + List(S.Children()) + " lines" + List(S.LinkedLines()) +
           " ends " + std::to_string(StartShape) + "," + std::to_string(StartLink) + "," + std::to_string(EndShape) +
           "," + std::to_string(EndLink) + " record ";
    const std::vector<uint8_t> Record = Save(S);
    Out.append(Record.begin(), Record.end());
    Out += " label " + std::to_string(int(S.LabelHAlign())) + "," + std::to_string(int(S.LabelVAlign())) + "," +
           std::to_string(S.LabelPosition()) + " " + S.Label() + "\n";
  }
  return Out;
}

// Every list position in range and both sides of every link agree; the selection holds live
// top-level shapes once each. The first broken rule, or "" when all hold.
inline std::string BrokenRule(TMyCAD& C) {
  const int N = C.ShapeCount();
  const auto Has = [](const TMyShapeNo& L, int I) { return std::find(L.begin(), L.end(), I) != L.end(); };
  for (int I = 0; I < N; ++I) {
    const TMyShape& S = *C.ShapeByIndex(I);
    const std::string Who = S.Name() + " at " + std::to_string(I) + ": ";
    if (S.Index() != I) return Who + "index " + std::to_string(S.Index());
    if (S.ParentIndex() >= N || S.ParentIndex() < -1) return Who + "parent out of range";
    if (S.HasParent() && !Has(C.ShapeByIndex(S.ParentIndex())->Children(), I)) return Who + "parent does not list it";
    for (int M : S.Children())
      if (M < 0 || M >= N || C.ShapeByIndex(M)->ParentIndex() != I) return Who + "member " + std::to_string(M);
    for (int L : S.LinkedLines()) {
      const TMyShape* Line = C.ShapeByIndex(L);
      int StartShape, StartLink, EndShape, EndLink;
      if (Line) Line->GetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
      if (!Line || !Line->IsConnector() || (StartShape != I && EndShape != I))
        return Who + "linked line " + std::to_string(L);
    }
    int StartShape, StartLink, EndShape, EndLink;
    S.GetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
    for (int E : {StartShape, EndShape})
      if (E >= N || E < -1 || (E >= 0 && !Has(C.ShapeByIndex(E)->LinkedLines(), I))) return Who + "end " + std::to_string(E);
  }
  for (int K = 0; K < C.SelectedCount(); ++K) {
    const TMyShape* S = C.Selected()[size_t(K)];
    const int I = S ? S->Index() : -1;
    if (I < 0 || I >= N || C.ShapeByIndex(I) != S) return "selection holds a shape not in the list";
    if (S->HasParent()) return "selection holds member " + S->Name();
    if (C.IndexOfSelected(S) != K) return "selection holds " + S->Name() + " twice";
  }
  return "";
}

// The first line where two drawings differ, for the failure message.
inline std::string FirstDifference(const std::string& A, const std::string& B) {
  size_t I = 0;
  while (I < A.size() && I < B.size() && A[I] == B[I]) ++I;
  const size_t Line = A.rfind('\n', I) == std::string::npos ? 0 : A.rfind('\n', I) + 1;
  // Records are bytes: everything but plain text shows as hex.
  const auto WholeLine = [Line](const std::string& S) {
    std::string Shown;
    for (size_t K = Line; K < S.size() && S[K] != '\n'; ++K) {
      const unsigned char Ch = static_cast<unsigned char>(S[K]);
      char Hex[8];
      std::snprintf(Hex, sizeof Hex, "\\x%02x", Ch);
      Shown += (Ch >= 0x20 && Ch < 0x7f) ? std::string(1, char(Ch)) : std::string(Hex);
    }
    return Shown;
  };
  return "\n  expected " + WholeLine(A) + "\n  got      " + WholeLine(B);
}
