#include "Workers.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>

unsigned DefaultPictureThreads() {
  return std::min(std::max(std::thread::hardware_concurrency(), 1u), 16u);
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
  const TCall Function = Call;
  void* const Data = Context;
  const std::size_t Jobs = Count;
  for (std::size_t K; (K = Next.fetch_add(1, std::memory_order_relaxed)) < Jobs;) {
    try {
      Function(Data, K, Thread);
    } catch (...) {
      const std::lock_guard Guard(Lock);
      if (!Failure || K < FailedJob) {
        Failure = std::current_exception();
        FailedJob = K;
      }
      AnyFailure.store(true, std::memory_order_relaxed);
    }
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
  unsigned long long Seen = 0; // the last run this helper took part in
  // Whether Run, a value of Posted, is an open run this helper has not
  // taken part in.
  const auto Fresh = [&](unsigned long long Run) { return (Run & 1) != 0 && Run != Seen; };
  const auto Open = [&] { return Fresh(Posted.load()); };
  for (;;) {
    SpinWhile([&] { return !Open(); });
    if (!Open()) {
      std::unique_lock Guard(Lock);
      ++Sleeping;
      Wake.wait(Guard, [&] { return Stopping || Open(); });
      --Sleeping;
      if (Stopping)
        return;
    }
    ++Busy;
    if (const unsigned long long Run = Posted.load(); Fresh(Run)) {
      Seen = Run;
      TakeJobs(Thread);
    }
    if (--Busy == 0 && CallerWaits.load()) {
      const std::lock_guard Guard(Lock);
      Done.notify_all();
    }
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
  Call = Function;
  Context = Data;
  Count = Jobs;
  Next.store(0, std::memory_order_relaxed);
  const unsigned long long Run = 2 * ++Generation + 1;
  Posted.store(Run);
  if (Sleeping.load() != 0) {
    const std::lock_guard Guard(Lock);
    Wake.notify_all();
  }
  TakeJobs(0);
  // Closed: helpers that come late leave at once.
  Posted.store(Run + 1);
  SpinWhile([&] { return Busy.load() != 0; });
  if (Busy.load() != 0) {
    std::unique_lock Guard(Lock);
    CallerWaits.store(true);
    Done.wait(Guard, [&] { return Busy.load() == 0; });
    CallerWaits.store(false);
  }
  if (AnyFailure.load(std::memory_order_relaxed)) {
    std::exception_ptr Failed;
    {
      const std::lock_guard Guard(Lock);
      Failed = std::exchange(Failure, nullptr);
      AnyFailure.store(false, std::memory_order_relaxed);
    }
    std::rethrow_exception(Failed);
  }
}

namespace {

// Whether Shared has made the helpers.
std::atomic<bool> Started = false;

// Never destroyed: when the process ends its helpers end with it, where
// stopping and joining them took some 0.25 ms of every renderer process
// that drew a solid picture (and no later destructor can find them gone).
TWorkers*& Shared() {
  static TWorkers* Workers = [] {
    auto* const Made = new TWorkers;
    Started.store(true, std::memory_order_release);
    return Made;
  }();
  return Workers;
}

} // namespace

TWorkers& PictureWorkers() { return *Shared(); }

TWorkers* StartedPictureWorkers() {
  return Started.load(std::memory_order_acquire) ? Shared() : nullptr;
}

void SetPictureThreads(unsigned Threads) {
  auto Made = std::make_unique<TWorkers>(std::max(Threads, 1u) - 1);
  delete std::exchange(Shared(), Made.release());
}
