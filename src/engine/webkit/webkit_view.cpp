/*
 * Shows web pages in a GTK window of its own that is kept lined up with the game's SDL window.
 * Create opens GTK, builds the widgets and connects the WebKit signals to static handlers in Impl,
 * which receive the Impl as their data and call the WebView callbacks through self. Pump turns the
 * GLib main loop, which is what lets a load go forward and its signals arrive. The Impl must stay
 * at one address while the signals are connected, and the destructor disconnects them before the
 * window goes.
 */
#include "engine/webkit/webkit_view.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <climits>
#include <cstdlib>
#include <utility>

#include "engine/log.h"

namespace engine::webkit {

// A null window gives a host without origin or X11 id, so the overlay sits at the frame as given
// and above other windows. The origin function keeps the raw pointer, so the SDL window must
// outlive the host.
HostWindow SdlHostWindow(SDL_Window* window) {
  HostWindow host;
  if (!window) return host;
  host.origin = [window](int32_t& x, int32_t& y) {
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(window, &wx, &wy);
    x = wx;
    y = wy;
    return true;
  };
  SDL_SysWMinfo info;
  // SDL reads the version to know the layout of the struct, so it must be set before the call
  // below.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
    host.x11Window = static_cast<unsigned long>(info.info.x11.window);
  return host;
}

struct WebKitView::Impl {
  WebKitView* self = nullptr;
  HostWindow host;
  GtkWidget* window = nullptr;
  GtkWidget* overlay = nullptr;
  WebKitWebView* web = nullptr;
  GtkWidget* spinnerBox = nullptr;
  GtkWidget* spinner = nullptr;
  GtkWidget* spinnerLabel = nullptr;
  WebViewFrame frame;
  // INT_MIN means no position is known to be in force, which makes the next Place move the window.
  int32_t placedX = INT_MIN;
  int32_t placedY = INT_MIN;
  bool shown = false;
  bool loading = false;
  // The address of the main-frame navigation let through last: the page starting is that one
  // (WebKit still answers the old address when the load starts).
  std::string startingUrl;

  // Adds the frame's offset to the game window's corner: a corner at (100, 50) and a frame at (20,
  // 30) give (120, 80). The window is moved only when the result differs from the last one, so
  // calling this each frame costs no needless move requests.
  void Place() {
    int32_t hx = 0, hy = 0;
    if (!host.origin || !host.origin(hx, hy)) hx = hy = 0;
    int32_t x = hx + frame.x, y = hy + frame.y;
    if (x != placedX || y != placedY) {
      gtk_window_move(GTK_WINDOW(window), x, y);
      placedX = x;
      placedY = y;
    }
  }

  void UpdateSpinner() {
    bool on = loading && self->showSpinner();
    gtk_label_set_text(GTK_LABEL(spinnerLabel), self->spinnerText().c_str());
    if (on) {
      gtk_widget_show_all(spinnerBox);
      gtk_spinner_start(GTK_SPINNER(spinner));
    } else {
      gtk_spinner_stop(GTK_SPINNER(spinner));
      gtk_widget_hide(spinnerBox);
    }
  }

  // Asks DecideNavigation about navigations and new windows. Returning TRUE tells WebKit the
  // decision is settled here; FALSE leaves it to WebKit's default, which for a navigation is to go
  // ahead.
  static gboolean OnDecidePolicy(WebKitWebView* web, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer data) {
    auto* impl = static_cast<Impl*>(data);
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
      return FALSE;  // responses: WebKit's own handling
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const gchar* target = webkit_uri_request_get_uri(request);
    const gchar* source = webkit_web_view_get_uri(web);
    // A new window counts as a clicked link even when a script opened it, so DecideNavigation
    // judges it as one.
    bool clicked = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED ||
                   type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
    WebNavigationDecision answer = impl->self->DecideNavigation(
        target ? target : "", source ? source : "", clicked ? WebNavigationType::LinkClicked : WebNavigationType::Other);
    if (answer == WebNavigationDecision::Cancel) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    // A new window is left out: the load requested for it below comes back here as a navigation
    // action and is noted then.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && target) impl->startingUrl = target;
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      // The page's own new windows open in this view: the overlay is the only window it has.
      webkit_policy_decision_ignore(decision);
      if (target) webkit_web_view_load_uri(web, target);
      return TRUE;
    }
    return FALSE;
  }

  static void OnLoadChanged(WebKitWebView* web, WebKitLoadEvent event, gpointer data) {
    auto* impl = static_cast<Impl*>(data);
    const gchar* uri = webkit_web_view_get_uri(web);
    std::string url = uri ? uri : "";
    if (event == WEBKIT_LOAD_STARTED) {
      if (!impl->startingUrl.empty()) url = std::exchange(impl->startingUrl, std::string());
      impl->loading = true;
      impl->UpdateSpinner();
      if (impl->self->OnPageStarted) impl->self->OnPageStarted(url);
    } else if (event == WEBKIT_LOAD_FINISHED) {
      // Read before it is cleared: WebKit sends the finished event after a failed load too, and
      // OnLoadFailed has set loading to false by then.
      bool wasLoading = impl->loading;
      impl->loading = false;
      impl->UpdateSpinner();
      if (!wasLoading) return;  // a failed load was reported as an error already
      int32_t status = 0;
      if (WebKitWebResource* resource = webkit_web_view_get_main_resource(web))
        if (WebKitURIResponse* response = webkit_web_resource_get_response(resource))
          status = static_cast<int32_t>(webkit_uri_response_get_status_code(response));
      if (impl->self->OnPageFinished) impl->self->OnPageFinished(status, url);
    }
  }

  // Clears loading first, so that the finished event that follows is not also reported as a
  // finished page. TRUE keeps WebKit from showing its own error page, for cancelled loads as well.
  static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer data) {
    auto* impl = static_cast<Impl*>(data);
    impl->loading = false;
    impl->UpdateSpinner();
    // A load given up for a newer one is not an error of the page.
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) return TRUE;
    if (impl->self->OnPageErrorReceived)
      impl->self->OnPageErrorReceived(error ? error->code : -1, error && error->message ? error->message : "");
    return TRUE;
  }

  static void OnProgress(GObject*, GParamSpec*, gpointer data) {
    auto* impl = static_cast<Impl*>(data);
    if (impl->self->OnLoadingProgressChanged)
      impl->self->OnLoadingProgressChanged(static_cast<float>(webkit_web_view_get_estimated_load_progress(impl->web)));
  }

  static void OnClose(WebKitWebView*, gpointer data) {
    auto* impl = static_cast<Impl*>(data);
    if (impl->self->OnShouldClose && impl->self->OnShouldClose()) impl->self->Hide();
  }

  static gboolean OnWindowDelete(GtkWidget*, GdkEvent*, gpointer data) {
    // The overlay has no frame to close it by; a close from the window system asks the page's owner.
    OnClose(nullptr, data);
    // TRUE stops GTK's default answer, which would destroy the window while Impl still points at
    // it.
    return TRUE;
  }
};

namespace {

// GTK is tried once per process and the outcome kept, so after a failure later calls fail as well,
// each filling in error again. The backend has to be chosen before gtk_init_check opens the
// display.
bool WebKitGtkReady(std::string& error) {
  static int state = 0;  // 0 not tried, 1 ready, -1 failed
  if (state == 0) {
    // The game window is an X11 window (SDL); the overlay must live on the same display.
    gdk_set_allowed_backends("x11");
    state = gtk_init_check(nullptr, nullptr) ? 1 : -1;
  }
  if (state < 0) error = "GTK cannot open the display (DISPLAY=" +
                         std::string(std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "") + ")";
  return state > 0;
}

}  // namespace

WebKitView::WebKitView(HostWindow host) : impl_(std::make_unique<Impl>()) {
  impl_->self = this;
  impl_->host = std::move(host);
}

std::unique_ptr<WebKitView> WebKitView::Create(HostWindow host, std::string& error) {
  if (!WebKitGtkReady(error)) return nullptr;
  std::unique_ptr<WebKitView> view(new WebKitView(std::move(host)));
  // The signals below keep this address; it stays the same when the unique_ptr to the view is
  // moved.
  Impl& impl = *view->impl_;

  impl.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* window = GTK_WINDOW(impl.window);
  gtk_window_set_decorated(window, FALSE);
  gtk_window_set_skip_taskbar_hint(window, TRUE);
  gtk_window_set_skip_pager_hint(window, TRUE);
  gtk_window_set_title(window, "Bramblewatch web view");
  gtk_window_set_default_size(window, 400, 600);
  g_signal_connect(impl.window, "delete-event", G_CALLBACK(Impl::OnWindowDelete), &impl);

  impl.overlay = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(impl.window), impl.overlay);
  impl.web = WEBKIT_WEB_VIEW(webkit_web_view_new());
  gtk_container_add(GTK_CONTAINER(impl.overlay), GTK_WIDGET(impl.web));

  impl.spinnerBox = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
  gtk_widget_set_halign(impl.spinnerBox, GTK_ALIGN_CENTER);
  gtk_widget_set_valign(impl.spinnerBox, GTK_ALIGN_CENTER);
  gtk_widget_set_no_show_all(impl.spinnerBox, TRUE);
  impl.spinner = gtk_spinner_new();
  gtk_widget_set_size_request(impl.spinner, 48, 48);
  impl.spinnerLabel = gtk_label_new("");
  gtk_box_pack_start(GTK_BOX(impl.spinnerBox), impl.spinner, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(impl.spinnerBox), impl.spinnerLabel, FALSE, FALSE, 0);
  gtk_overlay_add_overlay(GTK_OVERLAY(impl.overlay), impl.spinnerBox);

  g_signal_connect(impl.web, "decide-policy", G_CALLBACK(Impl::OnDecidePolicy), &impl);
  g_signal_connect(impl.web, "load-changed", G_CALLBACK(Impl::OnLoadChanged), &impl);
  g_signal_connect(impl.web, "load-failed", G_CALLBACK(Impl::OnLoadFailed), &impl);
  g_signal_connect(impl.web, "notify::estimated-load-progress", G_CALLBACK(Impl::OnProgress), &impl);
  g_signal_connect(impl.web, "close", G_CALLBACK(Impl::OnClose), &impl);

  // Kept over the game window: a transient of it when its X11 window is known, else above all.
  gtk_widget_realize(impl.window);
  bool transient = false;
  if (impl.host.x11Window != 0) {
    GdkDisplay* display = gdk_display_get_default();
    if (GDK_IS_X11_DISPLAY(display)) {
      GdkWindow* game = gdk_x11_window_foreign_new_for_display(display, impl.host.x11Window);
      if (game) {
        gdk_window_set_transient_for(gtk_widget_get_window(impl.window), game);
        g_object_unref(game);
        transient = true;
      }
    }
  }
  if (!transient) gtk_window_set_keep_above(window, TRUE);
  // Needs the web view and the spinner's widgets, so it comes after they are made.
  view->ApplySettings();
  impl.Place();
  return view;
}

WebKitView::~WebKitView() {
  if (impl_ && impl_->window) {
    // Impl is freed right after this destructor, so the handlers go first; otherwise a signal sent
    // during the destruction would reach a view that is half gone.
    g_signal_handlers_disconnect_by_data(impl_->web, impl_.get());
    g_signal_handlers_disconnect_by_data(impl_->window, impl_.get());
    gtk_widget_destroy(impl_->window);
    // Let GTK finish the destruction now rather than at some later frame.
    for (int i = 0; i < 16 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
  }
}

void WebKitView::ApplySettings() {
  if (!impl_ || !impl_->web) return;
  WebKitSettings* settings = webkit_web_view_get_settings(impl_->web);
  // The setting is the opposite of the option: allowing inline play means no user gesture is
  // required.
  webkit_settings_set_media_playback_requires_user_gesture(settings, allowInlinePlay() ? FALSE : TRUE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, allowJavaScriptOpenWindow() ? TRUE : FALSE);
  // Certificate checks stay on (WebKit's default TLS policy fails bad certificates).
  WebKitCookieManager* cookies = webkit_web_context_get_cookie_manager(webkit_web_view_get_context(impl_->web));
  // The policy belongs to the web context, so other views on the same context share whatever was
  // applied last.
  webkit_cookie_manager_set_accept_policy(cookies, acceptThirdPartyCookies() ? WEBKIT_COOKIE_POLICY_ACCEPT_ALWAYS
                                                                             : WEBKIT_COOKIE_POLICY_ACCEPT_NO_THIRD_PARTY);
  impl_->UpdateSpinner();
}

void WebKitView::DoLoad(const std::string& url) { webkit_web_view_load_uri(impl_->web, url.c_str()); }

void WebKitView::SetFrame(const WebViewFrame& frame) {
  impl_->frame = frame;
  // GTK refuses sizes below 1, so a frame of 0 by 300 gives a window of 1 by 300, while the stored
  // frame keeps its values.
  int32_t w = frame.width > 0 ? frame.width : 1, h = frame.height > 0 ? frame.height : 1;
  gtk_widget_set_size_request(impl_->overlay, w, h);
  // The size request is a minimum; the resize is what makes the window shrink to a smaller frame.
  gtk_window_resize(GTK_WINDOW(impl_->window), w, h);
  impl_->placedX = impl_->placedY = INT_MIN;
  impl_->Place();
}

void WebKitView::Show(bool, float) {
  // No fade: the overlay is a window of its own, shown as a whole.
  impl_->shown = true;
  gtk_widget_show_all(impl_->window);
  impl_->UpdateSpinner();
  // The window manager may position a newly shown window itself, so the move is sent again even
  // when the coordinates have not changed.
  impl_->placedX = impl_->placedY = INT_MIN;
  impl_->Place();
}

void WebKitView::Hide() {
  impl_->shown = false;
  gtk_widget_hide(impl_->window);
}

bool WebKitView::IsShown() const { return impl_->shown; }

void WebKitView::Pump() {
  // Only what is ready now: a frame never waits on GTK. The cap keeps a flood of events from
  // taking the whole frame; the rest runs in the next one.
  for (int i = 0; i < 64 && g_main_context_iteration(nullptr, FALSE); ++i) {
  }
  // Checked after the events, since a close handled among them may have hidden the view.
  if (impl_->shown) impl_->Place();
}

std::string WebKitView::Url() const {
  const gchar* uri = webkit_web_view_get_uri(impl_->web);
  return uri ? uri : "";
}

// Asks GTK for the position instead of returning the requested one, so a window manager that moved
// the overlay shows up here.
bool WebKitView::OverlayPosition(int32_t& x, int32_t& y) const {
  if (impl_->placedX == INT_MIN) return false;
  gint gx = 0, gy = 0;
  gtk_window_get_position(GTK_WINDOW(impl_->window), &gx, &gy);
  x = gx;
  y = gy;
  return true;
}

// A null world name runs the script among the page's own globals, and without a callback its
// errors do not reach the caller.
void WebKitView::RunScript(const std::string& script) {
  webkit_web_view_evaluate_javascript(impl_->web, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                      nullptr, nullptr, nullptr, nullptr);
}

bool WebKitView::SpinnerShown() const { return gtk_widget_get_visible(impl_->spinnerBox); }

}  // namespace engine::webkit
