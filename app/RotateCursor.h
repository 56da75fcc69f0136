#pragma once
// The rotate cursor the host installs in screen cursor slot 1: a ring of two arcs, each
// ending in an arrowhead, hot spot in the middle.

#include "cad/platform/Graphics.h"

constexpr TCursor crRotate = 1;

TCursorImage RotateCursorImage();
