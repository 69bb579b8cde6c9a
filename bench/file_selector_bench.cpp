// Timings of the file selector on a directory of 5,000 entries (10 directories and 4,990
// modules), made in a temporary folder: reading and sorting the list alone, and the whole
// opening of the window, which reads, sorts and draws it, then closes on its first pass.

#include "gfx/fonts.h"
#include "gfx/graphics_state.h"
#include "gfx/program_font.h"
#include "platform/dos/video_memory.h"
#include "platform/host/display.h"
#include "screens/file_list.h"
#include "screens/file_selector.h"
#include "widgets/buttons.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int Directories = 10;
constexpr int Modules = 4990;
constexpr uint8_t DirectoriesAndFiles = 0x30;

// The folder lives as long as the benchmark that made it.
class LargeDirectory {
public:
    LargeDirectory() {
        path = fs::temp_directory_path() / ("corv_selector_bench_" + std::to_string(getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
        char name[32];
        for (int i = 0; i < Directories; ++i) {
            std::snprintf(name, sizeof name, "folder %02d", i);
            fs::create_directory(path / name);
        }
        // Written in an order unlike the sorted one, as a directory holds them.
        for (int i = 0; i < Modules; ++i) {
            std::snprintf(name, sizeof name, "Module %04d.mod", (i * 7919) % Modules);
            std::ofstream(path / name);
        }
    }
    ~LargeDirectory() { fs::remove_all(path); }
    std::string Directory() const { return path.string() + "/"; }

private:
    fs::path path;
};

void ReadAndSortLargeDirectory(benchmark::State& state) {
    const LargeDirectory directory;
    std::vector<FileEntry> entries;
    for (auto _ : state) {
        ReadFileList(directory.Directory(), "*.mod", DirectoriesAndFiles, entries);
        SortFileList(entries);
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetItemsProcessed(state.iterations() * (Directories + Modules));
}
BENCHMARK(ReadAndSortLargeDirectory)->Unit(benchmark::kMillisecond);

void OpenSelectorOnLargeDirectory(benchmark::State& state) {
    const LargeDirectory directory;
    InitGraphics();
    SetGraphicsMode(PlanarMode);
    RegisterFont(ProgramFontSlot, ProgramFont.data());
    ResetButtons();
    InitButtons();
    // Asked to end, the selector closes on the first pass of its wait, after the first draw.
    SignalQuit();
    for (auto _ : state) {
        std::string specification = directory.Directory() + "*.mod";
        std::string chosen;
        benchmark::DoNotOptimize(
            RunFileSelector(60, 520, specification, DirectoriesAndFiles, chosen));
    }
    ClearQuitSignal();
    ResetButtons();
    state.SetItemsProcessed(state.iterations() * (Directories + Modules));
}
BENCHMARK(OpenSelectorOnLargeDirectory)->Unit(benchmark::kMillisecond);

} // namespace
