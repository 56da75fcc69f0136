#pragma once
// Copying a shape's whole state field by field, without writing and reading its record.

#include "cad/Shape.h"

// Gives Target, of exactly Source's class, every field that Source's record and Assign
// carry, as a record written and read back and then Assign would, and the same strings whole.
// False, with Target untouched, for a class other than the library's own: a host's class may
// store fields its Assign leaves out, and only its record knows them.
bool CopyKnownShape(TMyShape& Target, const TMyShape& Source);
