package bramblewatch.engine;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;

/**
 * Hands every call on a Java proxy object to the game's native proxy (identified by peer). What
 * the native proxy does not handle gets the usual handling of proxy objects: toString, hashCode
 * and equals by identity, anything else refused.
 */
public final class NativeInvocationHandler implements InvocationHandler {
  /** Answered by the native side for a method it does not handle. */
  public static final Object NO_MATCH = new Object();

  private volatile long peer;
  private final String interfaceName;

  public NativeInvocationHandler(long peer, String interfaceName) {
    this.peer = peer;
    this.interfaceName = interfaceName;
  }

  /** Called by the native proxy when it goes away; later calls are refused. */
  public void detach() {
    peer = 0;
  }

  @Override
  public Object invoke(Object proxy, Method method, Object[] args) throws Throwable {
    long p = peer;
    if (p == 0) {
      throw new IllegalStateException("the game's proxy for " + interfaceName + " is gone");
    }
    Object result = invokeNative(p, method.getName(), args == null ? new Object[0] : args);
    if (result != NO_MATCH) {
      return result;
    }
    switch (method.getName()) {
      case "toString":
        return "NativeProxy<" + interfaceName + ">@" + Integer.toHexString(System.identityHashCode(proxy));
      case "hashCode":
        return System.identityHashCode(proxy);
      case "equals":
        return args != null && args.length == 1 && proxy == args[0];
      default:
        throw new UnsupportedOperationException("No such proxy method: " + method);
    }
  }

  private static native Object invokeNative(long peer, String methodName, Object[] args);
}
