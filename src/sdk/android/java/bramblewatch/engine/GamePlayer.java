package bramblewatch.engine;

/**
 * The engine's Java player class. The app's activity registers itself here when it starts; the
 * game reads it to find the native SDK's self-description.
 */
public final class GamePlayer {
  public static volatile Object currentActivity;

  private GamePlayer() {}
}
