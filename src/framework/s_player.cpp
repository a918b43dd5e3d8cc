/*
 * Holds one player that starts the framework's services and then drives them frame by frame.
 * CheckInit must come first, since Update returns at once until it has been called; the host
 * component created there is what calls Update. Presenters, update callbacks and the pause state
 * are static, and the listener and timer sit in holders of their own, so they do not belong to one
 * player object. Time comes back from SDateManager through callbacks installed at start-up, and
 * state changes go out through the listener.
 */
#include "framework/s_player.h"

#include <algorithm>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/world.h"
#include "framework/master_const.h"
#include "framework/s_data_manager.h"
#include "framework/s_date_manager.h"
#include "framework/s_player_component.h"
#include "framework/s_player_seams.h"
#include "framework/util.h"
#include "sdk/loom.h"
#include "sdk/sdk.h"
#include "sdk/sdk_ab.h"

namespace Master {

namespace {

std::unique_ptr<SPlayer>& Holder() {
  static std::unique_ptr<SPlayer> player;
  return player;
}

std::unique_ptr<SPlayer::Listener>& ListenerHolder() {
  static std::unique_ptr<SPlayer::Listener> listener = std::make_unique<SPlayer::Listener>();
  return listener;
}

std::unique_ptr<STimer>& TimerHolder() {
  static std::unique_ptr<STimer> timer = std::make_unique<STimer>();
  return timer;
}

void Step(std::string_view name) {
  if (SPlayer::onBootStep) SPlayer::onBootStep(name);
}

}  // namespace

// ---- listener ----

void SPlayer::Listener::OnGameInitFinish(ObjKey objKey, Callback callback) {
  if (SPlayer::instance().isGameInitFinish()) {
    if (callback) callback();
    return;
  }
  Add(objKey, EventType::OnGameInitFinish, std::move(callback));
}
void SPlayer::Listener::OnSecondTick(ObjKey objKey, Callback callback) {
  Add(objKey, EventType::OnSecondTick, std::move(callback));
}
void SPlayer::Listener::OnRunningChange(ObjKey objKey, Callback callback) {
  Add(objKey, EventType::OnRunningChange, std::move(callback));
}
void SPlayer::Listener::OnUpdate(ObjKey objKey, Callback callback) {
  Add(objKey, EventType::OnUpdate, std::move(callback));
}
void SPlayer::Listener::OnNewDay(ObjKey objKey, Callback callback) {
  Add(objKey, EventType::OnNewDay, std::move(callback));
}

// ---- statics ----

SPlayer& SPlayer::instance() {
  auto& p = Holder();
  if (!p) p = std::make_unique<SPlayer>();
  return *p;
}

SPlayer::Listener& SPlayer::listener() { return *ListenerHolder(); }

STimer& SPlayer::timer() { return *TimerHolder(); }

SPlayer::~SPlayer() {
  if (_component && _component->_player == this) _component->_player = nullptr;
}

void SPlayer::ResetForTests() {
  Holder().reset();
  ListenerHolder() = std::make_unique<Listener>();
  TimerHolder() = std::make_unique<STimer>();
  s_presenters.clear();
  s_presenterListeners.clear();
  s_updateCallback.clear();
  _curTime = 0;
  _pauseGame = 0;
  _isPauseGameOtherTag = false;
  _isRunning = true;
  _runningState = 1;
  useNetworkTime = true;
  IsEmptyPackage = false;
  onBootStep = nullptr;
  // Presenter<T>::Instance compares this number, so cached pointers to the presenters destroyed
  // above are looked up again.
  ++s_generation;
}

// ---- start-up ----

void SPlayer::CheckInit() {
  if (_isInit) return;
  // Set before the work, so a call made from inside a start-up step returns at once instead of
  // starting over.
  _isInit = true;
  Step("init");

  Step("Sdk.OnGameInit");
  sdk::Sdk::OnGameInit();

  // Stack traces and the iOS exception relay apply to the mobile players only; this build's
  // log has no stack traces to switch.
  const std::string_view platform = engine::Application::platform();
  if (platform == "Android" || platform == "IPhonePlayer") Step("stackTraces");

  Step("screen");
  engine::Application::sleepTimeout = -1;  // never dim or sleep
  engine::Application::targetFrameRate = 60;

  Step("uiKit");
  if (SPlayerSeams::applyUiKitSettings) SPlayerSeams::applyUiKitSettings();

  Step("Loom");
  sdk::Loom::Current();

  Step("SDataManager");
  SDataManager::instance().CheckInit();

  Step("SDateManager");
  SDateManager& date = SDateManager::instance();
  date.CheckInit();
  date.AddNewDayCallback(this, [this] { OnNewDay(); });
  date.AddTimeUpdateCallback(this, [this](int64_t t) { OnTimeUpdate(t); });
  date.AddRequestServerTimeImpl(this, [this] { RequestServerTime(); });

  Step("host");
  // Without a world _component stays null and nothing here pumps the frame; the caller then has to
  // run Update.
  if (engine::World* world = engine::World::Current()) {
    engine::GameObject* host = world->CreateObject("SPlayer");
    world->DontDestroyOnLoad(host);
    _component = host->AddComponent<SPlayerComponent>();
    _component->_player = this;
    if (SPlayerSeams::addHostComponents) SPlayerSeams::addHostComponents(*host);
  } else {
    engine::Debug::LogWarning("SPlayer: no world is playing; the frame pump is not created");
  }

  Step("tweenCapacity");
  if (SPlayerSeams::setTweenCapacity) SPlayerSeams::setTweenCapacity(750, 300);

  Step("LoadAllPresenter");
  LoadAllPresenter();

  Step("presenters");
  // Three full passes: each presenter has awoken before the first OnInit, and been initialised
  // before the first OnEnter. The loops walk the vector itself, so a presenter must not add
  // another from these calls.
  for (const auto& p : s_presenters) p->OnAwake();
  for (const auto& p : s_presenters) p->OnInit();
  for (const auto& p : s_presenters) p->OnEnter();
  _isInitAllPresenter = true;

  Step("SendGetTimeRequest");
  date.SendGetTimeRequest();
}

void SPlayer::LoadAllPresenter() {
  for (const SPresenterTypes::Entry& entry : SPresenterTypes::List())
    if (!HasPresenter(entry.type)) AppendPresenter(entry.create());
}

void SPlayer::AppendPresenter(std::unique_ptr<SPresenter> presenter) {
  // With priorities 5 and 1 present, a new 5 ends up between them. A presenter added after
  // CheckInit gets no start-up pass from here.
  s_presenters.push_back(std::move(presenter));
  // Stable, so equal priorities keep the order they were added in.
  std::stable_sort(s_presenters.begin(), s_presenters.end(),
                   [](const auto& a, const auto& b) { return a->Priority() > b->Priority(); });
}

bool SPlayer::HasPresenter(std::type_index type) const {
  return std::any_of(s_presenters.begin(), s_presenters.end(),
                     [&](const auto& p) { return std::type_index(typeid(*p)) == type; });
}

void SPlayer::OnEnterMainScene() {
  _isEnterMainScene = true;
  for (const auto& p : s_presenters) p->OnEnterMainScene();
}

void SPlayer::OnExitMainScene() {
  for (const auto& p : s_presenters) p->OnExitMainScene();
}

// ---- frame ----

void SPlayer::Update() {
  if (!_isInit) return;
  const float dt = engine::Time::deltaTime();
  _secondTickInterval += dt;
  timer().Update(dt);
  // A copy: a callback may add or remove update callbacks.
  const auto callbacks = s_updateCallback;
  // A callback removed during this loop still runs this frame, and one added first runs in the
  // next.
  for (const auto& [id, callback] : callbacks) callback();
  listener().EmitEvent(EventType::OnUpdate);
  for (const auto& p : s_presenters) p->Update(dt);
  SDateManager::instance().Update();
  if (_secondTickInterval >= 1.0f) {
    // Keeps the remainder so ticks do not drift: 0.75 plus 0.5 gives 1.25, one tick and 0.25 left.
    // A long frame gives one tick too: 3.5 leaves 2.5, and the next two frames tick again.
    _secondTickInterval -= 1.0f;
    // Presenters tick only once their start-up passes are done; the listeners are told either way.
    if (_isInitAllPresenter)
      for (const auto& p : s_presenters) p->OnSecondTick();
    listener().EmitEvent(EventType::OnSecondTick);
  }
  SDataManager::instance().Update();
  // A pause holds back only the tweens here; the steps above go on.
  if (isRunning() && SPlayerSeams::updateTweens) SPlayerSeams::updateTweens(dt);
}

void SPlayer::AddUpdate(UpdateId id, UpdateCallback callback) {
  // An empty callback is refused before the removal, so an earlier registration of the id stays.
  if (!callback) return;
  RemoveUpdate(id);
  s_updateCallback.emplace_back(id, std::move(callback));
}

void SPlayer::RemoveUpdate(UpdateId id) {
  auto it = std::find_if(s_updateCallback.begin(), s_updateCallback.end(),
                         [&](const auto& e) { return e.first == id; });
  if (it != s_updateCallback.end()) s_updateCallback.erase(it);
}

void SPlayer::RemoveAllListener(ObjKey objKey) {
  for (ISRemoveAbleContainer* container : s_presenterListeners) container->Remove(objKey);
  listener().Remove(objKey);
}

// ---- events and time ----

void SPlayer::OnGameInitFinish() {
  // Set before the event, so a callback registered from inside a listener is called at once rather
  // than added.
  _isGameInitFinish = true;
  listener().EmitEvent(EventType::OnGameInitFinish);
}

void SPlayer::RequestServerTime() {
  if (!useNetworkTime) return;
  // The SDK time is cut to whole seconds, 1700000000999 to 1700000000; 0 is passed on when network
  // time is not ready.
  ResponseServerTime(sdk::SdkAb::HadInitNtpTime() ? sdk::SdkAb::GetCurrentNtpTime() / 1000 : 0);
}

void SPlayer::ResponseServerTime(int64_t time) { SDateManager::instance().OnTimeResponse(time); }

void SPlayer::OnTimeUpdate(int64_t time) {
  _curTime = time;
  const int64_t gap = SDateManager::instance().offlineTime();
  // A gap of exactly 10 is not reported; 11 is.
  if (gap > 10 && _isInitAllPresenter)
    for (const auto& p : s_presenters) p->OnOfflineTimeTick(gap);
}

void SPlayer::OnNewDay() {
  if (Util::IsLog) engine::Debug::Log("Player:on new day:" + std::to_string(_curTime));
  for (const auto& p : s_presenters) p->OnNewDay();
  listener().EmitEvent(EventType::OnNewDay);
}

// ---- running flag ----

void SPlayer::AddPauseGame() {
  ++_pauseGame;
  UpdateRunningState();
}

void SPlayer::CostPauseGame() {
  // Each call must match an earlier AddPauseGame. Pauses nest: two adds and one cost leave 1,
  // still paused. A count of -1 would let the next pause reach only 0, which counts as running.
  --_pauseGame;
  UpdateRunningState();
}

void SPlayer::SetIsPauseGameOtherTag(bool value) {
  _isPauseGameOtherTag = value;
  UpdateRunningState();
}

bool SPlayer::isRunning() { return _isRunning && _pauseGame <= 0 && !_isPauseGameOtherTag; }

void SPlayer::SetIsRunning(bool value) {
  _isRunning = value;
  UpdateRunningState();
}

// The engine here has no 3D physics, so MasterConst::ValidPausePhysic3D has nothing to switch;
// the running change is still published.
void SPlayer::UpdateRunningState() {
  const int32_t r = isRunning() ? 1 : 0;
  // Compares the combined result: pausing a game whose own flag is already off changes nothing and
  // emits nothing.
  if (r == _runningState) return;
  // Stored before the event, so a listener that pauses or resumes is compared with the new state.
  _runningState = r;
  listener().EmitEvent(EventType::OnRunningChange);
}

bool SPlayer::isTimeOk() { return _curTime > 0 && SDateManager::requestTimeOk(); }

float SPlayer::totalPlayTime() const { return SDateManager::instance().playTime(); }

float SPlayer::offlineTime() const {
  // A float holds whole numbers exactly up to 16777216; larger gaps may be rounded.
  return static_cast<float>(SDateManager::instance().offlineTime());
}

int64_t SPlayer::countdownNewDay() const { return SDateManager::instance().countdownNewDay(); }

}  // namespace Master
