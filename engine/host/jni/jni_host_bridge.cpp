/*
 * Runs static Java methods through the JNI environment of the calling thread and turns Java
 * strings into UTF-8. A lookup stores the class reference, the method ID and the environment in a
 * HostMethod, and both kinds of call check that this environment is the current one before they
 * use the handles. Pending exceptions are cleared and come back as a failed return value. Callers
 * finish with releaseMethod, which drops the class reference.
 */
#include "engine/host/jni/jni_host_bridge.h"

namespace eng {

namespace {

// Clears a pending Java exception; true when there was one.
bool clearException(JNIEnv* env) {
    // JNI allows only a few functions while an exception is pending, so this has to run straight
    // after a call that can raise one.
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// The Java interface takes whatever arguments it is given on trust, so a
// call is only made when they match the signature: "(" n × "I" ")V".
bool takesInts(const std::string& signature, std::size_t count) {
    // The 3 covers both brackets and the V: two ints need "(II)V", which is 5 characters. The size
    // test also keeps the indexing below in range.
    if (signature.size() != count + 3 || signature.front() != '(') return false;
    for (std::size_t i = 1; i <= count; ++i) {
        if (signature[i] != 'I') return false;
    }
    return signature.compare(count + 1, 2, ")V") == 0;
}

void appendUtf8(std::string& out, char32_t c) {
    // The first byte holds the length mark and the top bits, each later byte 6 more bits: U+20AC
    // becomes E2 82 AC.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string utf16ToUtf8(const jchar* units, std::size_t count) {
    std::string out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const char32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            const char32_t low = units[++i];
            // Each half carries 10 bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

JNIEnv* JniHostBridge::currentEnv() const {
    if (!vm_) return nullptr;
    void* env = nullptr;
    // GetEnv does not attach a thread, so on a thread the VM does not know, lookups and calls
    // fail.
    if (vm_->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return nullptr;
    return static_cast<JNIEnv*>(env);
}

bool JniHostBridge::findStaticMethod(HostMethod& out, const std::string& classPath,
                                     const std::string& name, const std::string& signature) {
    JNIEnv* env = currentEnv();
    if (!env) return false;
    jclass cls = env->FindClass(classPath.c_str());
    if (clearException(env) || !cls) {
        if (cls) env->DeleteLocalRef(cls);
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, name.c_str(), signature.c_str());
    if (clearException(env) || !method) {
        env->DeleteLocalRef(cls);
        return false;
    }
    out.classPath = classPath;
    out.name = name;
    out.signature = signature;
    out.env = env;
    out.classRef = cls;
    out.method = method;
    return true;
}

bool JniHostBridge::callStaticVoid(const HostMethod& m, const std::vector<int>& args) {
    JNIEnv* env = currentEnv();
    // Local references belong to the thread that made them.
    if (!env || env != m.env || !m.classRef || !m.method) return false;
    if (!takesInts(m.signature, args.size())) return false;
    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) values[i].i = static_cast<jint>(args[i]);
    env->CallStaticVoidMethodA(static_cast<jclass>(m.classRef), static_cast<jmethodID>(m.method),
                               values.data());
    return !clearException(env);
}

std::optional<std::string> JniHostBridge::callStaticString(const HostMethod& m) {
    JNIEnv* env = currentEnv();
    if (!env || env != m.env || !m.classRef || !m.method) return std::nullopt;
    // The result is treated as a jstring below, so a method with another return type must not get
    // this far.
    if (m.signature != "()Ljava/lang/String;") return std::nullopt;
    jobject result = env->CallStaticObjectMethod(static_cast<jclass>(m.classRef),
                                                 static_cast<jmethodID>(m.method));
    if (clearException(env)) {
        if (result) env->DeleteLocalRef(result);
        return std::nullopt;
    }
    if (!result) return std::string();
    jstring text = static_cast<jstring>(result);
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<std::size_t>(length));
    if (length > 0) env->GetStringRegion(text, 0, length, units.data());
    // The outcome is kept until the reference is dropped, so that the reference goes on both
    // paths.
    const bool failed = clearException(env);
    env->DeleteLocalRef(result);
    if (failed) return std::nullopt;
    return utf16ToUtf8(units.data(), units.size());
}

void JniHostBridge::releaseMethod(HostMethod& m) {
    JNIEnv* env = currentEnv();
    // Only the environment that made the reference may delete it. The fields are cleared either
    // way, so a second release does nothing.
    if (env && env == m.env && m.classRef) env->DeleteLocalRef(static_cast<jclass>(m.classRef));
    m.classRef = nullptr;
    m.method = nullptr;
    m.env = nullptr;
}

}  // namespace eng
