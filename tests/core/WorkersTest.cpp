// The helper threads: every job runs once whatever the number of threads;
// a failing run reports the failure of its lowest-numbered failing job, as
// the jobs run one after another would; and a solid picture comes out the
// same, bit for bit, on one thread and on several.

#include "Workers.h"
#include "Fit.h"
#include "NumberText.h"
#include "PatchFile.h"
#include "PictureRecording.h"
#include "StartPicture.h"
#include "SurfaceMesh.h"
#include "SurfacePicture.h"
#include "ViewFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

TEST(WorkersTest, EachJobRunsOnceOnAThreadOfThePool) {
  // The pool counts one thread more than its helpers, so with 0 helpers Threads() is 1 and 0 is
  // the one valid thread number.
  for (const unsigned Helpers : {0u, 1u, 3u}) {
    TWorkers Workers(Helpers);
    EXPECT_EQ(Workers.Threads(), Helpers + 1);
    // A count of 0 makes Runs empty, so a single stray call of the job would index past its end.
    for (const std::size_t Count : {0u, 1u, 2u, 1000u}) {
      std::vector<std::atomic<int>> Runs(Count);
      std::atomic<bool> BadThread = false;
      Workers.Run(Count, [&](std::size_t K, unsigned Thread) {
        // Jobs on different threads write at the same time, so the counters and the flag are
        // atomic; the checks wait until Run has returned.
        ++Runs[K];
        if (Thread >= Workers.Threads())
          BadThread = true;
      });
      for (std::size_t K = 0; K < Count; ++K)
        EXPECT_EQ(Runs[K], 1) << Helpers << " helpers, job " << K << " of " << Count;
      EXPECT_FALSE(BadThread);
    }
  }
}

TEST(WorkersTest, AFailedRunReportsItsFirstFailingJobAndCanBeFollowed) {
  for (const unsigned Helpers : {0u, 3u}) {
    TWorkers Workers(Helpers);
    // Which thread gets ahead varies from run to run, so one round could pass by luck.
    for (int Round = 0; Round < 20; ++Round) {
      try {
        Workers.Run(200, [](std::size_t K, unsigned) {
          // On four threads job 150 or 199 may throw before job 37 does; the run must still report
          // 37. The message carries the job number, so the catch below can tell which failure came
          // out.
          if (K == 37 || K == 150 || K == 199)
            throw std::runtime_error(std::to_string(K));
        });
        ADD_FAILURE() << "no failure reported";
      } catch (const std::runtime_error& Error) {
        EXPECT_STREQ(Error.what(), "37");
      }
      // The same pool is used again after the failure. The sum 0 + 1 + ... + 9 = 45 would be off
      // if a job were lost or the old failure came back.
      std::atomic<int> Sum = 0;
      Workers.Run(10, [&](std::size_t K, unsigned) { Sum += static_cast<int>(K); });
      EXPECT_EQ(Sum, 45);
    }
  }
}

TEST(WorkersTest, HelpersAsleepAreWokenForTheNextRun) {
  TWorkers Workers(2);
  for (int Round = 0; Round < 5; ++Round) {
    // Long enough for the helpers to stop waiting and sleep.
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    // Two jobs that can end only together, so only on two threads at once.
    std::atomic<int> Started = 0;
    std::atomic<bool> Alone = false;
    Workers.Run(2, [&](std::size_t, unsigned) {
      ++Started;
      const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (Started.load() < 2)
        if (std::chrono::steady_clock::now() > Until) {
          Alone = true;
          return;
        }
    });
    EXPECT_FALSE(Alone) << "no helper took the second job, round " << Round;
  }
}

class ThreadedPictureTest : public ViewFixture {
protected:
  void TearDown() override { SetPictureThreads(DefaultPictureThreads()); }
};

TEST_F(ThreadedPictureTest, OneThreadAndSeveralDrawTheSamePicture) {
  const TPatchSet Cup = ReadPatchFile(QUILLMESH_SOURCE_DIR "/examples/cup.bpt");
  // The second view has cells kept as finer grids, which the threads
  // split between them too.
  for (const auto& [Alfa, Beta] : {std::pair{35.0, 50.0}, std::pair{300.0, 70.0}}) {
    const TFittedWindow Window = FitWindow(Cup, Alfa, Beta);
    const TStartInputs Inputs{TextToReal(Window.X1), TextToReal(Window.X2),
                              TextToReal(Window.Y1), Alfa, Beta};
    for (const TPictureStyle Style : {TPictureStyle::Hidden, TPictureStyle::Shaded}) {
      std::vector<std::uint8_t> Raster[2];
      std::vector<TRecordedLine> Lines[2];
      for (int Run = 0; Run < 2; ++Run) {
        SetPictureThreads(Run == 0 ? 1 : 4);
        TPictureRecording Recording;
        View.Sink = &Recording;
        StartPicture(View, Inputs, Cup, {Style, true});
        // Recording ends with this pass of the loop, so the view must not keep its address.
        View.Sink = nullptr;
        // The next run draws into the same bitmap, so the bytes are copied out first.
        Raster[Run].assign(View.Bitmap.ScanLine(0),
                           View.Bitmap.ScanLine(0) + View.Bitmap.SizeInBytes());
        Lines[Run] = Recording.Lines;
      }
      // Two nearly empty pictures would also be equal; this floor rules them out.
      EXPECT_GT(Lines[0].size(), 1000u);
      EXPECT_TRUE(Raster[0] == Raster[1]) << static_cast<int>(Style) << " " << Alfa;
      ASSERT_EQ(Lines[0].size(), Lines[1].size());
      for (std::size_t K = 0; K < Lines[0].size(); ++K)
        EXPECT_TRUE(Lines[0][K].Points == Lines[1][K].Points) << "line " << K << " " << Alfa;
    }
    // Checks that the view chosen for its finer cells really has some. The mesh is built from the
    // view as the last drawing left it.
    if (Alfa == 300) {
      TSurfaceMesh Mesh;
      Mesh.Build(View, Cup);
      EXPECT_FALSE(Mesh.FinerCells().empty());
    }
  }
}

} // namespace
