/*
 * Wraps JNI so that the rest of the SDK can work with Java objects, strings, fields and methods
 * through C++ values and exceptions. JavaVm holds the process's VM and gives a thread its JNIEnv,
 * and JavaObject turns short-lived local references into shared global ones. The boxing functions
 * and string converters move values across, and detail::Check turns a pending Java exception into
 * a JavaException. In the other direction, AndroidJavaProxy builds a Java proxy whose calls arrive
 * in InvokeNative and go on to the C++ Invoke. JavaVm::Start must have succeeded before Java can
 * be reached.
 */
#include "sdk/android/java_interop.h"

#include <map>
#include <mutex>

namespace sdk::android {

namespace {

// The outcome of the one start attempt. `tried` and `ok` are separate so that a failed start is
// remembered and not repeated; `mutex` guards the other fields.
struct VmState {
  std::mutex mutex;
  bool tried = false;
  bool ok = false;
  std::string error;
  JavaVM* vm = nullptr;
};

// The function-local static is built on first use, so even a call from another file's static
// initialiser finds it ready.
VmState& Vm() {
  static VmState state;
  return state;
}

// Detaches, when it ends, a thread that Env() attached.
struct ThreadAttachment {
  JavaVM* vm = nullptr;
  ~ThreadAttachment() {
    if (vm) vm->DetachCurrentThread();
  }
};
// Its destructor runs when the thread ends. On threads the JVM already knew, vm stays null and
// nothing is detached.
thread_local ThreadAttachment t_attachment;

}  // namespace

// Only the first call creates a VM, and only its classPath counts; later calls return the saved
// result and, after a failure, the saved error. The lock is held during creation, so a second
// caller waits for the outcome.
bool JavaVm::Start(const std::vector<std::string>& classPath, std::string* error) {
  VmState& s = Vm();
  std::lock_guard lock(s.mutex);
  if (!s.tried) {
    s.tried = true;
    std::string cp = "-Djava.class.path=";
    // Entries are joined with a colon: {"a.jar", "b.jar"} gives -Djava.class.path=a.jar:b.jar.
    for (size_t i = 0; i < classPath.size(); ++i) cp += (i ? ":" : "") + classPath[i];
    // Small and quiet: no signal handlers of its own (-Xrs), one GC thread, the quick compiler
    // only, no performance-data file.
    std::vector<std::string> texts{cp, "-Xrs", "-XX:+UseSerialGC", "-XX:TieredStopAtLevel=1",
                                   "-XX:-UsePerfData", "-Xmx128m"};
    std::vector<JavaVMOption> options(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
      // JNI takes a raw pointer here, so `texts` must stay alive and unchanged until
      // JNI_CreateJavaVM returns.
      options[i].optionString = texts[i].data();
      options[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_10;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // An option the VM does not know makes the creation fail instead of being passed over.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    const jint rc = JNI_CreateJavaVM(&s.vm, reinterpret_cast<void**>(&env), &args);
    s.ok = rc == JNI_OK;
    if (!s.ok) s.error = "JNI_CreateJavaVM failed with code " + std::to_string(rc);
  }
  if (!s.ok && error) *error = s.error;
  return s.ok;
}

bool JavaVm::IsStarted() {
  VmState& s = Vm();
  std::lock_guard lock(s.mutex);
  return s.ok;
}

// A JNIEnv belongs to one thread, so it is fetched anew where it is needed and must not be handed
// to another thread. A thread that is already attached gets its own from GetEnv; an unknown one is
// attached first.
JNIEnv* JavaVm::Env() {
  JavaVM* vm = nullptr;
  {
    VmState& s = Vm();
    std::lock_guard lock(s.mutex);
    if (!s.ok) throw JavaException("no Java VM is running");
    // Copied out so that the lock is released before the JNI calls below.
    vm = s.vm;
  }
  JNIEnv* env = nullptr;
  const jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_10);
  if (rc == JNI_OK) return env;
  if (rc != JNI_EDETACHED) throw JavaException("GetEnv failed with code " + std::to_string(rc));
  if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
    throw JavaException("cannot attach this thread to the Java VM");
  }
  // Arms the detach at thread end. It is set only after an attach made here, because a thread that
  // Java started must not be detached by this code.
  t_attachment.vm = vm;
  return env;
}

// ---- JavaObject ----

JavaObject JavaObject::From(JNIEnv* env, jobject ref) {
  // A global reference outlives the native call and can be used on any thread, while the local
  // `ref` still belongs to the caller. Copies of the JavaObject share the one global reference,
  // and the last copy to go deletes it. A null ref gives a null JavaObject.
  JavaObject o;
  if (!ref) return o;
  jobject global = env->NewGlobalRef(ref);
  if (!global) throw JavaException("out of JVM memory for global references");
  o.ref_ = std::shared_ptr<std::remove_pointer_t<jobject>>(global, [](jobject g) {
    // The reference may be dropped on any thread, also one the JVM has not seen yet.
    try {
      JavaVm::Env()->DeleteGlobalRef(g);
    } catch (const JavaException&) {
      // No VM any more: nothing to release.
    }
  });
  return o;
}

// Compares identity, not equals(): two separate Java strings with the same text differ. Two nulls
// are the same and a null differs from an object, both decided without touching the VM.
bool JavaObject::SameAs(const JavaObject& other) const {
  if (IsNull() || other.IsNull()) return IsNull() == other.IsNull();
  return JavaVm::Env()->IsSameObject(get(), other.get()) == JNI_TRUE;
}

// Calls getName on the object's runtime class, which gives the dotted form, such as
// java.lang.Integer.
std::string JavaObject::ClassName() const {
  if (IsNull()) return "";
  JNIEnv* env = JavaVm::Env();
  detail::LocalFrame frame(env);
  jclass c = env->GetObjectClass(get());
  jclass classClass = env->FindClass("java/lang/Class");
  jmethodID getName = env->GetMethodID(classClass, "getName", "()Ljava/lang/String;");
  auto name = static_cast<jstring>(env->CallObjectMethod(c, getName));
  detail::Check(env, "Class.getName");
  return detail::StringOf(env, name);
}

std::string JavaObject::ToString() const {
  if (IsNull()) return "null";
  JNIEnv* env = JavaVm::Env();
  detail::LocalFrame frame(env);
  jclass objectClass = env->FindClass("java/lang/Object");
  jmethodID toString = env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;");
  auto text = static_cast<jstring>(env->CallObjectMethod(get(), toString));
  detail::Check(env, "toString");
  // Covers an object whose own toString returns null; StringOf alone would make that an empty
  // text.
  return text ? detail::StringOf(env, text) : std::string("null");
}

// Keeps length and order; a null item stays a null element, so the positions do not shift.
JavaObjectArray JavaObjectArray::Of(const std::vector<JavaObject>& items) {
  JNIEnv* env = JavaVm::Env();
  detail::LocalFrame frame(env);
  jclass objectClass = env->FindClass("java/lang/Object");
  jobjectArray a = env->NewObjectArray(static_cast<jsize>(items.size()), objectClass, nullptr);
  detail::Check(env, "new Object[]");
  for (size_t i = 0; i < items.size(); ++i) {
    env->SetObjectArrayElement(a, static_cast<jsize>(i), items[i].get());
  }
  return JavaObjectArray{JavaObject::From(env, a)};
}

// Gives a snapshot: later changes to the array's elements do not show in the vector. A null array
// reads as an empty one.
std::vector<JavaObject> JavaObjectArray::Items() const {
  std::vector<JavaObject> out;
  if (array.IsNull()) return out;
  JNIEnv* env = JavaVm::Env();
  detail::LocalFrame frame(env);
  auto a = static_cast<jobjectArray>(array.get());
  const jsize n = env->GetArrayLength(a);
  out.reserve(static_cast<size_t>(n));
  for (jsize i = 0; i < n; ++i) {
    jobject item = env->GetObjectArrayElement(a, i);
    out.push_back(JavaObject::From(env, item));
    // Freed in each round, so the number of live local references does not grow with the array.
    env->DeleteLocalRef(item);
  }
  return out;
}

// ---- boxes ----

namespace {

// A box class with its valueOf and its unboxing method, looked up once per process; the class
// reference is global and kept for the life of the process.
struct BoxInfo {
  jclass clazz = nullptr;
  jmethodID valueOf = nullptr;
  jmethodID value = nullptr;
};

// The cache is keyed by className alone, so a class must be asked for with the same primSig and
// valueMethod each time. The returned reference stays valid after the lock is released, because
// std::map does not move its nodes and no entry is erased.
const BoxInfo& Info(JNIEnv* env, const char* className, const char* primSig,
                    const char* valueMethod) {
  static std::mutex mutex;
  static std::map<std::string, BoxInfo, std::less<>> cache;
  std::lock_guard lock(mutex);
  if (auto it = cache.find(className); it != cache.end()) return it->second;
  detail::LocalFrame frame(env);
  jclass local = env->FindClass(className);
  // Throws before anything is stored, so a failed lookup is tried again next time.
  detail::Check(env, className);
  BoxInfo info;
  info.clazz = static_cast<jclass>(env->NewGlobalRef(local));
  // java.lang.String comes without a primSig and needs only its class. For Integer, whose JNI code
  // is I, the two signatures are (I)Ljava/lang/Integer; and ()I.
  if (primSig) {
    info.valueOf = env->GetStaticMethodID(
        local, "valueOf", (std::string("(") + primSig + ")L" + className + ";").c_str());
    detail::Check(env, std::string(className) + ".valueOf");
    info.value = env->GetMethodID(local, valueMethod, (std::string("()") + primSig).c_str());
    detail::Check(env, std::string(className) + "." + valueMethod);
  }
  return cache.emplace(className, info).first->second;
}

// Boxes through the static valueOf, which may hand out a shared box, so comparing two boxes with
// SameAs is no test of whether their numbers are equal.
template <class T>
JavaObject BoxWith(const char* className, const char* valueMethod, T value) {
  JNIEnv* env = JavaVm::Env();
  const BoxInfo& info = Info(env, className, detail::JniType<T>::sig, valueMethod);
  detail::LocalFrame frame(env);
  jvalue arg = detail::JniType<T>::To(env, value);
  jobject o = env->CallStaticObjectMethodA(info.clazz, info.valueOf, &arg);
  detail::Check(env, std::string(className) + ".valueOf");
  return JavaObject::From(env, o);
}

// Gives nothing for null or for another class and does not convert: a Long holding 5 is not
// readable as int32_t. The class test must come before the call, because the method id is valid
// only for instances of that class.
template <class R>
std::optional<R> UnboxWith(const JavaObject& o, const char* className, const char* method) {
  if (o.IsNull()) return std::nullopt;
  JNIEnv* env = JavaVm::Env();
  const BoxInfo& info = Info(env, className, detail::JniType<R>::sig, method);
  if (env->IsInstanceOf(o.get(), info.clazz) != JNI_TRUE) return std::nullopt;
  return detail::CallResolved<R>(env, o.get(), nullptr, info.value, nullptr, method);
}

}  // namespace

JavaObject Box(int32_t v) { return BoxWith("java/lang/Integer", "intValue", v); }
JavaObject Box(int64_t v) { return BoxWith("java/lang/Long", "longValue", v); }
JavaObject Box(float v) { return BoxWith("java/lang/Float", "floatValue", v); }
JavaObject Box(double v) { return BoxWith("java/lang/Double", "doubleValue", v); }
JavaObject Box(bool v) { return BoxWith("java/lang/Boolean", "booleanValue", v); }
// A Java string is already an object, so it is created directly, without a valueOf.
JavaObject Box(const std::string& v) {
  JNIEnv* env = JavaVm::Env();
  detail::LocalFrame frame(env);
  return JavaObject::From(env, detail::NewString(env, v));
}

std::optional<int32_t> UnboxInt(const JavaObject& o) {
  return UnboxWith<int32_t>(o, "java/lang/Integer", "intValue");
}
std::optional<int64_t> UnboxLong(const JavaObject& o) {
  return UnboxWith<int64_t>(o, "java/lang/Long", "longValue");
}
std::optional<float> UnboxFloat(const JavaObject& o) {
  return UnboxWith<float>(o, "java/lang/Float", "floatValue");
}
std::optional<double> UnboxDouble(const JavaObject& o) {
  return UnboxWith<double>(o, "java/lang/Double", "doubleValue");
}
std::optional<bool> UnboxBool(const JavaObject& o) {
  return UnboxWith<bool>(o, "java/lang/Boolean", "booleanValue");
}
// Keeps null and empty apart: null gives nothing, an empty Java string gives an empty text.
std::optional<std::string> UnboxString(const JavaObject& o) {
  if (o.IsNull()) return std::nullopt;
  JNIEnv* env = JavaVm::Env();
  const BoxInfo& info = Info(env, "java/lang/String", nullptr, nullptr);
  if (env->IsInstanceOf(o.get(), info.clazz) != JNI_TRUE) return std::nullopt;
  return detail::StringOf(env, static_cast<jstring>(o.get()));
}

// ---- detail ----

namespace detail {

// Writes standard UTF-8 with one to four bytes per code point; 0xE9 becomes C3 A9 and 0x20AC
// becomes E2 82 AC. U+0000 becomes a single zero byte, so the result's size() counts, not a
// terminator.
std::string Utf16ToUtf8(const jchar* s, size_t n) {
  std::string out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    uint32_t c = s[i];
    // The test of i + 1 comes before the reads of the next unit, so a high surrogate at the very
    // end falls through to the replacement branch.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      // Joins a surrogate pair into one code point. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
      // = 0x1F600, written below as F0 9F 98 80.
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // a lone surrogate has no UTF-8 form
    }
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
  return out;
}

// Works through the bytes with one index that moves by a whole sequence, or by a single byte where
// the input is malformed. The bytes 41 C3 28 give "A", U+FFFD and "(", because 28 cannot continue
// C3 and is then read on its own.
std::u16string Utf8ToUtf16(const std::string& s) {
  std::u16string out;
  out.reserve(s.size());
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  size_t i = 0;
  while (i < n) {
    uint32_t c = p[i];
    // The top bits of the first byte give the sequence length; 0 marks a byte that cannot start a
    // sequence, such as a stray continuation byte.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // Rejects a sequence that runs past the end, which also keeps the loop below from reading
    // beyond the buffer.
    bool ok = len != 0 && i + len <= n;
    for (size_t k = 1; ok && k < len; ++k) ok = (p[i + k] & 0xC0) == 0x80;
    if (!ok) {
      out += u'\uFFFD';  // not UTF-8: replaced, never cut short
      ++i;
      continue;
    }
    if (len == 2) c = ((c & 0x1F) << 6) | (p[i + 1] & 0x3F);
    if (len == 3) c = ((c & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F);
    if (len == 4) {
      c = ((c & 0x07) << 18) | ((p[i + 1] & 0x3F) << 12) | ((p[i + 2] & 0x3F) << 6) |
          (p[i + 3] & 0x3F);
    }
    i += len;
    if (c >= 0x10000) {
      // Splits a code point above 0xFFFF into a surrogate pair: 0x1F600 less 0x10000 is 0xF600,
      // whose upper part 0x3D gives D83D and whose lower ten bits 0x200 give DE00.
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

// Returns a local reference, which the caller must free or turn into a global one. An empty text
// takes the ASCII path and gives an empty Java string, not null.
jstring NewString(JNIEnv* env, const std::string& s) {
  bool ascii = true;
  // NewStringUTF expects JNI's modified UTF-8, which agrees with plain UTF-8 for the bytes 01 to
  // 7F but writes U+0000 and code points above 0xFFFF differently. A zero byte would also end
  // c_str() early. Other texts therefore go through UTF-16.
  for (char ch : s) ascii = ascii && static_cast<unsigned char>(ch) < 0x80 && ch != '\0';
  jstring r = nullptr;
  if (ascii) {
    r = env->NewStringUTF(s.c_str());
  } else {
    const std::u16string u = Utf8ToUtf16(s);
    r = env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
  }
  Check(env, "new String");
  return r;
}

std::string StringOf(JNIEnv* env, jstring s) {
  if (!s) return {};
  const jsize n = env->GetStringLength(s);
  // No other JNI call and no blocking is allowed until the release below, so only the pure C++
  // conversion stands in between.
  const jchar* chars = env->GetStringCritical(s, nullptr);
  if (!chars) {
    env->ExceptionClear();
    throw JavaException("cannot read a Java string");
  }
  std::string out = Utf16ToUtf8(chars, static_cast<size_t>(n));
  env->ReleaseStringCritical(s, chars);
  return out;
}

// Does nothing when no exception is pending; otherwise it throws "what: " followed by the Java
// exception's own text. It belongs straight after a JNI call that can fail, because most JNI
// functions must not be called while an exception is pending.
void Check(JNIEnv* env, const std::string& what) {
  if (!env->ExceptionCheck()) return;
  jthrowable t = env->ExceptionOccurred();
  // Cleared before the text is fetched, since the lookups and the toString call below need a clean
  // state.
  env->ExceptionClear();
  std::string text = "a Java exception";
  if (t) {
    jclass objectClass = env->FindClass("java/lang/Object");
    jmethodID toString = env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;");
    auto s = static_cast<jstring>(env->CallObjectMethod(t, toString));
    // The exception's own toString can throw too; that second exception is dropped and the general
    // text stays.
    if (env->ExceptionCheck()) {
      env->ExceptionClear();
    } else if (s) {
      text = StringOf(env, s);
      env->DeleteLocalRef(s);
    }
    env->DeleteLocalRef(objectClass);
    env->DeleteLocalRef(t);
  }
  throw JavaException(what + ": " + text);
}

// JNI wants slashes where Java names have dots: java.lang.String is looked up as java/lang/String.
// The result is a local reference.
jclass FindClass(JNIEnv* env, const std::string& dottedName) {
  std::string slashed = dottedName;
  for (char& c : slashed) {
    if (c == '.') c = '/';
  }
  jclass c = env->FindClass(slashed.c_str());
  Check(env, "class " + dottedName);
  return c;
}

}  // namespace detail

// ---- AndroidJavaClass ----

AndroidJavaClass::AndroidJavaClass(const std::string& className) : name_(className) {
  JNIEnv* env = JavaVm::Env();
  detail::LocalFrame frame(env);
  clazz_ = JavaObject::From(env, detail::FindClass(env, className));
}

namespace {

// The public field of a class through reflection, so that any declared object type is read.
jobject FieldOf(JNIEnv* env, jobject clazz, const std::string& className,
                const std::string& field) {
  jclass classClass = env->FindClass("java/lang/Class");
  jmethodID getField =
      env->GetMethodID(classClass, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
  jobject f = env->CallObjectMethod(clazz, getField, detail::NewString(env, field));
  detail::Check(env, "static field " + className + "." + field);
  return f;
}

}  // namespace

// Reads through Field.get, which boxes primitives, so a static int comes back as a
// java.lang.Integer. The null passed as the object is right for static fields only; for an
// instance field Java throws, and Check reports it.
JavaObject AndroidJavaClass::GetStatic(const std::string& field) const {
  JNIEnv* env = JavaVm::Env();
  detail::LocalFrame frame(env);
  jobject f = FieldOf(env, clazz_.get(), name_, field);
  jclass fieldClass = env->FindClass("java/lang/reflect/Field");
  jmethodID get = env->GetMethodID(fieldClass, "get", "(Ljava/lang/Object;)Ljava/lang/Object;");
  jobject value = env->CallObjectMethod(f, get, nullptr);
  detail::Check(env, "static field " + name_ + "." + field);
  return JavaObject::From(env, value);
}

// Field.set unboxes for primitive fields, so an int field takes an Integer. A value of the wrong
// type, or a null for a primitive, makes Java throw, which comes out as a JavaException.
void AndroidJavaClass::SetStatic(const std::string& field, const JavaObject& value) const {
  JNIEnv* env = JavaVm::Env();
  detail::LocalFrame frame(env);
  jobject f = FieldOf(env, clazz_.get(), name_, field);
  jclass fieldClass = env->FindClass("java/lang/reflect/Field");
  jmethodID set =
      env->GetMethodID(fieldClass, "set", "(Ljava/lang/Object;Ljava/lang/Object;)V");
  env->CallVoidMethod(f, set, nullptr, value.get());
  detail::Check(env, "static field " + name_ + "." + field);
}

JavaMethod AndroidJavaClass::Resolve(const std::string& method, const std::string& signature,
                                     bool isStatic) const {
  JNIEnv* env = JavaVm::Env();
  auto c = static_cast<jclass>(clazz_.get());
  jmethodID id = isStatic ? env->GetStaticMethodID(c, method.c_str(), signature.c_str())
                          : env->GetMethodID(c, method.c_str(), signature.c_str());
  detail::Check(env, "method " + name_ + "." + method + signature);
  // The handle carries a reference to the class as well, because a method id is valid only while
  // its class stays loaded.
  return JavaMethod{id, clazz_, method, signature, isStatic};
}

// ---- AndroidJavaObject ----

JavaMethod AndroidJavaObject::ResolveSignature(const std::string& method,
                                               const std::string& signature) const {
  // Tested first, as GetObjectClass must not be given a null reference.
  if (IsNull()) throw JavaException("method " + method + " looked up on a null object");
  JNIEnv* env = JavaVm::Env();
  detail::LocalFrame frame(env);
  // The lookup starts at the runtime class, so the caller need not know it. The signature has to
  // match exactly, return type included.
  jclass c = env->GetObjectClass(object_.get());
  jmethodID id = env->GetMethodID(c, method.c_str(), signature.c_str());
  if (env->ExceptionCheck()) {
    // Cleared before ClassName() runs, which makes JNI calls itself. The Java error gives way to a
    // message that names the class searched.
    env->ExceptionClear();
    throw JavaException("no method " + method + signature + " in " + object_.ClassName());
  }
  return JavaMethod{id, JavaObject::From(env, c), method, signature, false};
}

// ---- AndroidJavaProxy ----

namespace {

// Written with slashes, as it goes straight to JNI's FindClass without the conversion in
// detail::FindClass.
constexpr const char* kHandlerClass = "bramblewatch/engine/NativeInvocationHandler";

// Entry point for calls coming from Java. It turns the arguments into JavaObjects, lets the
// proxy's Invoke answer, and converts the outcome back. C++ exceptions must not pass through Java
// frames, so they are caught here and become a RuntimeException that Java sees when this returns.
jobject JNICALL InvokeNative(JNIEnv* env, jclass handlerClass, jlong peer, jstring methodName,
                             jobjectArray args) {
  // `peer` is the address that ProxyObject gave to the handler, cast back to the type it was taken
  // from; the C++ object must still be alive.
  auto* proxy = reinterpret_cast<AndroidJavaProxy*>(peer);
  try {
    const std::string name = detail::StringOf(env, methodName);
    std::vector<JavaObject> items;
    // Java's Proxy passes null instead of an empty array for a method without parameters.
    const jsize n = args ? env->GetArrayLength(args) : 0;
    items.reserve(static_cast<size_t>(n));
    for (jsize i = 0; i < n; ++i) {
      jobject item = env->GetObjectArrayElement(args, i);
      items.push_back(JavaObject::From(env, item));
      env->DeleteLocalRef(item);
    }
    bool handled = true;
    JavaObject result = proxy->Invoke(name, items, handled);
    if (!handled) {
      jfieldID noMatch = env->GetStaticFieldID(handlerClass, "NO_MATCH", "Ljava/lang/Object;");
      // Returns the handler's own NO_MATCH object, so the Java side can tell an unknown method
      // from one that answered null.
      return env->GetStaticObjectField(handlerClass, noMatch);
    }
    // `result` gives up its hold on the global reference when this function returns, so Java gets
    // a local reference of its own.
    return result.IsNull() ? nullptr : env->NewLocalRef(result.get());
  } catch (const std::exception& e) {
    // A Java exception that is already pending is left in place, so the first cause is the one
    // reported.
    if (!env->ExceptionCheck()) {
      jclass runtime = env->FindClass("java/lang/RuntimeException");
      env->ThrowNew(runtime, e.what());
    }
  } catch (...) {
    if (!env->ExceptionCheck()) {
      jclass runtime = env->FindClass("java/lang/RuntimeException");
      env->ThrowNew(runtime, "the game's proxy failed");
    }
  }
  return nullptr;
}

// Registers the handler's native entry once per process.
void RegisterHandler(JNIEnv* env) {
  static std::once_flag once;
  static std::string error;
  // The lambda records a failure instead of throwing, because call_once would run it again after
  // an exception. Later calls then throw the same stored error.
  std::call_once(once, [env] {
    jclass c = env->FindClass(kHandlerClass);
    if (!c) {
      env->ExceptionClear();
      error = std::string("class ") + kHandlerClass + " is not on the class path";
      return;
    }
    // The signature mirrors InvokeNative: J is the peer address, followed by the method name and
    // the argument array, with an Object as result. If one side changes, the other must change
    // with it.
    JNINativeMethod method{const_cast<char*>("invokeNative"),
                           const_cast<char*>("(JLjava/lang/String;[Ljava/lang/Object;)Ljava/lang/Object;"),
                           reinterpret_cast<void*>(&InvokeNative)};
    if (env->RegisterNatives(c, &method, 1) != 0) {
      env->ExceptionClear();
      error = "cannot register NativeInvocationHandler.invokeNative";
    }
    env->DeleteLocalRef(c);
  });
  if (!error.empty()) throw JavaException(error);
}

}  // namespace

AndroidJavaProxy::AndroidJavaProxy(std::string interfaceName)
    : interfaceName_(std::move(interfaceName)) {}

AndroidJavaProxy::~AndroidJavaProxy() {
  // No handler means that ProxyObject never completed, so no proxy was handed out from here.
  if (handler_.IsNull()) return;
  try {
    // The handler holds this object's raw address, so it is told to detach before that address
    // goes stale.
    AndroidJavaObject(handler_).Call<void>("detach");
  } catch (const JavaException&) {
    // The VM is gone; nothing can call in any more.
  }
}

// Builds the proxy on first use and returns the same one afterwards. Both members are assigned at
// the end, so a failure on the way leaves them null and the next call starts afresh. There is no
// lock, so the first call should be over before threads share the object, as AndroidCall::Create
// arranges.
const JavaObject& AndroidJavaProxy::ProxyObject() {
  if (!proxy_.IsNull()) return proxy_;
  JNIEnv* env = JavaVm::Env();
  RegisterHandler(env);
  detail::LocalFrame frame(env);
  jclass iface = detail::FindClass(env, interfaceName_);
  jclass handlerClass = env->FindClass(kHandlerClass);
  detail::Check(env, kHandlerClass);
  jmethodID ctor = env->GetMethodID(handlerClass, "<init>", "(JLjava/lang/String;)V");
  detail::Check(env, "NativeInvocationHandler()");
  // Passes this object's address as a number, so the object must not move in memory afterwards.
  jobject handler = env->NewObject(handlerClass, ctor, reinterpret_cast<jlong>(this),
                                   detail::NewString(env, interfaceName_));
  detail::Check(env, "new NativeInvocationHandler");

  jclass classClass = env->FindClass("java/lang/Class");
  jmethodID getLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
  // Proxy requires the interface to be visible to the loader it is given, so the interface's own
  // loader is used.
  jobject loader = env->CallObjectMethod(iface, getLoader);
  detail::Check(env, "getClassLoader");
  jobjectArray interfaces = env->NewObjectArray(1, classClass, iface);
  detail::Check(env, "new Class[]");
  jclass proxyClass = env->FindClass("java/lang/reflect/Proxy");
  jmethodID newProxy = env->GetStaticMethodID(
      proxyClass, "newProxyInstance",
      "(Ljava/lang/ClassLoader;[Ljava/lang/Class;Ljava/lang/reflect/InvocationHandler;)"
      "Ljava/lang/Object;");
  jobject proxy = env->CallStaticObjectMethod(proxyClass, newProxy, loader, interfaces, handler);
  detail::Check(env, "Proxy.newProxyInstance(" + interfaceName_ + ")");
  handler_ = JavaObject::From(env, handler);
  proxy_ = JavaObject::From(env, proxy);
  return proxy_;
}

}  // namespace sdk::android
