// Assembly of the game: filled in as the modules arrive.
namespace app {}
