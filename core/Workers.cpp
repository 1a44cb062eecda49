#include "Workers.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>

unsigned DefaultPictureThreads() {
  return std::min(std::max(std::thread::hardware_concurrency(), 1u), 8u);
}

TWorkers::TWorkers() : TWorkers(DefaultPictureThreads() - 1) {}

TWorkers::TWorkers(unsigned HelperCount) : Planned(HelperCount) {
  if (HelperCount == 0)
    return;
  // Helpers is the starter's alone until the destructor has joined it.
  Helpers.reserve(HelperCount);
  const auto Start = [this] {
    for (unsigned K = 0; K < Planned; ++K) {
      try {
        Helpers.emplace_back([this, K] { HelperLoop(K + 1); });
      } catch (...) {
        // No thread (std::system_error) or no memory for one
        // (std::bad_alloc): fewer helpers, and the others do their share.
        // Nothing may leave the starter's function, which would end the
        // process.
        break;
      }
    }
  };
  try {
    Starter = std::thread(Start);
  } catch (const std::exception&) {
    Start();
  }
}

TWorkers::~TWorkers() {
  if (Starter.joinable())
    Starter.join();
  {
    const std::lock_guard Guard(Lock);
    Stopping = true;
  }
  Wake.notify_all();
  for (std::thread& Helper : Helpers)
    Helper.join();
}

void TWorkers::TakeJobs(unsigned Thread) {
  std::unique_lock Guard(Lock);
  const TCall Function = Call;
  void* const Data = Context;
  while (Next < Count) {
    const std::size_t K = Next++;
    Guard.unlock();
    try {
      Function(Data, K, Thread);
    } catch (...) {
      const std::lock_guard Again(Lock);
      if (!Failure || K < FailedJob) {
        Failure = std::current_exception();
        FailedJob = K;
      }
    }
    Guard.lock();
  }
}

namespace {

// Waits while Waiting() holds, for half a millisecond at most, without
// giving up the processor: a picture's passes follow one another within
// microseconds, and a thread put to sleep between them takes some 50 to
// 100 microseconds to wake on a virtual machine. (Past that, the caller
// sleeps as usual.)
template <class TWaiting> void SpinWhile(const TWaiting& Waiting) {
  const auto Until = std::chrono::steady_clock::now() + std::chrono::microseconds(500);
  while (Waiting() && std::chrono::steady_clock::now() < Until) {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
}

} // namespace

void TWorkers::HelperLoop(unsigned Thread) {
  unsigned long long Seen = 0;
  std::unique_lock Guard(Lock);
  for (;;) {
    if (!Stopping && Generation == Seen) {
      Guard.unlock();
      SpinWhile([&] { return Posted.load(std::memory_order_acquire) == Seen; });
      Guard.lock();
    }
    Wake.wait(Guard, [&] { return Stopping || Generation != Seen; });
    if (Stopping)
      return;
    Seen = Generation;
    ++Busy;
    Guard.unlock();
    TakeJobs(Thread);
    Guard.lock();
    if (--Busy == 0)
      Done.notify_all();
  }
}

void TWorkers::RunJobs(std::size_t Jobs, TCall Function, void* Data) {
  if (Planned == 0 || Jobs < 2) {
    for (std::size_t K = 0; K < Jobs; ++K)
      Function(Data, K, 0);
    return;
  }
  // One run at a time, whoever calls.
  const std::lock_guard OneRun(Running);
  {
    const std::lock_guard Guard(Lock);
    Call = Function;
    Context = Data;
    Count = Jobs;
    Next = 0;
    Failure = nullptr;
    ++Generation;
    Posted.store(Generation, std::memory_order_release);
  }
  Wake.notify_all();
  TakeJobs(0);
  std::exception_ptr Failed;
  {
    SpinWhile([&] { return Busy.load(std::memory_order_acquire) != 0; });
    // Helpers that woke late find no job left and leave at once.
    std::unique_lock Guard(Lock);
    Done.wait(Guard, [&] { return Busy == 0; });
    Count = 0;
    Failed = std::exchange(Failure, nullptr);
  }
  if (Failed)
    std::rethrow_exception(Failed);
}

namespace {

// Never destroyed: when the process ends its helpers end with it, where
// stopping and joining them took some 0.25 ms of every renderer process
// that drew a solid picture (and no later destructor can find them gone).
TWorkers*& Shared() {
  static TWorkers* Workers = new TWorkers;
  return Workers;
}

} // namespace

TWorkers& PictureWorkers() { return *Shared(); }

void SetPictureThreads(unsigned Threads) {
  auto Made = std::make_unique<TWorkers>(std::max(Threads, 1u) - 1);
  delete std::exchange(Shared(), Made.release());
}
