// Bramblewatch: the game executable.
#include <iostream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"

// Parses the arguments after the program name and runs the game with them, returning its exit
// code, or 2 on a parse error.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  app::Options options = app::ParseOptions(args, error);
  if (!error.empty()) {
    std::cerr << "bramblewatch: " << error << "\n" << app::UsageText();
    return 2;
  }
  app::GameApp game(std::move(options));
  return game.Run();
}
