#pragma once
// A vector of plain values that grows without clearing what it adds: for
// tables every element of which is written before it is read. Clearing
// them first made the caller's thread write, and fault in, memory that the
// threads then fill again.

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

template <class T> struct TUninitialisedAllocator : std::allocator<T> {
  static_assert(std::is_trivially_default_constructible_v<T> &&
                std::is_trivially_destructible_v<T>);
  using value_type = T;
  TUninitialisedAllocator() noexcept = default;
  template <class U> TUninitialisedAllocator(const TUninitialisedAllocator<U>&) noexcept {}
  template <class U> struct rebind { using other = TUninitialisedAllocator<U>; };
  // Value-initialisation (resize, the count constructor) leaves the value
  // as it is; every other construction is the usual one.
  template <class U> void construct(U* Place) noexcept { ::new (static_cast<void*>(Place)) U; }
  template <class U, class... TArgs> void construct(U* Place, TArgs&&... Args) {
    ::new (static_cast<void*>(Place)) U(std::forward<TArgs>(Args)...);
  }
};

template <class T> using TUninitialisedVector = std::vector<T, TUninitialisedAllocator<T>>;
