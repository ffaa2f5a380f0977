#pragma once
// Intrusive reference counting: nodes, actions, textures and the like derive from Ref and are held
// through Ptr. A parent holds its children; running actions, timers and listeners hold their
// targets.

#include <cassert>
#include <cstdint>
#include <utility>

namespace engine {

class Ref {
  public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++count_; }
    void release() {
        assert(count_ > 0);
        if (--count_ == 0) delete this;
    }
    std::uint32_t referenceCount() const { return count_; }

  protected:
    virtual ~Ref() = default;

  private:
    std::uint32_t count_ = 0;  // owners; the object deletes itself when the last one lets go
};

template <class T>
class Ptr {
  public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    explicit Ptr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    Ptr(const Ptr& o) : Ptr(o.p_) {}
    Ptr(Ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    Ptr(const Ptr<U>& o) : Ptr(static_cast<T*>(o.get())) {}
    template <class U>
    Ptr(Ptr<U>&& o) noexcept : p_(static_cast<T*>(o.detach())) {}
    ~Ptr() {
        if (p_) p_->release();
    }
    Ptr& operator=(Ptr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // Gives up ownership without releasing: for moves between pointer types.
    T* detach() { return std::exchange(p_, nullptr); }

    friend bool operator==(const Ptr& a, const Ptr& b) { return a.p_ == b.p_; }
    friend bool operator==(const Ptr& a, std::nullptr_t) { return a.p_ == nullptr; }

  private:
    T* p_ = nullptr;
};

template <class T, class... A>
Ptr<T> make(A&&... args) {
    return Ptr<T>(new T(std::forward<A>(args)...));
}

// Wraps an object that already lives in some owner's Ptr (for example `this`).
template <class T>
Ptr<T> share(T* p) {
    return Ptr<T>(p);
}

}  // namespace engine
