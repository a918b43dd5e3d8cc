package bramblewatch.standin;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/**
 * A small stand-in of the native SDK for the bridge's tests. It records every call it receives,
 * answers from a table the test fills ("key" to a value), throws for keys starting with "throw",
 * keeps the game's callback object it receives as Set "game", and can call the game back, also
 * from a thread of its own.
 */
public final class NativeSdk {
  public static final String DESCRIPTION =
      "{\"bridge\":{\"clazz\":\"bramblewatch.standin.NativeSdk\",\"instance\":\"INSTANCE\","
          + "\"on\":\"on\",\"do\":\"doCommand\",\"is\":\"is\",\"jump\":\"jump\",\"set\":\"set\","
          + "\"getInt\":\"getInt\",\"getString\":\"getString\",\"getLong\":\"getLong\","
          + "\"getFloat\":\"getFloat\",\"getDouble\":\"getDouble\",\"getObject\":\"getObject\"},"
          + "\"ILane\":{\"clazz\":\"bramblewatch.standin.ILane\",\"on\":\"ONEVENT\","
          + "\"do\":\"doEvent\",\"is\":\"isAsked\",\"jump\":\"jumpAsked\",\"set\":\"setEvent\","
          + "\"getInt\":\"getIntAsked\",\"getString\":\"getStringAsked\","
          + "\"getLong\":\"getLongAsked\",\"getFloat\":\"getFloatAsked\","
          + "\"getDouble\":\"getDoubleAsked\",\"getObject\":\"getObjectAsked\"}}";

  public static NativeSdk INSTANCE = new NativeSdk();

  private static final List<String> calls = new ArrayList<>();
  private static final Map<String, Object> answers = new ConcurrentHashMap<>();
  private static volatile Object lane;
  private static volatile Object lastObject;

  // ---- the bridge's eleven methods ----

  public void on(String key, int intValue, String strValue) {
    record("on", key, intValue, strValue);
  }

  public void doCommand(String key, int intValue, boolean boolValue, String strValue) {
    record("do", key, intValue, boolValue, strValue);
  }

  public boolean is(String key, int intValue, String strValue) {
    record("is", key, intValue, strValue);
    return (Boolean) answers.getOrDefault(key, Boolean.FALSE);
  }

  public boolean jump(String key, String strValue, int intValue) {
    record("jump", key, strValue, intValue);
    return (Boolean) answers.getOrDefault(key, Boolean.FALSE);
  }

  public void set(String key, int intValue, boolean boolValue, String strValue, Object anyObject) {
    record("set", key, intValue, boolValue, strValue, describe(anyObject));
    if ("game".equals(key)) {
      lane = anyObject;
    }
    lastObject = anyObject;
  }

  public int getInt(String key, int intValue, String strValue) {
    record("getInt", key, intValue, strValue);
    return (Integer) answers.getOrDefault(key, -1);
  }

  public String getString(String key, int intValue, String strValue) {
    record("getString", key, intValue, strValue);
    return (String) answers.get(key);
  }

  public long getLong(String key, int intValue, String strValue) {
    record("getLong", key, intValue, strValue);
    return (Long) answers.getOrDefault(key, -1L);
  }

  public float getFloat(String key, int intValue, String strValue) {
    record("getFloat", key, intValue, strValue);
    return (Float) answers.getOrDefault(key, -1.0f);
  }

  public double getDouble(String key, int intValue, String strValue) {
    record("getDouble", key, intValue, strValue);
    return (Double) answers.getOrDefault(key, -1.0);
  }

  public Object getObject(String key, int intValue, String strValue) {
    record("getObject", key, intValue, strValue);
    return answers.get(key);
  }

  // ---- for the tests ----

  /** Forgets the calls and answers (the callback object stays). */
  public static synchronized void reset() {
    calls.clear();
    answers.clear();
    lastObject = null;
  }

  public static void answer(String key, Object value) {
    answers.put(key, value);
  }

  /** The calls received so far, one per line: "op|arg|arg...". */
  public static synchronized String calls() {
    return String.join("\n", calls);
  }

  public static synchronized String lastCall() {
    return calls.isEmpty() ? "" : calls.get(calls.size() - 1);
  }

  /** The last object received through set, as "class:value". */
  public static String lastObject() {
    return describe(lastObject);
  }

  public static Object lane() {
    return lane;
  }

  public static String describe(Object o) {
    return o == null ? "null" : o.getClass().getName() + ":" + o;
  }

  /** Calls the game's callback object through its interface method, as the native side does. */
  public static Object callGame(String method, Object[] args) throws Throwable {
    Object target = lane;
    if (target == null) {
      throw new IllegalStateException("the game gave no callback object");
    }
    for (Class<?> iface : target.getClass().getInterfaces()) {
      for (Method m : iface.getMethods()) {
        if (m.getName().equals(method)) {
          try {
            return m.invoke(target, args);
          } catch (InvocationTargetException e) {
            throw e.getCause();
          }
        }
      }
    }
    throw new NoSuchMethodException(method);
  }

  /**
   * Calls the game `times` times from a new thread and waits for it; answers that thread's name,
   * or the error it met as "error:" and its text.
   */
  public static String callGameFromThread(String method, Object[] args, int times)
      throws InterruptedException {
    final String[] outcome = new String[1];
    Thread t = new Thread(() -> {
      try {
        for (int i = 0; i < times; i++) {
          Object[] a = args.clone();
          if (times > 1 && a.length > 1 && a[1] instanceof Integer) {
            a[1] = i;  // with more than one call, the int argument counts them
          }
          callGame(method, a);
        }
        outcome[0] = Thread.currentThread().getName();
      } catch (Throwable e) {
        outcome[0] = "error:" + e;
      }
    }, "native-sdk-events");
    t.start();
    t.join();
    return outcome[0];
  }

  private static synchronized void record(String op, Object... parts) {
    if (parts.length > 0 && parts[0] instanceof String && ((String) parts[0]).startsWith("throw")) {
      throw new IllegalStateException("stand-in refuses " + parts[0]);
    }
    StringBuilder line = new StringBuilder(op);
    for (Object p : parts) {
      line.append('|').append(p);
    }
    calls.add(line.toString());
  }
}
