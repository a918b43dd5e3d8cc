package bramblewatch.standin;

/** The app's activity as the game sees it: it describes the native SDK with its text form. */
public final class StandInActivity {
  private final String description;

  public StandInActivity(String description) {
    this.description = description;
  }

  @Override
  public String toString() {
    return description;
  }
}
