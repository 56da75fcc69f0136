#include "tests/test_main.h"

#ifdef MYCAD_HAVE_WIDGETS
#include <QApplication>
using TTestApplication = QApplication;
#else
#include <QGuiApplication>
using TTestApplication = QGuiApplication;
#endif

// Widget tests need the widgets flavour of the application object.
int main(int argc, char** argv) { return RunTestsInOwnFolders<TTestApplication>(argc, argv); }
