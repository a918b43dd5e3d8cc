#pragma once
// The renderer a skeletal figure draws through: it holds triangles in its object's local
// space, with final colours, which the figure rewrites whenever its pose changes (or a
// component derived from it produces them in CollectDraw). Row ordering finds the first
// MeshRenderer of a figure to give it the row's sortingOrder.
#include <vector>

#include "engine/render_renderer.h"
#include "engine/render_types.h"

namespace engine {

class MeshRenderer : public Renderer {
  BW_COMPONENT(MeshRenderer, Renderer)
 public:
  template <class B>
  static void Describe(B& b) {
    Renderer::Describe(b);
  }

  // Local-space triangles, three vertices each.
  const std::vector<Vertex>& mesh() const { return mesh_; }
  void SetMesh(std::vector<Vertex> triangles) { mesh_ = std::move(triangles); }
  // For writers that rebuild in place every frame without reallocating.
  std::vector<Vertex>& mutableMesh() { return mesh_; }

  void CollectDraw(DrawList& list) override;

 private:
  std::vector<Vertex> mesh_;
};

}  // namespace engine
