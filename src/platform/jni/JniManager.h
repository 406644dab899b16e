// Calls an instance method of the host activity by name, with a signature fixed by the member.
#pragma once

#include <string>

namespace Orvane {

// Each call asks "getInstance" afresh and looks the method up again, so a recreated activity is
// reached through its new instance; only the host class itself is kept (JniClassLookup), since a
// thread of ours could not find it again. A missing class, instance or method, an instance of
// another class, or a Java exception in the call, gives the neutral result (nothing, or false)
// after one log line. Strings are UTF-8. Threads the VM does not know are attached.
class JniManager {
public:
    // "()V"
    static void callFunc(const std::string& classPath, const std::string& method);
    // "(ILjava/lang/String;)V"
    static void callFunc(const std::string& classPath, const std::string& method, int number,
                         const std::string& text);
    // "(Ljava/lang/String;)V"
    static void callFunc(const std::string& classPath, const std::string& method,
                         const std::string& text);
    // "(Ljava/lang/String;Ljava/lang/String;)V"
    static void callFunc(const std::string& classPath, const std::string& method,
                         const std::string& first, const std::string& second);
    // "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"
    static void callFunc(const std::string& classPath, const std::string& method,
                         const std::string& a, const std::string& b, const std::string& c,
                         const std::string& d, const std::string& e);
    // "(Ljava/lang/String;Z)V"; named apart so that two string literals never pick it.
    static void callFuncWithFlag(const std::string& classPath, const std::string& method,
                                 const std::string& text, bool flag);
    // "(Z)V"
    static void callFuncWithFlag(const std::string& classPath, const std::string& method,
                                 bool flag);
    // "(Ljava/lang/String;)Z"
    static bool callFuncReturnBool(const std::string& classPath, const std::string& method,
                                   const std::string& text);
};

}  // namespace Orvane
