/*
 * Holds the process's single bridge, and a bridge that answers host calls from a table of
 * handlers. findStaticMethod leaves a pointer to the table's handler in the HostMethod, and the
 * call methods run it. Calls that have a method are also kept in calls_ and reported to onCall.
 */
#include "engine/host/host_bridge.h"

namespace eng {

namespace {
std::unique_ptr<HostBridge>& slot() {
    static std::unique_ptr<HostBridge> b;
    return b;
}
}  // namespace

void setHostBridge(std::unique_ptr<HostBridge> bridge) {
    slot() = std::move(bridge);
}
HostBridge* hostBridge() {
    return slot().get();
}

void RegistryHostBridge::registerMethod(const std::string& classPath, const std::string& name,
                                        const std::string& signature, Handler handler) {
    methods_[Key{classPath, name, signature}] = std::move(handler);
}

bool RegistryHostBridge::findStaticMethod(HostMethod& out, const std::string& classPath,
                                          const std::string& name, const std::string& signature) {
    auto it = methods_.find(Key{classPath, name, signature});
    if (it == methods_.end()) return false;
    out.classPath = classPath;
    out.name = name;
    out.signature = signature;
    // A std::map keeps its elements in place, so this pointer survives later registrations;
    // registering the same key again replaces the handler it leads to.
    out.method = &it->second;
    out.classRef = this;
    return true;
}

bool RegistryHostBridge::callStaticVoid(const HostMethod& m, const std::vector<int>& args) {
    auto* handler = static_cast<Handler*>(m.method);
    if (!handler) return false;
    HostCall call{m.classPath, m.name, m.signature, args, std::nullopt};
    // Recorded before the handler runs; a string query is recorded after, because its record
    // includes the answer.
    calls_.push_back(call);
    if (onCall) onCall(call);
    if (*handler) (*handler)(call);
    return true;
}

std::optional<std::string> RegistryHostBridge::callStaticString(const HostMethod& m) {
    auto* handler = static_cast<Handler*>(m.method);
    if (!handler) return std::nullopt;
    HostCall call{m.classPath, m.name, m.signature, {}, std::nullopt};
    std::optional<std::string> answer = *handler ? (*handler)(call) : std::nullopt;
    // A missing handler or answer becomes an empty string; nullopt is left for a HostMethod
    // without a method.
    call.answer = answer.value_or("");
    calls_.push_back(call);
    if (onCall) onCall(call);
    return call.answer;
}

void RegistryHostBridge::releaseMethod(HostMethod& m) {
    m.classRef = nullptr;
}

}  // namespace eng
