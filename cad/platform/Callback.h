#pragma once
// TCallback<R(A...)>: a callable holder like std::function in half the room. Every shape
// carries a pen, a brush and a font with a change callback and a click event, so at a
// million shapes the 32 bytes of a std::function each are most of a shape's size. A callable
// that is trivially copyable and fits a pointer (a lambda capturing `this` or one reference)
// is kept in place; any other lives on the heap.

#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

template <class TSignature>
class TCallback;

template <class R, class... A>
class TCallback<R(A...)> {
 public:
  TCallback() noexcept = default;
  TCallback(std::nullptr_t) noexcept {}
  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, TCallback> && std::is_invocable_r_v<R, D&, A...>>>
  TCallback(F&& Fn) {
    if constexpr (kInPlace<D>) {
      ::new (static_cast<void*>(FStore)) D(std::forward<F>(Fn));
      FOps = &kInPlaceOps<D>;
    } else {
      D* Held = new D(std::forward<F>(Fn));
      std::memcpy(FStore, &Held, sizeof Held);
      FOps = &kHeapOps<D>;
    }
  }
  TCallback(const TCallback& Other) : FOps(Other.FOps) {
    if (FOps) FOps->Copy(FStore, Other.FStore);
  }
  TCallback(TCallback&& Other) noexcept : FOps(std::exchange(Other.FOps, nullptr)) {
    std::memcpy(FStore, Other.FStore, sizeof FStore);
  }
  TCallback& operator=(const TCallback& Other) {
    if (this != &Other) *this = TCallback(Other);
    return *this;
  }
  TCallback& operator=(TCallback&& Other) noexcept {
    if (this == &Other) return *this;
    Reset();
    FOps = std::exchange(Other.FOps, nullptr);
    std::memcpy(FStore, Other.FStore, sizeof FStore);
    return *this;
  }
  TCallback& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }
  ~TCallback() { Reset(); }

  explicit operator bool() const noexcept { return FOps != nullptr; }
  // Calling an empty callback is an error, as with std::function.
  R operator()(A... Args) const {
    if (!FOps) throw std::bad_function_call();
    return FOps->Invoke(FStore, std::forward<A>(Args)...);
  }

 private:
  struct TOps {
    R (*Invoke)(const unsigned char*, A&&...);
    void (*Copy)(unsigned char*, const unsigned char*);
    void (*Destroy)(unsigned char*);
  };
  template <class D>
  static constexpr bool kInPlace = sizeof(D) <= sizeof(void*) && alignof(D) <= alignof(void*) &&
                                   std::is_trivially_copyable_v<D>;
  template <class D>
  static D* HeapHeld(const unsigned char* Store) {
    D* Held;
    std::memcpy(&Held, Store, sizeof Held);
    return Held;
  }
  // The held callable may be a mutable lambda; a const call reaches it as std::function's does.
  template <class D>
  static constexpr TOps kInPlaceOps = {
      [](const unsigned char* S, A&&... Args) -> R {
        return (*std::launder(reinterpret_cast<D*>(const_cast<unsigned char*>(S))))(std::forward<A>(Args)...);
      },
      [](unsigned char* To, const unsigned char* From) { std::memcpy(To, From, sizeof(void*)); },
      [](unsigned char*) {}};
  template <class D>
  static constexpr TOps kHeapOps = {
      [](const unsigned char* S, A&&... Args) -> R { return (*HeapHeld<D>(S))(std::forward<A>(Args)...); },
      [](unsigned char* To, const unsigned char* From) {
        D* Copy = new D(*HeapHeld<D>(From));
        std::memcpy(To, &Copy, sizeof Copy);
      },
      [](unsigned char* S) { delete HeapHeld<D>(S); }};

  void Reset() noexcept {
    if (FOps) std::exchange(FOps, nullptr)->Destroy(FStore);
  }

  const TOps* FOps = nullptr;
  alignas(void*) unsigned char FStore[sizeof(void*)] = {};
};
