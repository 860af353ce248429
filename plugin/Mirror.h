#pragma once
#include <atomic>

// A parameter mirror: one aligned word written by the parameter handler and read by the audio
// thread and the idle tick without a lock.
template <class T>
class Mirror
{
public:
  constexpr Mirror() : mValue(T{}) {}
  constexpr explicit Mirror(T initial) : mValue(initial) {}
  Mirror(const Mirror&) = delete;
  Mirror& operator=(const Mirror&) = delete;

  operator T() const { return mValue.load(std::memory_order_relaxed); }
  Mirror& operator=(T value)
  {
    mValue.store(value, std::memory_order_relaxed);
    return *this;
  }
  T Get() const { return mValue.load(std::memory_order_relaxed); }

private:
  std::atomic<T> mValue;
};

// A request flag handed from one thread to another: the producer raises it, the consumer
// clears it before it acts.
class RequestFlag
{
public:
  void Raise() { mFlag.store(true, std::memory_order_release); }
  bool IsRaised() const { return mFlag.load(std::memory_order_acquire); }
  // Clears the flag; true when it was raised.
  bool Take() { return mFlag.exchange(false, std::memory_order_acq_rel); }
  void Clear() { mFlag.store(false, std::memory_order_release); }

private:
  std::atomic<bool> mFlag{false};
};
