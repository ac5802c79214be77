#pragma once
// The main of a benchmark that draws: fonts need a GUI application, and the
// benchmark never needs a display.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

inline int RunGuiBenchmarks(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
