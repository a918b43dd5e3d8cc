// x_screenshot OUT.png [X Y W H]: writes what the X display shows (the whole screen, or the
// given rectangle) as PNG, web view overlays included, which the game's own screenshot
// cannot see. For the payment window test's pictures.
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2 && argc != 6) {
    std::fprintf(stderr, "usage: x_screenshot OUT.png [X Y W H]\n");
    return 2;
  }
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "x_screenshot: no display\n");
    return 1;
  }
  GdkWindow* root = gdk_get_default_root_window();
  int x = 0, y = 0, w = gdk_window_get_width(root), h = gdk_window_get_height(root);
  if (argc == 6) {
    x = std::atoi(argv[2]);
    y = std::atoi(argv[3]);
    w = std::atoi(argv[4]);
    h = std::atoi(argv[5]);
  }
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, x, y, w, h);
  if (!shot) {
    std::fprintf(stderr, "x_screenshot: the screen could not be read\n");
    return 1;
  }
  GError* error = nullptr;
  const bool saved = gdk_pixbuf_save(shot, argv[1], "png", &error, nullptr);
  g_object_unref(shot);
  if (!saved) {
    std::fprintf(stderr, "x_screenshot: %s\n", error ? error->message : "not written");
    if (error) g_error_free(error);
    return 1;
  }
  return 0;
}
