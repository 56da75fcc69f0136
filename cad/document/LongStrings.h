#pragma once
// A shape record carries only the first (length mod 256) bytes of each string. Every string
// of a shape that does not fit whole travels beside its record as an entry (kind, UInt32
// length, payload) and is put back once the record has been read. The shape's label, which
// the record has no field for, travels the same way, and so does a connector's mark that its
// route is the user's own (kept, not routed again).

#include <string>
#include <vector>

#include "cad/Shape.h"
#include "cad/document/DocumentFormat.h"
#include "cad/platform/Streams.h"

// The entries Shape needs; nothing at all when every string fits its record.
void WriteLongStrings(TStream& Stream, const TMyShape& Shape);
// Puts the entries back into Shape. An entry of a kind this reader does not know is skipped
// and reported in Warnings (its string stays cut as the record left it).
void ApplyLongStrings(TDocReader Reader, TMyShape& Shape, std::vector<std::string>& Warnings);
