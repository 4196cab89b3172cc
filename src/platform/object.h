#pragma once
// Base of everything the scene owns, and the weak handle through which the rest of the game
// holds on to it. A Ref reads as empty once its target is gone, so a routine that outlives a
// chip, or a registry that outlives its board, sees "gone" instead of freed memory.

#include <cstdint>
#include <memory>

namespace cf {

class Object;

// Shared between an object and every Ref to it; the object clears it when it dies.
struct Lifeline {
    Object* target = nullptr;
};

class Object {
  public:
    Object() : life_(std::make_shared<Lifeline>(Lifeline{this})) {}
    virtual ~Object() { life_->target = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Lifeline>& lifeline() const { return life_; }

  private:
    std::shared_ptr<Lifeline> life_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), life_(p ? p->lifeline() : nullptr) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const { return life_ && life_->target ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

  private:
    T* ptr_ = nullptr;
    std::shared_ptr<Lifeline> life_;
};

template <class T>
Ref(T*) -> Ref<T>;

}  // namespace cf
