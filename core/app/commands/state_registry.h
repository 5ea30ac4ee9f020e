#pragma once
// The managed states shared by commands, created once at start-up and looked up by type.
// Registration happens before any command runs; afterwards the registry only hands out
// references, and each state guards its own contents with its own lock.
#include <cxxabi.h>

#include <cstdlib>
#include <expected>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace glimby::app {

class StateRegistry {
 public:
  // Registers a state. A second state of the same type, or no state at all, is refused:
  // start-up treats that as fatal.
  template <class T>
  std::expected<void, std::string> add(std::unique_ptr<T> state) {
    if (!state) return std::unexpected("Managed state " + type_name<T>() + " is empty.");
    std::lock_guard lock(mutex_);
    const std::type_index key(typeid(T));
    if (states_.contains(key)) return std::unexpected("Managed state " + type_name<T>() + " is already registered.");
    states_.emplace(key, Entry(state.release(), [](void* p) { delete static_cast<T*>(p); }));
    return {};
  }

  // The registered state of type T. Asking for a type that was never registered is a
  // programming error (the start-up order rules it out) and throws std::logic_error.
  template <class T>
  T& get() {
    std::lock_guard lock(mutex_);
    auto it = states_.find(std::type_index(typeid(T)));
    if (it == states_.end()) throw std::logic_error("Managed state " + type_name<T>() + " is not registered.");
    return *static_cast<T*>(it->second.get());
  }

  template <class T>
  bool has() const {
    std::lock_guard lock(mutex_);
    return states_.contains(std::type_index(typeid(T)));
  }

 private:
  using Entry = std::unique_ptr<void, void (*)(void*)>;

  template <class T>
  static std::string type_name() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
  }

  mutable std::mutex mutex_;
  std::map<std::type_index, Entry> states_;
};

}  // namespace glimby::app
