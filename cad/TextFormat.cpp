/*
 * Turns measurements into padded text with a unit suffix. Lengths arrive in inches and areas in
 * square pixels; both are converted to the requested unit and then pass through FormatFixed, which
 * does the rounding and padding. The functions keep no state between calls.
 */
#include "cad/TextFormat.h"

#include <charconv>
#include <cstdint>
#include <string_view>

std::string FormatFixed(long double Value, int Width, int Decimals) {
  char Buffer[128];
  const auto Result = std::to_chars(Buffer, Buffer + sizeof Buffer, Value, std::chars_format::fixed, Decimals);
  // Only values beyond any drawing's range overflow the buffer; show them like printf would.
  if (Result.ec != std::errc()) return Value < 0 ? "-inf" : "inf";
  const std::string_view Digits(Buffer, size_t(Result.ptr - Buffer));
  // Width is a minimum: "25.40" gets four spaces at width 9, while longer numbers are kept whole.
  const size_t Pad = Digits.size() < size_t(Width) ? size_t(Width) - Digits.size() : 0;
  return std::string(Pad, ' ').append(Digits);
}

void FormatLength(long double Inches, long double PixelsPerInch, TUnits Unit, std::string& Text) {
  const long double Mm = Inches * 25.4L;
  switch (Unit) {
    case TUnits::pixel: Text = FormatFixed(Inches * PixelsPerInch, 9, 2) + " pixel(s)"; break;
    case TUnits::mm: Text = FormatFixed(Mm, 9, 2) + " mm"; break;
    case TUnits::cm: Text = FormatFixed(Mm / 10, 9, 2) + " cm"; break;
    case TUnits::dm: Text = FormatFixed(Mm / 100, 9, 2) + " dm"; break;
    case TUnits::m: Text = FormatFixed(Mm / 1000, 9, 2) + " m"; break;
    case TUnits::inch: Text = FormatFixed(Inches, 9, 2) + " in"; break;
  }
}

std::string FormatArea(long double SquarePixels, long double Ratio, int PixelsPerInch, TUnits Unit) {
  const long double R2 = Ratio * Ratio;
  // Widened so that the square below is computed in 64 bits.
  const int64_t PPI = PixelsPerInch;
  const long double SquareInches = R2 / (long double)(PPI * PPI) * SquarePixels;
  const long double SquareMm = SquareInches * 25.4L * 25.4L;
  struct TArea {
    long double Value;
    const char* Suffix;
  };
  // This initial value serves pixels and also any unit outside the enumeration. For millimetres,
  // 9216 pixels at Ratio 1 and 96 per inch are one square inch, or 645.16 mm2.
  TArea Area{R2 * SquarePixels, "pixel(s)2"};
  switch (Unit) {
    case TUnits::pixel: break;
    case TUnits::mm: Area = {SquareMm, "mm2"}; break;
    case TUnits::cm: Area = {SquareMm / 100, "cm2"}; break;
    case TUnits::dm: Area = {SquareMm / 10000, "dm2"}; break;
    case TUnits::m: Area = {SquareMm / 1000000, "m2"}; break;
    case TUnits::inch: Area = {SquareInches, "inch2"}; break;
  }
  return "Area=" + FormatFixed(Area.Value, 9, 2) + Area.Suffix;
}
