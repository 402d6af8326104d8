// The host bridge over the Java native interface: static methods of host
// classes found by class path, name and signature in a running Java VM, on
// the environment of the calling thread. A method that is missing, a call
// whose arguments do not fit its signature and a call that raises a Java
// exception all count as failed: the exception is cleared, a void call did
// nothing and a query has no answer. Every local reference made here is
// released again.
#pragma once

#include <jni.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/host_bridge.h"

namespace eng {

class JniHostBridge : public HostBridge {
  public:
    // The VM stays the caller's; it must outlive the bridge.
    explicit JniHostBridge(JavaVM* vm) : vm_(vm) {}

    // Holds the class's local reference in `out` until releaseMethod.
    bool findStaticMethod(HostMethod& out, const std::string& classPath, const std::string& name,
                          const std::string& signature) override;
    // Int arguments only, as many as the signature takes; its result is void.
    bool callStaticVoid(const HostMethod& m, const std::vector<int>& args) override;
    // The method takes nothing and answers a String: in UTF-8, a null
    // answer as empty.
    std::optional<std::string> callStaticString(const HostMethod& m) override;
    void releaseMethod(HostMethod& m) override;

    // The environment of the calling thread; null when it is not attached.
    JNIEnv* currentEnv() const;

  private:
    JavaVM* vm_;
};

// UTF-16 code units as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(const jchar* units, std::size_t count);

}  // namespace eng
