package bramblewatch.standin;

/**
 * The interface the game's callback object implements. Its method names are not the operation
 * names: the activity's self-description maps them (in other letter case, on purpose, for "on").
 * Number and flag parameters are declared as Object, so a test can send what a faulty native
 * side would.
 */
public interface ILane {
  void onEvent(String key, Object intValue, String strValue);

  void doEvent(String key, Object intValue, Object boolValue, String strValue);

  boolean isAsked(String key, Object intValue, String strValue);

  boolean jumpAsked(String key, String strValue, Object intValue);

  void setEvent(String key, Object intValue, Object boolValue, String strValue, Object anyObject);

  int getIntAsked(String key, Object intValue, String strValue);

  String getStringAsked(String key, Object intValue, String strValue);

  long getLongAsked(String key, Object intValue, String strValue);

  float getFloatAsked(String key, Object intValue, String strValue);

  double getDoubleAsked(String key, Object intValue, String strValue);

  Object getObjectAsked(String key, Object intValue, String strValue);

  /** Not named by the self-description: proxy objects refuse it. */
  void notDescribed();
}
