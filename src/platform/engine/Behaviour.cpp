/*
 * Links a behaviour to its engine and object: changes of state and routines are passed to the
 * engine, and messages run the matching handlers under its guard.
 */
#include "platform/engine/Behaviour.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/engine/Engine.h"

namespace fd {

ObjectRef Behaviour::objectRef() const {
    return object_->ref();
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the engine is told, so IsActive already counts the new value during that call.
    enabled_ = enabled;
    engine_->UpdateActiveState(*this);
}

bool Behaviour::IsActive() const {
    return enabled_ && object_ != nullptr && object_->activeInHierarchy() && !object_->destroyed();
}

std::string Behaviour::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Only the class's own name: "fd::(anonymous namespace)::Thing" logs as "Thing".
    const std::size_t templateStart = name.find('<');
    // Searching back from the first '<' skips colons in template arguments: "fd::Box<fd::Item>"
    // gives "Box<fd::Item>".
    const std::size_t colons = name.rfind("::", templateStart);
    if (colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}

void Behaviour::StartRoutine(Routine routine) {
    engine_->StartRoutine(*this, std::move(routine));
}

bool Behaviour::ReceiveMessage(std::string_view name, const std::any& arg) {
    bool answered = false;
    for (auto& entry : handlers_) {
        // No early exit: handlers sharing a name all run, in the order they were added.
        if (entry.first != name) continue;
        answered = true;
        MessageHandler& handler = entry.second;
        engine_->Guard("message \"" + std::string(name) + "\"", this, [&] { handler(arg); });
    }
    return answered;
}

}  // namespace fd
