#pragma once
// BaseOder: the row (lane) of a battle object and the draw order that follows from it. The
// order for row r is the row's base order plus addOderByType, so lower lanes draw in front;
// a row outside 0..4 is stored but changes no order.

#include <cstdint>

#include "engine/reflect.h"

namespace battle {

class BaseOder : public ::engine::Component {
  BW_COMPONENT(BaseOder, ::engine::Component)
 public:
  int32_t minOderRow1 = 5;
  int32_t minOderRow2 = 15;
  int32_t minOderRow3 = 25;
  int32_t minOderRow4 = 35;
  int32_t minOderRow5 = 45;
  int32_t addOderByType = 2;  // offset for this kind of object
  bool setOder = true;        // assigning a row re-sorts the skeletal figure
  int32_t row = 0;

  template <class B>
  static void Describe(B& b) {
    b.Field("minOderRow1", &BaseOder::minOderRow1);
    b.Field("minOderRow2", &BaseOder::minOderRow2);
    b.Field("minOderRow3", &BaseOder::minOderRow3);
    b.Field("minOderRow4", &BaseOder::minOderRow4);
    b.Field("minOderRow5", &BaseOder::minOderRow5);
    b.Field("addOderByType", &BaseOder::addOderByType);
    b.Field("setOder", &BaseOder::setOder);
    b.Field("row", &BaseOder::row);
    b.Method("SetRow", &BaseOder::SetRow);
    b.Method("Row", &BaseOder::Row);
    b.Method("RigOderByRow", &BaseOder::RigOderByRow);
    b.Method("TempRigOderByRow", &BaseOder::TempRigOderByRow);
    b.Method("ImageOderByRow", &BaseOder::ImageOderByRow);
    b.Method("SetBulletOderByRow", &BaseOder::SetBulletOderByRow);
    b.Method("SetParticleRowOder", &BaseOder::SetParticleRowOder);
    b.Method("setOderAll", &BaseOder::setOderAll);
  }

  // Row assignment: stores it, then RigOderByRow when setOder.
  void SetRow(int32_t value);
  int32_t Row() const;
  // Base order of the lane plus addOderByType; -1 outside 0..4.
  int32_t OrderForRow(int32_t lane) const;
  void RigOderByRow(int32_t lane);
  void TempRigOderByRow(int32_t lane);
  void ImageOderByRow(int32_t lane);
  void SetBulletOderByRow(int32_t lane);
  void SetParticleRowOder(int32_t lane);
  void setOderAll(int32_t order);
  // Every sprite renderer of the subtree gets the order.
  static void FindChild(engine::GameObject* node, int32_t order);
  // Every BaseOder of the subtree, parents first, gets the row.
  static void FindChildSetRow(engine::GameObject* node, int32_t lane);
};

}  // namespace battle
