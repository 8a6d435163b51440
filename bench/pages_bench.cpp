// The page model's speed: plain text through the model (counting, and with
// every cell kept), and the preview's first page of a 100 MB file: the time
// from starting the job until page 1 is laid out, with the page count still
// being made in the background. Goals: at least 200 MB/s through the model;
// the first page within 100 ms; memory the same for any size.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "core/preview.h"
#include "pages/explainer.h"
#include "pages/page_model.h"
#include "platform/file_system_posix.h"
#include "platform/port_opener_posix.h"
#include "screen/batch_console.h"
#include "screen/window_kit.h"

namespace {

using namespace tolvern;

// A job's stream of plain text: the set-up, lines of about 60 characters
// with CR LF, a form feed every 60 lines.
std::string plain_stream(std::size_t bytes) {
  static const char* const kLines[] = {
      "The quick brown fox jumps over the lazy dog near the river.",
      "Pack my box with five dozen liquor jugs, said the printer.",
      "Sphinx of black quartz, judge my vow; then print it twice.",
  };
  std::string stream =
      "\x1b*c0F\x1b"
      "E\x1b&l2a0o8c66p0h1X\x1b(s12H\x1b&k10H";
  stream.reserve(bytes + 128);
  for (int line = 0; stream.size() < bytes; ++line) {
    stream += kLines[line % 3];
    stream += line % 60 == 59 ? "\r\n\f" : "\r\n";
  }
  return stream;
}

struct Discard : pages::PageSink {
  int pages = 0;
  void page(pages::Page&&) override { ++pages; }
};

void model_throughput(benchmark::State& state, pages::ModelOptions options) {
  const std::string stream = plain_stream(64u << 20);
  const charsets::SetTables tables = charsets::SetTables::build();
  for (auto _ : state) {
    Discard sink;
    pages::PageModel model(sink, options, tables);
    for (std::size_t at = 0; at < stream.size(); at += 4096) {
      model.feed(std::string_view(stream).substr(at, 4096));
    }
    model.finish();
    benchmark::DoNotOptimize(sink.pages);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}

void BM_ModelCounting(benchmark::State& state) {
  model_throughput(state, {.keep_cells = false, .keep_checkpoints = true});
}
BENCHMARK(BM_ModelCounting)->Unit(benchmark::kMillisecond);

void BM_ModelWithCells(benchmark::State& state) {
  model_throughput(state, {.keep_cells = true, .keep_checkpoints = false});
}
BENCHMARK(BM_ModelWithCells)->Unit(benchmark::kMillisecond);

void BM_Explainer(benchmark::State& state) {
  const std::string stream = plain_stream(16u << 20);
  for (auto _ : state) {
    std::ofstream out("/dev/null");
    pages::Explainer explainer(out, pages::TextForm::Utf8);
    explainer.feed(stream);
    explainer.finish();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_Explainer)->Unit(benchmark::kMillisecond);

// A 100 MB text file, made once.
const std::filesystem::path& big_text() {
  static const std::filesystem::path path = [] {
    const auto file = std::filesystem::temp_directory_path() / "tolvern-pages-bench.txt";
    std::ofstream out(file, std::ios::binary);
    const std::string line = "The quick brown fox jumps over the lazy dog near the river.\n";
    for (std::size_t written = 0; written < (100u << 20); written += line.size()) out << line;
    return file;
  }();
  return path;
}

long peak_kilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

struct PreviewRun {
  WindowKit windows;
  BatchConsole console{std::cerr};
  SystemPortOpener ports;
  SystemFileSystem files;
  Run run{windows, console, ports, files, RunMode{.batch = true, .quiet = true}};
  PreviewRun() { run.settings.file_to_print = big_text().string(); }
};

void BM_PreviewFirstPageOf100MB(benchmark::State& state) {
  PreviewRun preview;
  for (auto _ : state) {
    // Timed by hand: stopping the job afterwards is not the first page's time.
    const auto start = std::chrono::steady_clock::now();
    pages::PreviewDocument document;
    PreviewJob job(document, preview.run);
    if (!document.wait_for_page(1, std::chrono::seconds(10))) state.SkipWithError("no first page");
    benchmark::DoNotOptimize(document.page(1));
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["peak_MB"] = static_cast<double>(peak_kilobytes()) / 1024;
}
BENCHMARK(BM_PreviewFirstPageOf100MB)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// The whole job through the model: when the page count is known.
void BM_PreviewPageCountOf100MB(benchmark::State& state) {
  PreviewRun preview;
  std::int64_t bytes = 0;
  for (auto _ : state) {
    pages::PreviewDocument document;
    PreviewJob job(document, preview.run);
    while (!document.progress().complete) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    bytes += static_cast<std::int64_t>(document.progress().bytes);
    benchmark::DoNotOptimize(document.progress().pages);
    // The last page laid out again from its checkpoint.
    benchmark::DoNotOptimize(document.page(document.progress().pages));
  }
  state.SetBytesProcessed(bytes);
  state.counters["peak_MB"] = static_cast<double>(peak_kilobytes()) / 1024;
}
BENCHMARK(BM_PreviewPageCountOf100MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
