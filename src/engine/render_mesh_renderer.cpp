/*
 * Queues the stored triangles as one world mesh, or nothing when empty.
 */
#include "engine/render_mesh_renderer.h"

#include "engine/draw_list.h"

namespace engine {

void MeshRenderer::CollectDraw(DrawList& list) {
  if (mesh_.empty()) return;
  list.AddWorldMesh(sortingOrder, list.objectZ(), mesh_, list.objectMatrix());
}

}  // namespace engine
