/*
 * Plays a looping source against a backend that records what it is asked to play, to pin when
 * play-on-awake starts, what disabling does and which volume is handed over.
 */
#include "engine/audio.h"

#include <gtest/gtest.h>

#include "engine/world.h"

using namespace engine;

TEST(AudioSource, PlaysOnAwakeStopsWhenDisabledAndHonoursMute) {
  auto backend = std::make_unique<NullAudioBackend>();
  // SetBackend takes ownership, so this pointer is good only until the backend is replaced at the
  // end.
  NullAudioBackend* rec = backend.get();
  Audio::SetBackend(std::move(backend));
  World world;
  GameObject* o = world.CreateObject("music");
  // Inactive during set-up, so the fields are in place before the source first becomes active.
  o->SetActive(false);
  auto* s = o->AddComponent<AudioSource>();
  s->clip = "menu_loop";
  s->loop = true;
  s->playOnAwake = true;
  s->volume = 0.5f;
  o->SetActive(true);
  EXPECT_TRUE(rec->history().empty()) << "the first play waits for Start";
  world.Tick(1.0f / 60);
  ASSERT_EQ(rec->history().size(), 1u);
  EXPECT_EQ(rec->history()[0].clip, "menu_loop");
  EXPECT_FLOAT_EQ(rec->history()[0].volume, 0.5f);
  EXPECT_TRUE(s->isPlaying());
  o->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  o->SetActive(true);
  EXPECT_TRUE(s->isPlaying()) << "a later enable plays at once";
  EXPECT_EQ(rec->history().size(), 2u);
  o->SetActive(false);
  s->mute = true;
  s->PlayOneShot("click", 2.0f);
  EXPECT_FLOAT_EQ(rec->history().back().volume, 0.0f);
  s->mute = false;
  // Past full volume even at the source's 0.5: 0.5 * 4 = 2, so the backend gets 1.
  s->PlayOneShot("click", 4.0f);
  EXPECT_FLOAT_EQ(rec->history().back().volume, 1.0f) << "clamped";
  Audio::SetBackend(nullptr);
}
