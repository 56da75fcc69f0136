#include "app/Screenshot.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>

namespace {

constexpr int kPollMs = 100;
constexpr int kSettleMs = 500;   // lets the first paints reach the screen
constexpr int kGiveUpMs = 30000;

void Grab(QWidget& Window, const QString& Path) {
  // Reading the window back from the screen shows what the display server shows.
  const QPixmap Shot = Window.screen()->grabWindow(Window.winId());
  if (Shot.isNull() || !Shot.save(Path)) {
    std::fprintf(stderr, "could not save a screenshot to %s\n", qPrintable(Path));
    QCoreApplication::exit(1);
    return;
  }
  std::printf("screenshot saved to %s\n", qPrintable(Path));
  std::fflush(stdout);
  QCoreApplication::exit(0);
}

}  // namespace

void SaveScreenshotWhenShown(QWidget& Window, const QString& Path) {
  auto* Poll = new QTimer(&Window);
  const QDeadlineTimer GiveUp(kGiveUpMs);
  QObject::connect(Poll, &QTimer::timeout, &Window, [&Window, Path, Poll, GiveUp] {
    const bool Shown = Window.windowHandle() && Window.windowHandle()->isExposed();
    if (!Shown && !GiveUp.hasExpired()) return;
    Poll->stop();
    if (!Shown) {
      std::fprintf(stderr, "the window was never shown\n");
      QCoreApplication::exit(1);
      return;
    }
    QTimer::singleShot(kSettleMs, &Window, [&Window, Path] { Grab(Window, Path); });
  });
  Poll->start(kPollMs);
}
