// The work a sound fill is charged for, held against the instructions it really runs,
// counted by Valgrind (cachegrind without its cache simulation): the same count however
// loaded the machine. The probe plays each shape for a few fills and for none; what the
// fills add, per unit of work charged, must be alike for every shape, whether it is
// spent transforming blocks, working out floor 0's curve, building decoders or reading
// pages. A term of the measure left out leaves the shapes it counts far cheaper per
// instruction than the rest. What reading alone costs is held against the processor's
// time in the sound benchmark.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "harness/sound_work_shapes.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFills = 3;
// However many the fills, a run takes a few seconds of CPU under Valgrind; a hang meets
// this limit.
constexpr rlim_t kCpuSeconds = 30;

struct Counted {
    long long instructions = -1;
    long long units = -1;
};

// The probe run under Valgrind for so many fills of the file.
Counted Count(const fs::path& file, int fills, const fs::path& countFile)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        const rlimit cpu{kCpuSeconds, kCpuSeconds + 5};
        setrlimit(RLIMIT_CPU, &cpu);
        dup2(out[1], STDOUT_FILENO);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDERR_FILENO);
        const std::string countArgument = "--cachegrind-out-file=" + countFile.string();
        const std::string fillsArgument = std::to_string(fills);
        execlp("valgrind", "valgrind", "--tool=cachegrind", "--cache-sim=no", countArgument.c_str(), FILL_WORK_PROBE,
               file.c_str(), fillsArgument.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string printed;
    char chunk[256];
    for (ssize_t got; (got = read(out[0], chunk, sizeof chunk)) > 0;)
        printed.append(chunk, static_cast<size_t>(got));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    Counted counted;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "the probe under Valgrind ended with status " << status << " on " << file;
        return counted;
    }
    counted.units = std::atoll(printed.c_str());
    std::ifstream counts(countFile);
    for (std::string word; counts >> word;) {
        if (word == "summary:")
            counts >> counted.instructions;
    }
    return counted;
}

TEST(FillWorkTest, InstructionsPerUnitOfWorkAreAlikeForEveryShape)
{
    const fs::path folder = fs::path(::testing::TempDir()) / ("fill_work_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const char* build = std::getenv("SKYMENDER_BUILD_DIR");
    const fs::path music = fs::path(build ? build : "") / "assets" / "sounds" / "PSM_Ambient_v1.ogg";
    double cheapest = 1e30;
    double costliest = 0.0;
    std::string figures;
    for (const testsound::WorkShape& shape : testsound::WorkShapes(music.string())) {
        if (!shape.paced)
            continue;
        const fs::path file = folder / "shape.ogg";
        std::ofstream(file, std::ios::binary) << shape.make();
        const Counted opened = Count(file, 0, folder / "opened.count");
        const Counted filled = Count(file, kFills, folder / "filled.count");
        ASSERT_GT(filled.units, 0) << shape.name;
        ASSERT_GT(filled.instructions, opened.instructions) << shape.name;
        const double perUnit =
            static_cast<double>(filled.instructions - opened.instructions) / static_cast<double>(filled.units);
        cheapest = std::min(cheapest, perUnit);
        costliest = std::max(costliest, perUnit);
        figures += "\n  " + std::string(shape.name) + ": " + std::to_string(perUnit);
    }
    fs::remove_all(folder);
    EXPECT_LE(costliest, 3.0 * cheapest) << "instructions per unit of work:" << figures;
}

}  // namespace
