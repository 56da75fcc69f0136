// Checks a picture of MyCADEditor's window. It finds the page of the drawing (the widest
// run of white and grid-coloured pixels, top row first), then tests points given in control
// coordinates:
//   editor_check SHOT origin              prints the page's top-left corner in the picture
//   editor_check SHOT at X Y CHECK...     the checks with the page's corner taken to be at
//                                         (X, Y), for a page scrolled partly out of sight
//   editor_check SHOT CHECK...            each CHECK is one of
//     dark X Y          a dark pixel at (X, Y) or next to it (outlines may be a pixel off)
//     light X Y         no dark pixel at (X, Y) or next to it
//     darkin L T R B    some dark pixel inside the box, edges included
//     thin X Y          a line one pixel wide through (X, Y) upright: not white there, white
//                       on either side
//     finer L T R B     detail finer than a picture stretched from logical pixels to a screen
//                       of scale 1.5, which repeats every third column of the box: in each of
//                       the three column phases some pixel differs from its right neighbour

#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kMinPageRun = 400;

bool IsPage(QRgb C) {
  const int R = qRed(C), G = qGreen(C), B = qBlue(C);
  return (R == 255 && G == 255 && B == 255) || (R == 226 && G == 230 && B == 236);
}

bool IsDark(QRgb C) { return qRed(C) < 64 && qGreen(C) < 64 && qBlue(C) < 64; }

bool Finer(const QImage& Shot, int L, int T, int R, int B) {
  for (int Phase = 0; Phase < 3; ++Phase) {
    bool Differs = false;
    for (int Y = T; Y <= B && !Differs; ++Y)
      for (int X = L + Phase; X + 1 <= R && !Differs; X += 3)
        Differs = Shot.valid(X + 1, Y) && Shot.pixel(X, Y) != Shot.pixel(X + 1, Y);
    if (!Differs) return false;
  }
  return true;
}

bool IsWhite(const QImage& Shot, int X, int Y) { return Shot.valid(X, Y) && (Shot.pixel(X, Y) & 0xFFFFFF) == 0xFFFFFF; }

bool Thin(const QImage& Shot, int X, int Y) {
  return Shot.valid(X, Y) && !IsWhite(Shot, X, Y) && IsWhite(Shot, X - 1, Y) && IsWhite(Shot, X + 1, Y);
}

bool FindPage(const QImage& Shot, int& Left, int& Top) {
  for (int Y = 0; Y < Shot.height(); ++Y) {
    int Run = 0;
    for (int X = 0; X < Shot.width(); ++X) {
      Run = IsPage(Shot.pixel(X, Y)) ? Run + 1 : 0;
      if (Run == kMinPageRun) {
        Left = X - kMinPageRun + 1;
        Top = Y;
        return true;
      }
    }
  }
  return false;
}

bool DarkIn(const QImage& Shot, int L, int T, int R, int B) {
  for (int Y = T; Y <= B; ++Y)
    for (int X = L; X <= R; ++X)
      if (Shot.valid(X, Y) && IsDark(Shot.pixel(X, Y))) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: %s screenshot.png origin | {dark X Y | light X Y | darkin L T R B | thin X Y | finer L T R B}...\n",
                 argv[0]);
    return 2;
  }
  const QImage Shot(QString::fromLocal8Bit(argv[1]));
  if (Shot.isNull()) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  int OX = 0, OY = 0;
  int First = 2;
  if (argc > 4 && std::string(argv[2]) == "at") {
    OX = std::atoi(argv[3]);
    OY = std::atoi(argv[4]);
    First = 5;
  } else if (!FindPage(Shot, OX, OY)) {
    std::fprintf(stderr, "no page in %s\n", argv[1]);
    return 1;
  }
  if (std::string(argv[2]) == "origin") {
    std::printf("%d %d\n", OX, OY);
    return 0;
  }
  int Failures = 0;
  for (int I = First; I < argc;) {
    const std::string Check = argv[I];
    const int Count = Check == "darkin" || Check == "finer" ? 4 : 2;
    if ((Check != "dark" && Check != "light" && Check != "darkin" && Check != "thin" && Check != "finer") ||
        I + Count >= argc) {
      std::fprintf(stderr, "bad check at \"%s\"\n", argv[I]);
      return 2;
    }
    int V[4] = {};
    for (int K = 0; K < Count; ++K) V[K] = std::atoi(argv[I + 1 + K]);
    bool Ok;
    if (Check == "darkin")
      Ok = DarkIn(Shot, OX + V[0], OY + V[1], OX + V[2], OY + V[3]);
    else if (Check == "finer")
      Ok = Finer(Shot, OX + V[0], OY + V[1], OX + V[2], OY + V[3]);
    else if (Check == "thin")
      Ok = Thin(Shot, OX + V[0], OY + V[1]);
    else
      Ok = DarkIn(Shot, OX + V[0] - 1, OY + V[1] - 1, OX + V[0] + 1, OY + V[1] + 1) == (Check == "dark");
    if (!Ok) {
      ++Failures;
      std::fprintf(stderr, "%s", Check.c_str());
      for (int K = 0; K < Count; ++K) std::fprintf(stderr, " %d", V[K]);
      std::fprintf(stderr, ": fails (page at %d,%d)\n", OX, OY);
    }
    I += 1 + Count;
  }
  if (!Failures) std::printf("screenshot ok\n");
  return Failures ? 1 : 0;
}
