#pragma once
// Java interop through JNI against a JVM started in this process with the invocation API: the
// operations the Android bridge needs, named after their roles. Java classes by name, static
// fields, instance and static calls with every result type, object creation, the value boxes,
// and proxy objects implementing a Java interface whose calls arrive in C++.
//
// - Every JNI call runs inside its own local frame, so no local reference outlives the call;
//   values kept in C++ are global references (JavaObject).
// - A Java exception raised by a call (or a class, method or field that cannot be found) is
//   cleared in the JVM and thrown here as JavaException carrying the Java text.
// - Any thread may call in; threads the JVM does not know are attached on first use and
//   detached when they end.
// - Texts cross as UTF-8 on this side and UTF-16 on the Java side, converted exactly.
#include <jni.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace sdk::android {

class JavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JavaVm {
 public:
  JavaVm() = delete;
  // Starts the process's JVM once with the class path; later calls answer the first result.
  // On failure returns false with the reason in *error.
  static bool Start(const std::vector<std::string>& classPath, std::string* error);
  static bool IsStarted();
  // The calling thread's JNI environment (attaching the thread when needed). Throws
  // JavaException when no JVM runs.
  static JNIEnv* Env();
};

// A global reference to a Java object, or null. Copies share the reference.
class JavaObject {
 public:
  JavaObject() = default;
  // A new global reference to the object a local (or global) reference names; null stays null.
  static JavaObject From(JNIEnv* env, jobject ref);

  jobject get() const { return ref_ ? ref_.get() : nullptr; }
  bool IsNull() const { return get() == nullptr; }
  // Same Java object (identity).
  bool SameAs(const JavaObject& other) const;
  // The object's class name ("java.lang.Integer"); "" for null.
  std::string ClassName() const;
  // Its toString(); "null" for null.
  std::string ToString() const;

 private:
  std::shared_ptr<std::remove_pointer_t<jobject>> ref_;
};

// An Object[] argument.
struct JavaObjectArray {
  JavaObject array;
  static JavaObjectArray Of(const std::vector<JavaObject>& items);
  std::vector<JavaObject> Items() const;
};

// ---- boxes ----
JavaObject Box(int32_t v);
JavaObject Box(int64_t v);
JavaObject Box(float v);
JavaObject Box(double v);
JavaObject Box(bool v);
JavaObject Box(const std::string& v);
// The value when the object is exactly that box (String for the text); nothing otherwise.
std::optional<int32_t> UnboxInt(const JavaObject& o);
std::optional<int64_t> UnboxLong(const JavaObject& o);
std::optional<float> UnboxFloat(const JavaObject& o);
std::optional<double> UnboxDouble(const JavaObject& o);
std::optional<bool> UnboxBool(const JavaObject& o);
std::optional<std::string> UnboxString(const JavaObject& o);

// ---- internals of the templates below ----
namespace detail {

std::string Utf16ToUtf8(const jchar* s, size_t n);
std::u16string Utf8ToUtf16(const std::string& s);
jstring NewString(JNIEnv* env, const std::string& s);
std::string StringOf(JNIEnv* env, jstring s);
// Throws JavaException when a Java exception is pending (clearing it); `what` names the call.
void Check(JNIEnv* env, const std::string& what);
jclass FindClass(JNIEnv* env, const std::string& dottedName);

struct LocalFrame {
  explicit LocalFrame(JNIEnv* e, jint capacity = 16) : env(e) {
    if (env->PushLocalFrame(capacity) != 0) {
      env->ExceptionClear();
      throw JavaException("out of JVM memory for local references");
    }
  }
  ~LocalFrame() { env->PopLocalFrame(nullptr); }
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;
  JNIEnv* env;
};

template <class T>
struct JniType;
template <>
struct JniType<void> {
  static constexpr const char* sig = "V";
};
template <>
struct JniType<int32_t> {
  static constexpr const char* sig = "I";
  static jvalue To(JNIEnv*, int32_t v) { jvalue j; j.i = v; return j; }
};
template <>
struct JniType<int64_t> {
  static constexpr const char* sig = "J";
  static jvalue To(JNIEnv*, int64_t v) { jvalue j; j.j = v; return j; }
};
template <>
struct JniType<float> {
  static constexpr const char* sig = "F";
  static jvalue To(JNIEnv*, float v) { jvalue j; j.f = v; return j; }
};
template <>
struct JniType<double> {
  static constexpr const char* sig = "D";
  static jvalue To(JNIEnv*, double v) { jvalue j; j.d = v; return j; }
};
template <>
struct JniType<bool> {
  static constexpr const char* sig = "Z";
  static jvalue To(JNIEnv*, bool v) { jvalue j; j.z = v ? JNI_TRUE : JNI_FALSE; return j; }
};
template <>
struct JniType<std::string> {
  static constexpr const char* sig = "Ljava/lang/String;";
  static jvalue To(JNIEnv* env, const std::string& v) { jvalue j; j.l = NewString(env, v); return j; }
};
template <>
struct JniType<JavaObject> {
  static constexpr const char* sig = "Ljava/lang/Object;";
  static jvalue To(JNIEnv*, const JavaObject& v) { jvalue j; j.l = v.get(); return j; }
};
template <>
struct JniType<JavaObjectArray> {
  static constexpr const char* sig = "[Ljava/lang/Object;";
  static jvalue To(JNIEnv*, const JavaObjectArray& v) { jvalue j; j.l = v.array.get(); return j; }
};

template <class T>
using Arg = std::conditional_t<std::is_same_v<std::decay_t<T>, const char*> ||
                                   std::is_same_v<std::decay_t<T>, char*>,
                               std::string, std::decay_t<T>>;

template <class R, class... Args>
std::string Signature() {
  std::string s = "(";
  ((s += JniType<Args>::sig), ...);
  s += ")";
  s += JniType<R>::sig;
  return s;
}

// Calls a resolved method (static when target is null) and converts its result.
template <class R>
R CallResolved(JNIEnv* env, jobject target, jclass clazz, jmethodID id, const jvalue* args,
               const std::string& what);

}  // namespace detail

// A method resolved once by name and signature, for calling many times.
struct JavaMethod {
  jmethodID id = nullptr;
  JavaObject clazz;  // the class it was looked up in
  std::string name;
  std::string signature;
  bool isStatic = false;
};

class AndroidJavaObject;

class AndroidJavaClass {
 public:
  // Throws JavaException when the class cannot be found. Dotted names ("java.lang.Integer").
  explicit AndroidJavaClass(const std::string& className);

  const std::string& Name() const { return name_; }
  const JavaObject& ClassObject() const { return clazz_; }

  // A public static field of any object type (null when the field holds null).
  JavaObject GetStatic(const std::string& field) const;
  void SetStatic(const std::string& field, const JavaObject& value) const;

  template <class R, class... Args>
  JavaMethod ResolveStatic(const std::string& method) const {
    return Resolve(method, detail::Signature<R, Args...>(), true);
  }
  template <class R, class... Args>
  R CallStatic(const std::string& method, const Args&... args) const;

  // A new object of this class through the constructor taking Args.
  template <class... Args>
  JavaObject New(const Args&... args) const;

  JavaMethod Resolve(const std::string& method, const std::string& signature,
                     bool isStatic) const;

 private:
  std::string name_;
  JavaObject clazz_;
};

class AndroidJavaObject {
 public:
  AndroidJavaObject() = default;
  explicit AndroidJavaObject(JavaObject object) : object_(std::move(object)) {}

  const JavaObject& Object() const { return object_; }
  bool IsNull() const { return object_.IsNull(); }

  // An instance method by name whose parameter types follow from Args (int32_t I, int64_t J,
  // float F, double D, bool Z, std::string String, JavaObject Object, JavaObjectArray Object[])
  // and whose result type follows from R (void, those, or JavaObject for a method declared to
  // answer Object; ResolveSignature takes an exact descriptor for other object types, and any
  // object result may then be read as a JavaObject).
  template <class R, class... Args>
  JavaMethod Resolve(const std::string& method) const {
    return ResolveSignature(method, detail::Signature<R, detail::Arg<Args>...>());
  }
  JavaMethod ResolveSignature(const std::string& method, const std::string& signature) const;

  template <class R, class... Args>
  R Call(const JavaMethod& method, const Args&... args) const;
  template <class R, class... Args>
  R Call(const std::string& method, const Args&... args) const {
    return Call<R>(Resolve<R, Args...>(method), args...);
  }

 private:
  JavaObject object_;
};

// A Java proxy object implementing a Java interface: every call of that interface, from any Java
// thread, arrives in Invoke with the method name and the arguments. The C++ object must outlive
// the Java callers; once it is destroyed, calls on the proxy object throw in Java.
class AndroidJavaProxy {
 public:
  explicit AndroidJavaProxy(std::string interfaceName);
  virtual ~AndroidJavaProxy();
  AndroidJavaProxy(const AndroidJavaProxy&) = delete;
  AndroidJavaProxy& operator=(const AndroidJavaProxy&) = delete;

  const std::string& InterfaceName() const { return interfaceName_; }
  // The proxy object, created on first use; throws JavaException when the interface is not found.
  const JavaObject& ProxyObject();

  // One call of the interface. Answer the result (null for void methods), or leave `handled`
  // false to have the call treated the way proxy objects treat unknown methods (toString,
  // hashCode and equals by identity; others refused). A C++ exception becomes a Java
  // RuntimeException thrown to the caller.
  virtual JavaObject Invoke(const std::string& methodName, const std::vector<JavaObject>& args,
                            bool& handled) = 0;

 private:
  std::string interfaceName_;
  JavaObject proxy_;
  JavaObject handler_;
};

// ---- implementation of the templates ----

namespace detail {

template <class R>
R CallResolved(JNIEnv* env, jobject target, jclass clazz, jmethodID id, const jvalue* args,
               const std::string& what) {
  if constexpr (std::is_same_v<R, void>) {
    if (target) env->CallVoidMethodA(target, id, args);
    else env->CallStaticVoidMethodA(clazz, id, args);
    Check(env, what);
  } else if constexpr (std::is_same_v<R, int32_t>) {
    jint r = target ? env->CallIntMethodA(target, id, args)
                    : env->CallStaticIntMethodA(clazz, id, args);
    Check(env, what);
    return r;
  } else if constexpr (std::is_same_v<R, int64_t>) {
    jlong r = target ? env->CallLongMethodA(target, id, args)
                     : env->CallStaticLongMethodA(clazz, id, args);
    Check(env, what);
    return r;
  } else if constexpr (std::is_same_v<R, float>) {
    jfloat r = target ? env->CallFloatMethodA(target, id, args)
                      : env->CallStaticFloatMethodA(clazz, id, args);
    Check(env, what);
    return r;
  } else if constexpr (std::is_same_v<R, double>) {
    jdouble r = target ? env->CallDoubleMethodA(target, id, args)
                       : env->CallStaticDoubleMethodA(clazz, id, args);
    Check(env, what);
    return r;
  } else if constexpr (std::is_same_v<R, bool>) {
    jboolean r = target ? env->CallBooleanMethodA(target, id, args)
                        : env->CallStaticBooleanMethodA(clazz, id, args);
    Check(env, what);
    return r == JNI_TRUE;
  } else if constexpr (std::is_same_v<R, std::string>) {
    jobject r = target ? env->CallObjectMethodA(target, id, args)
                       : env->CallStaticObjectMethodA(clazz, id, args);
    Check(env, what);
    return r ? StringOf(env, static_cast<jstring>(r)) : std::string();
  } else if constexpr (std::is_same_v<R, JavaObject>) {
    jobject r = target ? env->CallObjectMethodA(target, id, args)
                       : env->CallStaticObjectMethodA(clazz, id, args);
    Check(env, what);
    return JavaObject::From(env, r);
  } else {
    static_assert(std::is_same_v<R, void>, "unsupported Java result type");
  }
}

}  // namespace detail

template <class R, class... Args>
R AndroidJavaObject::Call(const JavaMethod& method, const Args&... args) const {
  JNIEnv* env = JavaVm::Env();
  detail::LocalFrame frame(env, static_cast<jint>(8 + sizeof...(Args)));
  if (IsNull()) throw JavaException("call of " + method.name + " on a null object");
  jvalue values[sizeof...(Args) + 1] = {
      detail::JniType<detail::Arg<Args>>::To(env, detail::Arg<Args>(args))...};
  return detail::CallResolved<R>(env, object_.get(), nullptr, method.id, values, method.name);
}

template <class R, class... Args>
R AndroidJavaClass::CallStatic(const std::string& method, const Args&... args) const {
  const JavaMethod m =
      Resolve(method, detail::Signature<R, detail::Arg<Args>...>(), /*isStatic=*/true);
  JNIEnv* env = JavaVm::Env();
  detail::LocalFrame frame(env, static_cast<jint>(8 + sizeof...(Args)));
  jvalue values[sizeof...(Args) + 1] = {
      detail::JniType<detail::Arg<Args>>::To(env, detail::Arg<Args>(args))...};
  return detail::CallResolved<R>(env, nullptr, static_cast<jclass>(clazz_.get()), m.id, values,
                                 name_ + "." + method);
}

template <class... Args>
JavaObject AndroidJavaClass::New(const Args&... args) const {
  const JavaMethod m =
      Resolve("<init>", detail::Signature<void, detail::Arg<Args>...>(), /*isStatic=*/false);
  JNIEnv* env = JavaVm::Env();
  detail::LocalFrame frame(env, static_cast<jint>(8 + sizeof...(Args)));
  jvalue values[sizeof...(Args) + 1] = {
      detail::JniType<detail::Arg<Args>>::To(env, detail::Arg<Args>(args))...};
  jobject o = env->NewObjectA(static_cast<jclass>(clazz_.get()), m.id, values);
  detail::Check(env, "new " + name_);
  return JavaObject::From(env, o);
}

}  // namespace sdk::android
