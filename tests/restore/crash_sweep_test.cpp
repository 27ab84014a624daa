// The power cut after every call of a run, in turn: the catalog path must hold
// what was there before the run (nothing, or the residue of an interrupted
// write) or the whole image on the disk that is left, and the next run on that
// disk must leave the whole catalog there and nothing else in Registration.

#include <string>
#include <vector>

#include "simulated_run.h"

namespace {

constexpr char WorkFile[] = "C:\\WINNT\\Registration\\R0000000000cd.new";

enum class Start { FileMissing, StaleWorkFile, WorkFileHeldElsewhere, Residue };

struct Scenario {
  const char* name;
  Start start;
  std::string residue{};  // at the catalog path before the run, for Start::Residue
};
void PrintTo(const Scenario& scenario, std::ostream* out) {
  *out << scenario.name;
}

class CrashSweepTest : public SimulatedRun, public ::testing::WithParamInterface<Scenario> {
 protected:
  void Prepare() {
    sim::Reset(root);
    std::filesystem::remove(CatalogPath());
    std::filesystem::remove(WorkPath());
    if (GetParam().start == Start::StaleWorkFile) WriteHostFile(WorkPath(), std::string(8192, 'w'));
    if (GetParam().start == Start::WorkFileHeldElsewhere) {
      WriteHostFile(WorkPath(), "another copy's");
      sim::HoldOpenElsewhere(WorkFile);
    }
    if (GetParam().start == Start::Residue) WriteHostFile(CatalogPath(), GetParam().residue);
  }

  // Runs the program until the power is cut after the given number of its
  // calls, or to its end; then the disk keeps what a real one would. Returns
  // the number of calls made.
  int RunUntilPowerCut(int calls) {
    sim::CutPowerAfterCall(calls);
    try {
      Run();
    } catch (const sim::PowerCut&) {
    }
    const int made = static_cast<int>(sim::Calls().size());
    sim::LosePower();
    return made;
  }
};

TEST_P(CrashSweepTest, EveryCrashPointLeavesNothingOrTheWholeCatalog) {
  Prepare();
  Run();
  const std::vector<sim::Call> run_calls = sim::Calls();
  const int call_count = static_cast<int>(run_calls.size());
  ASSERT_GT(call_count, 0);

  int crash_points = 0;
  for (int cut = 0; cut <= call_count; ++cut) {
    SCOPED_TRACE(
        cut == 0 ? std::string("power cut before the first call")
                 : "power cut after call " + std::to_string(cut) + ", " +
                       std::string(sim::CallName(run_calls[static_cast<std::size_t>(cut - 1)])));
    Prepare();
    const int made = RunUntilPowerCut(cut);
    ASSERT_EQ(made, cut) << "the run did not reach the crash point";
    ++crash_points;

    if (GetParam().start == Start::Residue) {
      const std::string left = AsText(ReadHostFile(CatalogPath()));
      EXPECT_TRUE(left == GetParam().residue || left == ImagePrefix(DefaultCatalogImageSize))
          << "the catalog path holds neither the residue nor the whole image: " << left.size()
          << " bytes";
    } else if (std::filesystem::exists(CatalogPath())) {
      EXPECT_EQ(ReadHostFile(CatalogPath()), DefaultImage()) << "the catalog path holds a part";
    }

    // The machine starts again; the next run repairs what the crash left.
    sim::Reset(root);
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(sim::MessageBoxes().empty());
    EXPECT_EQ(ReadHostFile(CatalogPath()), DefaultImage());
    EXPECT_FALSE(std::filesystem::exists(WorkPath())) << "a work file was left";
    EXPECT_EQ(RegistrationListing(), std::vector<std::string>{"R0000000000cd.clb"});
  }
  EXPECT_EQ(crash_points, call_count + 1);
  RecordProperty("crash_points", crash_points);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, CrashSweepTest,
    ::testing::Values(
        Scenario{.name = "file_missing", .start = Start::FileMissing},
        Scenario{.name = "stale_work_file", .start = Start::StaleWorkFile},
        Scenario{.name = "work_file_held_by_another_copy", .start = Start::WorkFileHeldElsewhere},
        Scenario{.name = "empty_residue", .start = Start::Residue, .residue = ""},
        Scenario{
            .name = "residue_of_8192_bytes", .start = Start::Residue, .residue = ImagePrefix(8192)},
        Scenario{.name = "residue_padded_with_zeros",
                 .start = Start::Residue,
                 .residue = ImagePrefix(4096, 15300)},
        Scenario{.name = "residue_all_but_the_last_byte",
                 .start = Start::Residue,
                 .residue = ImagePrefix(15299)}),
    CaseName());

}  // namespace
