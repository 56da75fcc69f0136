#pragma once
// Number texts shown to the user: fixed-point numbers as printf's "%*.*f" writes them (with a
// decimal point whatever the locale), and lengths and areas in the control's measurement unit.

#include <string>

#include "cad/CADTypes.h"

std::string FormatFixed(long double Value, int Width, int Decimals);

// Text := the length given in inches, expressed in Unit: "%9.2f" followed by the unit's
// suffix (" pixel(s)", " mm", " cm", " dm", " m", " in"). Text stays as it is for a value
// outside the enumeration.
void FormatLength(long double Inches, long double PixelsPerInch, TUnits Unit, std::string& Text);

// "Area=" and "%9.2f" of an area of SquarePixels screen pixels at Ratio, in Unit squared, with
// the suffix right after the number ("pixel(s)2", "mm2", "cm2", "dm2", "m2", "inch2").
std::string FormatArea(long double SquarePixels, long double Ratio, int PixelsPerInch, TUnits Unit);
