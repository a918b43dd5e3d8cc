// What every test of a whole game sets up first: the state a new game process has before its
// first scene (clocks, content, scenes, component types, input wired to drawing).
#pragma once

#include "app/game_app.h"
#include "engine/content.h"
#include "engine/input.h"
#include "engine/render_components.h"
#include "engine/scene_manager.h"
#include "engine/time.h"

#ifndef BW_CONTENT_DIR
#define BW_CONTENT_DIR "content"
#endif

namespace testsupport {

inline void StartLikeANewGame() {
  engine::Time::Reset();
  engine::Content::SetRoot(BW_CONTENT_DIR);
  engine::SceneManager::Reset();
  app::GameApp::RegisterComponents();
  engine::ConnectRenderToInput();
  engine::Input::Reset();
}

}  // namespace testsupport
