#pragma once
// Helper threads for the picture's passes that split into independent
// jobs: the caller and the helpers take jobs in turn until none is left.
// The helpers are started once and sleep between runs, so that turning a
// solid surface by hand does not start threads for every picture. (Each
// waits a little before it sleeps, as the next run often follows at once.)

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

class TWorkers {
public:
  // One helper for each processor beyond the first (up to fifteen); none
  // where the machine has one, or where a thread cannot be started.
  TWorkers();
  explicit TWorkers(unsigned Helpers);
  ~TWorkers();
  TWorkers(const TWorkers&) = delete;
  TWorkers& operator=(const TWorkers&) = delete;

  // The caller and the helpers asked for, whether or not all have started
  // yet (or could be started at all): a run's jobs go to those that have.
  unsigned Threads() const { return Planned + 1; }

  // Calls Job(K, Thread) once for each K in [0, Jobs) and returns when
  // all calls have returned; Thread (0 for the caller, below Threads())
  // names the thread making the call, for state of its own. Jobs must not
  // depend on each other's order. If any throw, the exception of the
  // lowest K that threw is rethrown, so that a run fails as the same jobs
  // run one after another would.
  template <class TJob> void Run(std::size_t Jobs, TJob&& Job) {
    RunJobs(
        Jobs,
        [](void* Data, std::size_t K, unsigned Thread) {
          (*static_cast<std::remove_reference_t<TJob>*>(Data))(K, Thread);
        },
        const_cast<void*>(static_cast<const void*>(&Job))); // a const job stays const in the call
  }

private:
  using TCall = void (*)(void*, std::size_t, unsigned);
  void RunJobs(std::size_t Jobs, TCall Function, void* Data);
  void HelperLoop(unsigned Thread);
  // Takes jobs of the current run until none is left.
  void TakeJobs(unsigned Thread);

  // Starting a thread takes some 0.1 ms on a virtual machine, so the
  // caller starts one, Starter, which starts the helpers while the caller
  // goes on (the renderer reads its file meanwhile).
  unsigned Planned = 0;
  std::thread Starter;
  std::vector<std::thread> Helpers;
  std::mutex Running, Lock;
  std::condition_variable Wake, Done;
  // The current run. The caller writes it while no helper takes part, and
  // publishes it through Posted; the jobs are claimed through Next, without
  // the lock (claimed under it, the helpers queued for the lock at every
  // run's start, and one that slept for it was slow to wake: the 32-patch
  // pictures took 2 to 4 % longer).
  TCall Call = nullptr;
  void* Context = nullptr;
  std::size_t Count = 0;
  std::atomic<std::size_t> Next = 0;
  // Odd while a run is open to helpers (twice its number, plus one); even
  // once its caller has closed it. A helper counts itself into Busy and
  // then checks that the run is still open, so that the caller, which
  // closes it and then waits for Busy to be 0, never writes the next run
  // while a helper reads this one.
  unsigned long long Generation = 0;
  std::atomic<unsigned long long> Posted = 0;
  std::atomic<unsigned> Busy = 0;
  // Helpers asleep on Wake, and whether the caller sleeps on Done: each
  // side is woken through the lock only when the other says it sleeps.
  std::atomic<unsigned> Sleeping = 0;
  std::atomic<bool> CallerWaits = false;
  bool Stopping = false;
  // The failure of the run's lowest failing job, under Lock.
  std::atomic<bool> AnyFailure = false;
  std::size_t FailedJob = 0;
  std::exception_ptr Failure;
};

// The helpers every picture shares, started by the first call.
TWorkers& PictureWorkers();
// The same once a call has started them, else none: for work that is
// worth sharing only among threads already running.
TWorkers* StartedPictureWorkers();
// One thread a processor, up to sixteen: what pictures use unless told.
// (On fifteen processors fifteen threads drew 10,000 patches in 0.80 s
// and 32 in 2.3 ms; eight took 1.15 s and 2.9 ms.)
unsigned DefaultPictureThreads();
// Makes pictures from now on use Threads threads in all (1: the caller
// alone), for comparing a picture made on one thread with one made on
// several, and measuring both. Not while a picture is being made.
void SetPictureThreads(unsigned Threads);
