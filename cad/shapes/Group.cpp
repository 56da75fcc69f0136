/*
 * Not calling the rectangle's Paint is what keeps the box invisible.
 */
#include "cad/shapes/Group.h"

void TMyGroup::Paint(TCanvas& Canvas) { DrawInfo(Canvas); }
