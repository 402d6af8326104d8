// Calls into the host's static methods, found by class path, method name
// and signature (the Java native interface's way). A lookup that fails
// makes no call; the caller then uses its default answer.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace eng {

struct HostMethod {
    std::string classPath;
    std::string name;
    std::string signature;
    // Backend handles: the environment, the class reference, the method.
    void* env = nullptr;
    void* classRef = nullptr;
    void* method = nullptr;
};

class HostBridge {
  public:
    virtual ~HostBridge() = default;
    // Fills `out` and answers true when the class and method exist.
    virtual bool findStaticMethod(HostMethod& out, const std::string& classPath,
                                  const std::string& name, const std::string& signature) = 0;
    // Both answer false when the call failed on the host's side.
    virtual bool callStaticVoid(const HostMethod& m, const std::vector<int>& args) = 0;
    // The answer in UTF-8; empty for a null answer; nothing when it failed.
    virtual std::optional<std::string> callStaticString(const HostMethod& m) = 0;
    // Drops the local class reference the lookup made.
    virtual void releaseMethod(HostMethod& m) = 0;
};

struct HostCall {
    std::string classPath, name, signature;
    std::vector<int> args;
    std::optional<std::string> answer;  // for string queries
};

// The in-process host: a table of static methods with handlers. The
// headless and desktop hosts use it; every call is recorded.
class RegistryHostBridge : public HostBridge {
  public:
    // A void method's handler gets the call; a string method's handler
    // answers it.
    using Handler = std::function<std::optional<std::string>(const HostCall&)>;
    void registerMethod(const std::string& classPath, const std::string& name,
                        const std::string& signature, Handler handler);

    bool findStaticMethod(HostMethod& out, const std::string& classPath, const std::string& name,
                          const std::string& signature) override;
    bool callStaticVoid(const HostMethod& m, const std::vector<int>& args) override;
    std::optional<std::string> callStaticString(const HostMethod& m) override;
    void releaseMethod(HostMethod& m) override;

    std::function<void(const HostCall&)> onCall;
    const std::vector<HostCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

  private:
    using Key = std::tuple<std::string, std::string, std::string>;
    std::map<Key, Handler> methods_;
    std::vector<HostCall> calls_;
};

// The process's bridge; without one every lookup fails.
void setHostBridge(std::unique_ptr<HostBridge> bridge);
HostBridge* hostBridge();

}  // namespace eng
